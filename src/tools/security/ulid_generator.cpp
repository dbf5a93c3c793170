/*
 * Generates 1, 5 or 10 ULIDs per click and shows each in its own card as an idRow. The segmented
 * choice's index picks the count from kCounts. generate replaces ids_ and rebuilds the list, and
 * the copy-all button appears once a batch exists, copying the ids joined by newlines.
 */
#include "tools/security/ulid_generator.h"
#include "core/Dimensions.h"
#include "logic/security/identifiers.h"
#include "tools/ToolBuilders.h"
#include "tools/security/id_rows.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Entries are in the same order as the segment labels, so index 0..2 maps straight to a count.
const int kCounts[] = {1, 5, 10};
}

UlidGeneratorTool::UlidGeneratorTool(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = ScreenFrame::fill(this, ScreenFrame::kFullWidth)->column();
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(makeSectionTitle(QStringLiteral("生成数量: "), this));
    count_ = new SegmentedChoice({QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10")}, this);
    count_->setObjectName(QStringLiteral("countChoice"));
    count_->setCurrentIndex(0);
    countRow->addWidget(count_);
    countRow->addStretch(1);
    column->addLayout(countRow);

    auto* actions = new QHBoxLayout;
    QPushButton* generate = makeButton(ButtonKind::Filled, QStringLiteral("生成 ULID"), QStringLiteral("sort"), this);
    generate->setObjectName(QStringLiteral("generateButton"));
    copyAll_ = makeIconButton(QStringLiteral("copy_all"), QStringLiteral("复制全部"), this);
    copyAll_->setObjectName(QStringLiteral("copyAllButton"));
    // Stays hidden until generate produces a non-empty batch.
    copyAll_->hide();
    actions->addWidget(generate);
    actions->addWidget(copyAll_);
    actions->addStretch(1);
    column->addLayout(actions);
    connect(generate, &QPushButton::clicked, this, &UlidGeneratorTool::generate);
    connect(copyAll_, &QToolButton::clicked, this, [this] {
        if (!ids_.isEmpty()) copyWithNotice(this, ids_.join(QLatin1Char('\n')));
    });

    list_ = new QVBoxLayout;
    list_->setSpacing(8);
    column->addLayout(list_);
    column->addStretch(1);
}

void UlidGeneratorTool::generate()
{
    // A current index of -1 is raised to 0, so with no segment selected one ULID is produced.
    ids_ = identifiers::ulids(kCounts[std::max(0, count_->currentIndex())]);
    // Takes items until takeAt returns null. Deleting each widget removes its old card, and
    // deleting the item frees the layout entry.
    while (QLayoutItem* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& id : ids_) {
        auto* box = new CardBox(this);
        box->setObjectName(QStringLiteral("ulidBox"));
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(Dimensions::kLinePadding);
        layout->addWidget(security::idRow(id, box));
        list_->addWidget(box);
    }
    // Shows copy-all only when the new batch is non-empty.
    copyAll_->setVisible(!ids_.isEmpty());
}

TOVIK_TOOL(ulid_generator, UlidGeneratorTool)
