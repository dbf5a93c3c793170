/*
 * Builds a three-tab tool that makes a random integer in a range, a random string and a random
 * colour. On each tab a button calls a generate method. The method reads that tab's inputs,
 * computes through random_generator and stores the result as a string member, then shows it in a
 * card built by resultCard. Each card's copy button reads that member through a lambda at click
 * time, so a copy always gets the latest result. The number and string cards stay hidden until
 * their first result; the colour cards start filled with a fixed colour.
 */
#include "tools/text/random_generator.h"
#include "core/Dimensions.h"
#include "logic/text/random_generator.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ColorSwatch.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The page is created without a parent and gets one when tabs_->addTab takes it; its column layout
// is handed back through the out-parameter.
QWidget* tabPage(QVBoxLayout** column)
{
    auto* page = new QWidget;
    *column = ScreenFrame::fill(page, 600)->column();
    return page;
}

}  // namespace

RandomGeneratorTool::RandomGeneratorTool(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Dimensions::above(Dimensions::kGap));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("randomTabs"));
    tabs_->setDocumentMode(true);
    outer->addWidget(tabs_);

    // Numbers.
    QVBoxLayout* column = nullptr;
    QWidget* page = tabPage(&column);
    auto* range = new QHBoxLayout;
    // Captures page and range by reference, so it is only called while the constructor is still
    // running. Each bound gets a title over an integer-only field, and both share the row equally
    // through stretch 1.
    auto addBound = [&](const QString& label, const QString& name, const QString& initial) {
        auto* box = new QVBoxLayout;
        box->addWidget(makeSectionTitle(label, page));
        auto* edit = new NumberField(page);
        edit->setObjectName(name);
        edit->setDecimals(0);
        edit->setText(initial);
        box->addWidget(edit);
        range->addLayout(box, 1);
        return edit;
    };
    min_ = addBound(QStringLiteral("最小值"), QStringLiteral("minInput"), QStringLiteral("1"));
    auto* tilde = new QLabel(QStringLiteral("~"), page);
    tilde->setProperty("textStyle", QStringLiteral("title"));
    // The bottom alignment plus a bottom margin sets the tilde beside the fields rather than
    // beside their titles.
    tilde->setContentsMargins(Dimensions::below(Dimensions::kGapLoose));
    range->addWidget(tilde, 0, Qt::AlignBottom);
    max_ = addBound(QStringLiteral("最大值"), QStringLiteral("maxInput"), QStringLiteral("100"));
    column->addLayout(range);
    QPushButton* numberButton = makeButton(ButtonKind::Filled, QStringLiteral("生成随机数"), QStringLiteral("casino"), page);
    numberButton->setObjectName(QStringLiteral("numberButton"));
    column->addWidget(numberButton, 0, Qt::AlignLeft);
    // The lambda reads number_ when copy is clicked, not now, so copying always takes the current
    // result.
    numberCard_ = resultCard(QStringLiteral("numberResult"), &numberLabel_, [this] { return number_; });
    numberCard_->hide();
    column->addWidget(numberCard_);
    column->addStretch(1);
    connect(numberButton, &QPushButton::clicked, this, &RandomGeneratorTool::generateNumber);
    tabs_->addTab(page, QStringLiteral("随机数"));

    // Strings.
    page = tabPage(&column);
    column->addWidget(makeSectionTitle(QStringLiteral("长度"), page));
    length_ = new NumberField(page);
    length_->setObjectName(QStringLiteral("lengthInput"));
    length_->setDecimals(0);
    length_->setText(QStringLiteral("16"));
    length_->setMaximumWidth(200);
    column->addWidget(length_);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // The chips are checkable toggles; upper, lower and digits start on, symbols starts off.
    auto addChip = [&](const QString& label, const QString& name, bool on) {
        auto* chip = new Chip(QString(), label, page);
        chip->setObjectName(name);
        chip->setCheckable(true);
        chip->setChecked(on);
        chips->addWidget(chip);
        return chip;
    };
    upper_ = addChip(QStringLiteral("大写"), QStringLiteral("upperChip"), true);
    lower_ = addChip(QStringLiteral("小写"), QStringLiteral("lowerChip"), true);
    digits_ = addChip(QStringLiteral("数字"), QStringLiteral("digitsChip"), true);
    symbols_ = addChip(QStringLiteral("特殊字符"), QStringLiteral("symbolsChip"), false);
    chips->addStretch(1);
    column->addLayout(chips);
    QPushButton* stringButton = makeButton(ButtonKind::Filled, QStringLiteral("生成随机字符串"), QStringLiteral("casino"), page);
    stringButton->setObjectName(QStringLiteral("stringButton"));
    column->addWidget(stringButton, 0, Qt::AlignLeft);
    stringCard_ = resultCard(QStringLiteral("stringResult"), &stringLabel_, [this] { return string_; });
    stringCard_->hide();
    column->addWidget(stringCard_);
    column->addStretch(1);
    connect(stringButton, &QPushButton::clicked, this, &RandomGeneratorTool::generateString);
    tabs_->addTab(page, QStringLiteral("随机字符串"));

    // Colours.
    page = tabPage(&column);
    QPushButton* colorButton = makeButton(ButtonKind::Filled, QStringLiteral("生成随机颜色"), QStringLiteral("palette"), page);
    colorButton->setObjectName(QStringLiteral("colorButton"));
    column->addWidget(colorButton, 0, Qt::AlignLeft);
    auto* swatch = new ColorSwatch(page);
    swatch->setObjectName(QStringLiteral("colorSwatch"));
    swatch_ = swatch;
    column->addWidget(swatch);
    column->addWidget(resultCard(QStringLiteral("hexResult"), &hexLabel_, [this] { return colorHex_; }));
    column->addWidget(resultCard(QStringLiteral("rgbResult"), &rgbLabel_, [this] { return colorRgb_; }));
    column->addStretch(1);
    connect(colorButton, &QPushButton::clicked, this, &RandomGeneratorTool::generateColor);
    tabs_->addTab(page, QStringLiteral("随机颜色"));

    // Filling the colour page here means the swatch, both labels and colorText() have a value
    // before any click.
    const random_generator::Rgb initial{0x21, 0x96, 0xF3};
    colorHex_ = initial.hex();
    colorRgb_ = initial.rgb();
    swatch->setColor(QColor(initial.r, initial.g, initial.b));
    hexLabel_->setText(colorHex_);
    rgbLabel_->setText(colorRgb_);
}

// The label is plain text, selectable and word-wrapped. It is handed back through the `text`
// out-parameter so the caller can update it later. The copy button asks `value` for the text only
// when clicked.
QWidget* RandomGeneratorTool::resultCard(const QString& objectName, QLabel** text, const std::function<QString()>& value)
{
    auto* card = new CardBox(this);
    card->setObjectName(objectName);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Dimensions::kRowPadding);
    auto* label = new QLabel(card);
    label->setObjectName(objectName + QStringLiteral("Text"));
    label->setFont(monospaceFont(14));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), card);
    row->addWidget(copy, 0, Qt::AlignTop);
    // `value` is captured by copy; the parameter is a reference that would dangle once resultCard
    // returns.
    connect(copy, &QToolButton::clicked, this, [this, value] { copyWithNotice(this, value()); });
    *text = label;
    return card;
}

void RandomGeneratorTool::generateNumber()
{
    // Text that is not a 64-bit integer counts as 0 (minimum) or 100 (maximum).
    const qint64 low = random_generator::parseInteger(min_->numberText()).value_or(0);
    const qint64 high = random_generator::parseInteger(max_->numberText()).value_or(100);
    // Only low < high yields a number. Equal or reversed bounds, such as 5 and 5, store the
    // rangeError() text in number_ instead, which is then shown and copied like a result.
    number_ = low < high ? QString::number(random_generator::uniformInt(low, high)) : random_generator::rangeError();
    numberLabel_->setText(number_);
    numberCard_->show();
}

void RandomGeneratorTool::generateString()
{
    const qint64 length = random_generator::parseInteger(length_->numberText()).value_or(16);
    // A length that does not parse falls back to 16. A length of zero or less, or above
    // kMaxStringLength, returns early and leaves the previous string and card untouched.
    if (length <= 0 || length > random_generator::kMaxStringLength) return;
    string_ = random_generator::randomString(int(length), {upper_->isChecked(), lower_->isChecked(), digits_->isChecked(),
                                                        symbols_->isChecked()});
    // Only the label gets the wrappable form; string_ keeps the raw string, so copying and
    // stringResult() return it unchanged.
    stringLabel_->setText(wrappable(string_));
    stringCard_->show();
}

void RandomGeneratorTool::generateColor()
{
    const random_generator::Rgb c = random_generator::randomColor();
    colorHex_ = c.hex();
    colorRgb_ = c.rgb();
    // The colour cards are never hidden, so updating the swatch and both labels is all a new
    // colour needs.
    swatch_->setColor(QColor(c.r, c.g, c.b));
    hexLabel_->setText(colorHex_);
    rgbLabel_->setText(colorRgb_);
}

TOVIK_TOOL(random_generator, RandomGeneratorTool)
