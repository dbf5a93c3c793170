#include "tools/calculator/calculator_tool.h"
#include "core/Dimensions.h"
#include "logic/calculator/calculator_tool.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Surfaces.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
struct Key {
    const char* objectName;
    QString text;
    ButtonKind kind;
};
}  // namespace

CalculatorTool::CalculatorTool(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    ScreenFrame* form = ScreenFrame::fill(this, 520);
    QVBoxLayout* column = form->column();

    auto* display = new CardBox(form->content());
    auto* dl = new QVBoxLayout(display);
    dl->setContentsMargins(Dimensions::kPanelPadding);
    dl->setSpacing(4);
    expressionLabel_ = new QLabel(display);
    expressionLabel_->setObjectName(QStringLiteral("expression"));
    expressionLabel_->setProperty("textStyle", QStringLiteral("secondary"));
    expressionLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    expressionLabel_->setWordWrap(true);
    expressionLabel_->setTextFormat(Qt::PlainText);
    expressionLabel_->setMinimumHeight(24);
    QFont ef = expressionLabel_->font();
    ef.setPixelSize(18);
    expressionLabel_->setFont(ef);
    resultLabel_ = new QLabel(display);
    resultLabel_->setObjectName(QStringLiteral("result"));
    resultLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resultLabel_->setTextFormat(Qt::PlainText);
    resultLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resultLabel_->setWordWrap(true);
    QFont rf = resultLabel_->font();
    rf.setPixelSize(34);
    rf.setWeight(QFont::DemiBold);
    resultLabel_->setFont(rf);
    dl->addWidget(expressionLabel_);
    dl->addWidget(resultLabel_);
    column->addWidget(display);

    const QList<QList<Key>> rows = {
        {{"keyClear", QStringLiteral("C"), ButtonKind::Danger},
         {"keyOpen", QStringLiteral("("), ButtonKind::Tonal},
         {"keyClose", QStringLiteral(")"), ButtonKind::Tonal},
         {"keyBack", QStringLiteral("⌫"), ButtonKind::Tonal}},
        {{"key7", QStringLiteral("7"), ButtonKind::Outlined},
         {"key8", QStringLiteral("8"), ButtonKind::Outlined},
         {"key9", QStringLiteral("9"), ButtonKind::Outlined},
         {"keyDivide", QStringLiteral("÷"), ButtonKind::Tonal}},
        {{"key4", QStringLiteral("4"), ButtonKind::Outlined},
         {"key5", QStringLiteral("5"), ButtonKind::Outlined},
         {"key6", QStringLiteral("6"), ButtonKind::Outlined},
         {"keyTimes", QStringLiteral("×"), ButtonKind::Tonal}},
        {{"key1", QStringLiteral("1"), ButtonKind::Outlined},
         {"key2", QStringLiteral("2"), ButtonKind::Outlined},
         {"key3", QStringLiteral("3"), ButtonKind::Outlined},
         {"keyMinus", QStringLiteral("-"), ButtonKind::Tonal}},
        {{"key0", QStringLiteral("0"), ButtonKind::Outlined},
         {"keyDot", QStringLiteral("."), ButtonKind::Outlined},
         {"keyPercent", QStringLiteral("%"), ButtonKind::Tonal},
         {"keyPlus", QStringLiteral("+"), ButtonKind::Tonal}},
        {{"keyEquals", QStringLiteral("="), ButtonKind::Filled}},
    };
    auto* pad = new QWidget(form->content());
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(Dimensions::above(Dimensions::kGapTight));
    grid->setSpacing(8);
    for (int r = 0; r < rows.size(); ++r) {
        grid->setRowStretch(r, 1);
        for (int c = 0; c < rows[r].size(); ++c) {
            const Key& k = rows[r][c];
            QPushButton* b = makeButton(k.kind, k.text, {}, pad);
            b->setObjectName(QLatin1String(k.objectName));
            // The screen keeps the keyboard focus, so Enter always means "=".
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            b->setMinimumHeight(48);
            QFont f = b->font();
            f.setPixelSize(20);
            b->setFont(f);
            const QString key = k.text;
            connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
            if (rows[r].size() == 1) grid->addWidget(b, r, 0, 1, 4);
            else grid->addWidget(b, r, c);
        }
    }
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, 1);
    column->addWidget(pad, 1);
    refresh();
}

void CalculatorTool::press(const QString& key)
{
    if (key == QLatin1String("C")) {
        expression_.clear();
        result_ = QStringLiteral("0");
    } else if (key == QStringLiteral("⌫")) {
        if (!expression_.isEmpty()) expression_.chop(1);
    } else if (key == QLatin1String("=")) {
        result_ = calculator_tool::evaluate(expression_);
    } else {
        expression_ += key;
    }
    refresh();
}

void CalculatorTool::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Equal: press(QStringLiteral("=")); return;
    case Qt::Key_Backspace: press(QStringLiteral("⌫")); return;
    case Qt::Key_Delete: press(QStringLiteral("C")); return;
    default: break;
    }
    const QString text = e->text();
    if (text.size() == 1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = text.at(0);
        if (c.unicode() >= '0' && c.unicode() <= '9') return press(text);
        switch (c.unicode()) {
        case '.':
        case '+':
        case '-':
        case '%':
        case '(':
        case ')': return press(text);
        case '*': return press(QStringLiteral("×"));
        case '/': return press(QStringLiteral("÷"));
        default: break;
        }
    }
    QWidget::keyPressEvent(e);
}

void CalculatorTool::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The keys take no focus, so typing goes to the screen from the start.
    setFocus(Qt::OtherFocusReason);
}

void CalculatorTool::refresh()
{
    expressionLabel_->setText(expression_);
    resultLabel_->setText(result_);
    resultLabel_->setProperty("textStyle", result_ == calculator_tool::errorText() ? QStringLiteral("error") : QString());
    resultLabel_->style()->unpolish(resultLabel_);
    resultLabel_->style()->polish(resultLabel_);
}

TOVIK_TOOL(calculator_tool, CalculatorTool)
