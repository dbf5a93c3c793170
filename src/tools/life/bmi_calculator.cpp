/*
 * Builds the BMI screen: a card with the height and weight fields, and a result card that stays
 * hidden until both give a result. Each change to either field calls calculate, which hands the
 * two texts to bmi_calculator::compute and either hides the result card or fills in the value, the
 * category pill and their shared tone. The range table under the value is built once from all the
 * categories, using the same tone mapping, so each dot's colour matches the pill of its category.
 */
#include "tools/life/bmi_calculator.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "logic/life/bmi_calculator.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Labels.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/Tinted.h"
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Maps each category to the tone that colours its value, pill and dot.
Tone toneOf(bmi_calculator::Category c)
{
    switch (c) {
    case bmi_calculator::Category::Underweight: return Tone::info;
    case bmi_calculator::Category::Normal: return Tone::success;
    case bmi_calculator::Category::Overweight: return Tone::warning;
    case bmi_calculator::Category::Obese: return Tone::error;
    }
    // Reached only for a value outside the four listed categories.
    return Tone::success;
}

}  // namespace

BmiCalculatorTool::BmiCalculatorTool(QWidget* parent) : QWidget(parent)
{
    ScreenFrame* form = ScreenFrame::fill(this, 600);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    auto* inputs = new CardBox(content);
    auto* grid = new QGridLayout(inputs);
    grid->setContentsMargins(Dimensions::kPanelPadding);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // Each field takes two grid rows: the caption above in column 1, then the icon in column 0
    // beside the field in column 1.
    auto addField = [&](int row, const QString& glyph, const QString& label, const QString& hint, const char* name) {
        auto* icon = new GlyphLabel(glyph, 22, Tone::primary, inputs);
        auto* caption = new QLabel(label, inputs);
        caption->setProperty("textStyle", QStringLiteral("caption"));
        auto* field = new NumberField(inputs);
        field->setObjectName(QLatin1String(name));
        field->setPlaceholderText(hint);
        grid->addWidget(caption, row * 2, 1);
        grid->addWidget(icon, row * 2 + 1, 0, Qt::AlignVCenter);
        grid->addWidget(field, row * 2 + 1, 1);
        return field;
    };
    height_ = addField(0, QStringLiteral("height"), QStringLiteral("身高 (cm)"), QStringLiteral("例如: 170"), "heightInput");
    weight_ = addField(1, QStringLiteral("monitor_weight"), QStringLiteral("体重 (kg)"), QStringLiteral("例如: 65"), "weightInput");
    // Only the field column stretches, so the icons keep their size.
    grid->setColumnStretch(1, 1);
    column->addWidget(inputs);

    resultCard_ = new CardBox(content);
    resultCard_->setObjectName(QStringLiteral("resultCard"));
    auto* rl = new QVBoxLayout(resultCard_);
    rl->setContentsMargins(Dimensions::kPanelPadding);
    rl->setSpacing(8);
    auto* caption = new QLabel(QStringLiteral("您的 BMI"), resultCard_);
    caption->setProperty("textStyle", QStringLiteral("secondary"));
    caption->setAlignment(Qt::AlignCenter);
    rl->addWidget(caption);
    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(4);
    // Created as a ToneLabel so calculate can later recolour it through value_.
    auto* value = new ToneLabel(QString(), Tone::success, resultCard_);
    value_ = value;
    value_->setObjectName(QStringLiteral("bmiValue"));
    QFont vf = value_->font();
    vf.setPixelSize(44);
    vf.setWeight(QFont::Bold);
    value_->setFont(vf);
    QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), resultCard_);
    copy->setObjectName(QStringLiteral("copyBmi"));
    valueRow->addStretch(1);
    valueRow->addWidget(value_);
    valueRow->addWidget(copy, 0, Qt::AlignVCenter);
    valueRow->addStretch(1);
    rl->addLayout(valueRow);
    category_ = new Pill(QString(), resultCard_);
    category_->setObjectName(QStringLiteral("bmiCategory"));
    rl->addWidget(category_, 0, Qt::AlignHCenter);
    rl->addSpacing(8);
    auto* ranges = new QGridLayout;
    ranges->setHorizontalSpacing(12);
    ranges->setVerticalSpacing(8);
    int row = 0;
    // One row per category: a coloured dot, the name and its range, right-aligned in a small
    // monospace font.
    for (bmi_calculator::Category c : bmi_calculator::allCategories()) {
        ranges->addWidget(new Dot(toneOf(c), resultCard_), row, 0, Qt::AlignVCenter);
        ranges->addWidget(new QLabel(bmi_calculator::label(c), resultCard_), row, 1);
        auto* range = new QLabel(bmi_calculator::rangeText(c), resultCard_);
        range->setFont(monospaceFont(11));
        range->setProperty("textStyle", QStringLiteral("secondary"));
        ranges->addWidget(range, row, 2, Qt::AlignRight);
        ++row;
    }
    ranges->setColumnStretch(1, 1);
    rl->addLayout(ranges);
    // Stays hidden until calculate has a result to show.
    resultCard_->hide();
    column->addWidget(resultCard_);
    column->addStretch(1);

    // Both fields recompute on every text change, so no button is needed.
    connect(height_, &QLineEdit::textChanged, this, &BmiCalculatorTool::calculate);
    connect(weight_, &QLineEdit::textChanged, this, &BmiCalculatorTool::calculate);
    // Copies the value exactly as formatted on screen.
    connect(copy, &QToolButton::clicked, this, [this] { copyWithNotice(this, value_->text()); });
}

void BmiCalculatorTool::calculate()
{
    const std::optional<bmi_calculator::Result> r = bmi_calculator::compute(height_->numberText(), weight_->numberText());
    // When compute gives no result, the card hides and the old value and category are cleared, so
    // a stale result never reappears.
    resultCard_->setVisible(r.has_value());
    if (!r) {
        value_->clear();
        category_->setText(QString());
        return;
    }
    value_->setText(bmi_calculator::formatValue(r->value));
    // The cast is valid because value_ was created as a ToneLabel in the constructor.
    static_cast<ToneLabel*>(value_)->setTone(toneOf(r->category));
    category_->setText(bmi_calculator::label(r->category));
    category_->setTone(toneOf(r->category));
}

TOVIK_TOOL(bmi_calculator, BmiCalculatorTool)
