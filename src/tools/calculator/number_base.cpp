/*
 * Builds the number base converter screen: a segmented choice for the input base, a line edit with
 * a convert button, an error line and four value rows, one per base. Editing the text, clicking
 * the button or changing the base each run convert(). The base choice's handler writes base_
 * before calling convert(), which reads it. convert() passes the text and base_ to
 * number_base::convert, then writes the four renderings and the error state back into the widgets.
 */
#include "tools/calculator/number_base.h"
#include "core/Dimensions.h"
#include "logic/calculator/number_base.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/ValueRow.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The order is shared by the segmented choice's indices, rows_ and the names and prefixes arrays
// in the constructor; index 2 is base 10.
constexpr int kBases[4] = {2, 8, 10, 16};
}

NumberBaseTool::NumberBaseTool(QWidget* parent) : QWidget(parent)
{
    ScreenFrame* form = ScreenFrame::fill(this);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    auto* inputCard = new CardBox(content);
    auto* il = new QVBoxLayout(inputCard);
    il->setContentsMargins(Dimensions::kPanelPadding);
    il->setSpacing(10);
    il->addWidget(makeSectionTitle(QStringLiteral("输入进制"), inputCard));
    QStringList labels;
    for (int b : kBases) labels << number_base::baseLabel(b);
    baseChoice_ = new SegmentedChoice(labels, inputCard);
    baseChoice_->setObjectName(QStringLiteral("baseChoice"));
    // Index 2 is base 10, matching base_'s initial value; it is set before the handler is
    // connected, so no conversion runs here.
    baseChoice_->setCurrentIndex(2);
    il->addWidget(baseChoice_, 0, Qt::AlignLeft);

    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    input_ = new QLineEdit(inputCard);
    input_->setObjectName(QStringLiteral("numberInput"));
    input_->setFont(monospaceFont(12));
    input_->setClearButtonEnabled(true);
    QPushButton* convertButton = makeButton(ButtonKind::Filled, QStringLiteral("转换"), QStringLiteral("transform"), inputCard);
    convertButton->setObjectName(QStringLiteral("convertButton"));
    inputRow->addWidget(input_, 1);
    inputRow->addWidget(convertButton);
    il->addLayout(inputRow);
    error_ = new QLabel(inputCard);
    error_->setObjectName(QStringLiteral("errorText"));
    error_->setProperty("textStyle", QStringLiteral("error"));
    error_->hide();
    il->addWidget(error_);
    column->addWidget(inputCard);

    auto* resultCard = new CardBox(content);
    auto* rl = new QVBoxLayout(resultCard);
    rl->setContentsMargins(Dimensions::kPanelPadding);
    rl->setSpacing(4);
    rl->addWidget(makeSectionTitle(QStringLiteral("转换结果"), resultCard));
    const char* names[4] = {"binaryRow", "octalRow", "decimalRow", "hexRow"};
    const char* prefixes[4] = {"0b", "0o", "", "0x"};
    for (int i = 0; i < 4; ++i) {
        QString label = number_base::baseLabel(kBases[i]);
        // Only the decimal row has an empty prefix, so it gets no suffix; the hex row's label, for
        // example, ends in "  (0x)".
        if (*prefixes[i]) label += QStringLiteral("  (%1)").arg(QLatin1String(prefixes[i]));
        rows_[i] = new ValueRow(label, {}, resultCard);
        rows_[i]->setObjectName(QLatin1String(names[i]));
        rows_[i]->setMonospace(true);
        rows_[i]->setLabelWidth(116);
        rl->addWidget(rows_[i]);
    }
    column->addWidget(resultCard);
    column->addStretch(1);

    connect(baseChoice_, &SegmentedChoice::currentIndexChanged, this, [this](int index) {
        // Ignores any index outside kBases, such as -1, so base_ keeps its last valid value.
        if (index < 0 || index > 3) return;
        base_ = kBases[index];
        convert();
    });
    connect(input_, &QLineEdit::textChanged, this, &NumberBaseTool::convert);
    connect(convertButton, &QPushButton::clicked, this, &NumberBaseTool::convert);
    // Fills the placeholder and the rows once for the empty starting text.
    convert();
}

void NumberBaseTool::convert()
{
    // The placeholder is rebuilt on every call because base_ may have changed since the last one.
    input_->setPlaceholderText(QStringLiteral("输入 ") + number_base::baseLabel(base_) + QStringLiteral(" 数值..."));
    const number_base::Conversion c = number_base::convert(input_->text(), base_);
    const QString values[4] = {c.binary, c.octal, c.decimal, c.hexadecimal};
    for (int i = 0; i < 4; ++i) rows_[i]->setValue(values[i]);
    error_->setText(c.error ? number_base::errorText(base_) : QString());
    error_->setVisible(c.error);
    // Qt style sheets do not re-evaluate selectors on a dynamic property by themselves, so the
    // edit is unpolished and polished again, and only when the error flag actually flips.
    if (input_->property("error").toBool() != c.error) {
        input_->setProperty("error", c.error);
        input_->style()->unpolish(input_);
        input_->style()->polish(input_);
    }
}

TOVIK_TOOL(number_base, NumberBaseTool)
