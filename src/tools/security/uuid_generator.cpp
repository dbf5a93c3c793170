/*
 * Builds UUID batches from four options: version (v1 or v4), a count slider from 1 to 50, an
 * upper-case switch and a hyphen switch. The options are read only when Generate is clicked.
 * generate builds the whole batch, stores it in ids_ and calls showIds. showIds rebuilds the list
 * card from ids_, with dividers between rows, and hides both the card and copy-all while the list
 * is empty. The constructor calls showIds once, so both start hidden.
 */
#include "tools/security/uuid_generator.h"
#include "core/Dimensions.h"
#include "logic/security/identifiers.h"
#include "tools/ToolBuilders.h"
#include "tools/security/id_rows.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/SliderRow.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

UuidGeneratorTool::UuidGeneratorTool(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = ScreenFrame::fill(this, 600)->column();
    auto* title = new QLabel(QStringLiteral("UUID 生成器"), this);
    title->setProperty("textStyle", "title");
    column->addWidget(title);

    auto* options = new CardBox(this);
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(Dimensions::kCardPadding);
    optionColumn->setSpacing(10);
    optionColumn->addWidget(makeSectionTitle(QStringLiteral("版本"), options));
    version_ = new SegmentedChoice({QStringLiteral("UUID v1"), QStringLiteral("UUID v4")}, options);
    version_->setObjectName(QStringLiteral("versionChoice"));
    // Index 1 (v4) is the default; generate treats index 0 as v1 and any other index as v4.
    version_->setCurrentIndex(1);
    optionColumn->addWidget(version_, 0, Qt::AlignLeft);

    countCaption_ = makeSectionTitle(QString(), options);
    countCaption_->setObjectName(QStringLiteral("countCaption"));
    optionColumn->addWidget(countCaption_);
    count_ = new SliderRow(QString(), options);
    count_->setObjectName(QStringLiteral("countSlider"));
    count_->setRange(1, 50, 1);
    count_->setValue(5);
    // The slider's own label is empty and zero-width; the count appears in countCaption_ above it.
    count_->setLabelWidth(0);
    optionColumn->addWidget(count_);
    // Rounds the slider value the same way generate does, so the caption always shows the count
    // that will be produced.
    auto updateCaption = [this] { countCaption_->setText(QStringLiteral("生成数量: %1").arg(std::lround(count_->value()))); };
    connect(count_, &SliderRow::valueChanged, this, updateCaption);
    // Called once here because the connection fires only on later changes.
    updateCaption();

    auto* switches = new QHBoxLayout;
    upper_ = new QCheckBox(QStringLiteral("大写"), options);
    upper_->setObjectName(QStringLiteral("upperSwitch"));
    hyphens_ = new QCheckBox(QStringLiteral("连字符"), options);
    hyphens_->setObjectName(QStringLiteral("hyphenSwitch"));
    hyphens_->setChecked(true);
    // Marks both checkboxes as switches for styling and adds a 24px gap after each.
    for (QCheckBox* s : {upper_, hyphens_}) {
        s->setProperty("switch", true);
        switches->addWidget(s);
        switches->addSpacing(24);
    }
    switches->addStretch(1);
    optionColumn->addLayout(switches);
    column->addWidget(options);

    auto* actions = new QHBoxLayout;
    QPushButton* generate = makeButton(ButtonKind::Filled, QStringLiteral("生成"), QStringLiteral("play_arrow"), this);
    generate->setObjectName(QStringLiteral("generateButton"));
    copyAll_ = makeButton(ButtonKind::Outlined, QStringLiteral("复制全部"), QStringLiteral("copy_all"), this);
    copyAll_->setObjectName(QStringLiteral("copyAllButton"));
    actions->addStretch(1);
    actions->addWidget(generate);
    actions->addWidget(copyAll_);
    actions->addStretch(1);
    column->addLayout(actions);
    connect(generate, &QPushButton::clicked, this, &UuidGeneratorTool::generate);
    connect(copyAll_, &QPushButton::clicked, this, &UuidGeneratorTool::copyAll);

    listCard_ = new CardBox(this);
    listCard_->setObjectName(QStringLiteral("idList"));
    list_ = new QVBoxLayout(listCard_);
    list_->setContentsMargins(Dimensions::kLinePadding);
    list_->setSpacing(0);
    column->addWidget(listCard_);
    column->addStretch(1);
    showIds();
}

void UuidGeneratorTool::generate()
{
    const bool v1 = version_->currentIndex() == 0;
    // Rounded to an int; the slider range 1..50 keeps the loop count at least 1.
    const int count = int(std::lround(count_->value()));
    QStringList batch;
    for (int i = 0; i < count; ++i) {
        // v1 ids all come from the object UuidV1Generator::process() returns, while v4 ids are
        // made independently by uuidV4(). Case and hyphen options are applied as each id is
        // formatted.
        const identifiers::UuidBytes b = v1 ? identifiers::UuidV1Generator::process().next() : identifiers::uuidV4();
        batch << identifiers::formatUuid(b, upper_->isChecked(), hyphens_->isChecked());
    }
    // ids_ is replaced only after the whole batch is built, and then the list is redrawn from it.
    ids_ = batch;
    showIds();
}

void UuidGeneratorTool::copyAll()
{
    // An empty batch copies nothing and shows no notice.
    if (!ids_.isEmpty()) copyWithNotice(this, ids_.join(QLatin1Char('\n')));
}

void UuidGeneratorTool::showIds()
{
    // Empties the list card, deleting the old rows and dividers.
    while (QLayoutItem* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < ids_.size(); ++i) {
        // Puts a divider before every row except the first: 3 ids give id, divider, id, divider,
        // id.
        if (i) list_->addWidget(new Divider(Qt::Horizontal, listCard_));
        list_->addWidget(security::idRow(ids_[i], listCard_));
    }
    // An empty batch hides both the card and the copy button.
    listCard_->setVisible(!ids_.isEmpty());
    copyAll_->setVisible(!ids_.isEmpty());
}

TOVIK_TOOL(uuid_generator, UuidGeneratorTool)
