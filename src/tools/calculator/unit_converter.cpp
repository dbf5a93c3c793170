/*
 * Builds the unit converter: a flow of mutually exclusive category chips, from and to combo boxes
 * with a swap button, a number field and a result card. selectCategory sets category_, refills
 * both boxes with that category's default units and clears the result. convert() reads category_,
 * the two unit names and the field's number text, passes them to unit_converter::convertText and
 * stores the answer in result_, which showResult() displays. fillUnits blocks the boxes' signals
 * while refilling, so each caller decides whether a conversion follows.
 */
#include "tools/calculator/unit_converter.h"
#include "core/Dimensions.h"
#include "logic/calculator/unit_converter.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Surfaces.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

UnitConverterTool::UnitConverterTool(QWidget* parent) : QWidget(parent), chips_(new QButtonGroup(this))
{
    ScreenFrame* form = ScreenFrame::fill(this);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    auto* chipBox = new QWidget(content);
    auto* flow = new FlowLayout(chipBox, 8);
    // Exclusive, so checking one chip unchecks the others.
    chips_->setExclusive(true);
    for (const unit_converter::Category& c : unit_converter::categories()) {
        auto* chip = new Chip(QString(), c.name, chipBox, 34);
        chip->setObjectName(QStringLiteral("category_") + c.id);
        chip->setCheckable(true);
        flow->addWidget(chip);
        chips_->addButton(chip);
        // The name is copied into the lambda because c refers to an element of the category list
        // only for this loop pass.
        const QString name = c.name;
        connect(chip, &Chip::clicked, this, [this, name] { selectCategory(name); });
    }
    column->addWidget(chipBox);

    auto* card = new CardBox(content);
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(Dimensions::kPanelPadding);
    cl->setSpacing(12);
    auto* unitsGrid = new QGridLayout;
    unitsGrid->setHorizontalSpacing(8);
    unitsGrid->setVerticalSpacing(4);
    auto* fromLabel = new QLabel(QStringLiteral("从"), card);
    auto* toLabel = new QLabel(QStringLiteral("到"), card);
    for (QLabel* l : {fromLabel, toLabel}) l->setProperty("textStyle", QStringLiteral("caption"));
    from_ = new QComboBox(card);
    from_->setObjectName(QStringLiteral("fromUnit"));
    to_ = new QComboBox(card);
    to_->setObjectName(QStringLiteral("toUnit"));
    // The boxes do not grow to their widest unit name; with equal stretch on columns 0 and 2 they
    // share the width evenly.
    for (QComboBox* box : {from_, to_}) box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QToolButton* swapButton = makeIconButton(QStringLiteral("swap_horiz"), QStringLiteral("交换"), card);
    swapButton->setObjectName(QStringLiteral("swapButton"));
    unitsGrid->addWidget(fromLabel, 0, 0);
    unitsGrid->addWidget(toLabel, 0, 2);
    unitsGrid->addWidget(from_, 1, 0);
    unitsGrid->addWidget(swapButton, 1, 1);
    unitsGrid->addWidget(to_, 1, 2);
    unitsGrid->setColumnStretch(0, 1);
    unitsGrid->setColumnStretch(2, 1);
    cl->addLayout(unitsGrid);

    input_ = new NumberField(card);
    input_->setObjectName(QStringLiteral("valueInput"));
    input_->setPlaceholderText(QStringLiteral("输入数值..."));
    input_->setFont(monospaceFont(12));
    cl->addWidget(input_);
    column->addWidget(card);

    resultCard_ = new CardBox(content);
    resultCard_->setObjectName(QStringLiteral("resultCard"));
    auto* rl = new QHBoxLayout(resultCard_);
    rl->setContentsMargins(Dimensions::kRowPadding);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* caption = new QLabel(QStringLiteral("转换结果"), resultCard_);
    caption->setProperty("textStyle", QStringLiteral("caption"));
    resultLabel_ = new QLabel(resultCard_);
    resultLabel_->setObjectName(QStringLiteral("resultText"));
    resultLabel_->setTextFormat(Qt::PlainText);
    resultLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resultLabel_->setWordWrap(true);
    QFont rf = monospaceFont(17);
    rf.setWeight(QFont::DemiBold);
    resultLabel_->setFont(rf);
    texts->addWidget(caption);
    texts->addWidget(resultLabel_);
    rl->addLayout(texts, 1);
    QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), resultCard_);
    copy->setObjectName(QStringLiteral("copyResult"));
    rl->addWidget(copy, 0, Qt::AlignVCenter);
    resultCard_->hide();
    column->addWidget(resultCard_);
    column->addStretch(1);

    connect(from_, &QComboBox::currentTextChanged, this, &UnitConverterTool::convert);
    connect(to_, &QComboBox::currentTextChanged, this, &UnitConverterTool::convert);
    connect(input_, &QLineEdit::textChanged, this, &UnitConverterTool::convert);
    connect(swapButton, &QToolButton::clicked, this, &UnitConverterTool::swap);
    // Copies result_ alone, without the unit name the label appends to it.
    connect(copy, &QToolButton::clicked, this, [this] { copyWithNotice(this, result_); });

    // Opens on the first category, so categories() must not be empty.
    selectCategory(unit_converter::categories().first().name);
}

void UnitConverterTool::selectCategory(const QString& name)
{
    category_ = name;
    // Chips are matched to the category by their text, which keeps the checked chip in step even
    // when no click caused the call, as in the constructor.
    for (QAbstractButton* chip : chips_->buttons()) chip->setChecked(chip->text() == name);
    const auto [from, to] = unit_converter::defaultUnits(name);
    fillUnits(from, to);
    // A new quantity starts without a result until the next edit, unit change or swap.
    result_.clear();
    showResult();
}

void UnitConverterTool::fillUnits(const QString& from, const QString& to)
{
    const QStringList names = unit_converter::unitNames(category_);
    // Without the blockers, clear() and addItems would emit currentTextChanged and run convert()
    // while the boxes are only half filled.
    const QSignalBlocker blockFrom(from_), blockTo(to_);
    from_->clear();
    to_->clear();
    from_->addItems(names);
    to_->addItems(names);
    // After addItems the first unit is current; if a name is not in the list, setCurrentText
    // leaves that first unit selected.
    from_->setCurrentText(from);
    to_->setCurrentText(to);
}

void UnitConverterTool::convert()
{
    // An empty result hides the result card (see showResult).
    result_ = unit_converter::convertText(category_, from_->currentText(), to_->currentText(), input_->numberText());
    showResult();
}

void UnitConverterTool::swap()
{
    const QString from = from_->currentText(), to = to_->currentText();
    // Refills the boxes with the two names exchanged, for example from m to km becoming from km to
    // m, then converts once because the refill emitted no signals.
    fillUnits(to, from);
    convert();
}

void UnitConverterTool::showResult()
{
    // Shows the result followed by a space and the name of the current target unit; an empty
    // result clears the label.
    resultLabel_->setText(result_.isEmpty() ? QString() : result_ + QLatin1Char(' ') + to_->currentText());
    resultCard_->setVisible(!result_.isEmpty());
}

TOVIK_TOOL(unit_converter, UnitConverterTool)
