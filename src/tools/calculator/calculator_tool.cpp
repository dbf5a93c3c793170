#include "tools/calculator/calculator_tool.h"
#include "core/Dimensions.h"
#include "logic/calculator/calculator_tool.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Labels.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/Surfaces.h"
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {
struct Key {
    const char* objectName;
    QString text;
    ButtonKind kind;
};

// A scientific key: its label, the text it adds to the expression and what it does.
struct ScientificKey {
    const char* objectName;
    QString label;
    QString insert;
    QString tip;
    ButtonKind kind;
};

const QList<ScientificKey>& scientificKeys()
{
    static const QList<ScientificKey> keys = {
        {"keySin", QStringLiteral("sin"), QStringLiteral("sin("), QStringLiteral("正弦"), ButtonKind::Tonal},
        {"keyCos", QStringLiteral("cos"), QStringLiteral("cos("), QStringLiteral("余弦"), ButtonKind::Tonal},
        {"keyTan", QStringLiteral("tan"), QStringLiteral("tan("), QStringLiteral("正切"), ButtonKind::Tonal},
        {"keyAsin", QStringLiteral("sin⁻¹"), QStringLiteral("asin("), QStringLiteral("反正弦"), ButtonKind::Tonal},
        {"keyAcos", QStringLiteral("cos⁻¹"), QStringLiteral("acos("), QStringLiteral("反余弦"), ButtonKind::Tonal},
        {"keyAtan", QStringLiteral("tan⁻¹"), QStringLiteral("atan("), QStringLiteral("反正切"), ButtonKind::Tonal},
        {"keySquare", QStringLiteral("x²"), QStringLiteral("²"), QStringLiteral("平方"), ButtonKind::Tonal},
        {"keyPower", QStringLiteral("xʸ"), QStringLiteral("^"), QStringLiteral("乘方：x^y"), ButtonKind::Tonal},
        {"keyRoot", QStringLiteral("√"), QStringLiteral("√"), QStringLiteral("平方根"), ButtonKind::Tonal},
        {"keyReciprocal", QStringLiteral("1/x"), QStringLiteral("⁻¹"), QStringLiteral("倒数"), ButtonKind::Tonal},
        {"keyLog", QStringLiteral("log"), QStringLiteral("log("), QStringLiteral("常用对数（以 10 为底）"), ButtonKind::Tonal},
        {"keyLn", QStringLiteral("ln"), QStringLiteral("ln("), QStringLiteral("自然对数"), ButtonKind::Tonal},
        {"keyExp", QStringLiteral("eˣ"), QStringLiteral("e^"), QStringLiteral("e 的 x 次方"), ButtonKind::Tonal},
        {"keyFactorial", QStringLiteral("n!"), QStringLiteral("!"), QStringLiteral("阶乘（0 到 170 的整数）"), ButtonKind::Tonal},
        {"keyPi", QStringLiteral("π"), QStringLiteral("π"), QStringLiteral("圆周率"), ButtonKind::Outlined},
        {"keyE", QStringLiteral("e"), QStringLiteral("e"), QStringLiteral("自然常数"), ButtonKind::Outlined},
    };
    return keys;
}

// Texts a scientific key adds as one piece, which "⌫" removes as one piece;
// the longer of two that end alike comes first ("asin(" before "sin(").
const QStringList& pieces()
{
    static const QStringList list = {QStringLiteral("asin("), QStringLiteral("acos("), QStringLiteral("atan("),
                                     QStringLiteral("sin("),  QStringLiteral("cos("),  QStringLiteral("tan("),
                                     QStringLiteral("log("),  QStringLiteral("ln("),   QStringLiteral("⁻¹")};
    return list;
}

// Keys stay this tall at least; a scientific key's label is a little smaller
// than a digit's so "sin⁻¹" fits six to a row on narrow windows.
constexpr int kKeyHeight = 48;
constexpr int kKeyFont = 20;
constexpr int kScientificKeyFont = 18;
constexpr int kKeySpacing = 8;
// The content column's width: the basic keypad alone, or both keypads.
constexpr int kNarrowWidth = 520;
constexpr int kWideWidth = 900;

// A long run without spaces (170! has 307 digits, a long expression none
// either) gets break opportunities, so it wraps instead of widening the screen.
QString shown(const QString& text)
{
    return text.size() > 16 && !text.contains(QLatin1Char(' ')) ? wrappable(text) : text;
}

QPushButton* makeKey(ButtonKind kind, const QString& text, const char* objectName, int pixelSize, QWidget* parent)
{
    QPushButton* b = makeButton(kind, text, {}, parent);
    b->setObjectName(QLatin1String(objectName));
    // The screen keeps the keyboard focus, so Enter always means "=".
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setMinimumHeight(kKeyHeight);
    QFont f = b->font();
    f.setPixelSize(pixelSize);
    b->setFont(f);
    return b;
}
}  // namespace

CalculatorTool::CalculatorTool(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    ScreenFrame* form = ScreenFrame::fill(this, kNarrowWidth);
    content_ = form->content();
    QVBoxLayout* column = form->column();

    auto* display = new CardBox(content_);
    auto* dl = new QVBoxLayout(display);
    dl->setContentsMargins(Dimensions::kPanelPadding);
    dl->setSpacing(4);
    auto* topLine = new QHBoxLayout;
    topLine->setSpacing(Dimensions::kGap);
    // The angle unit stays in sight while the scientific keys are hidden.
    angleLabel_ = new QLabel(display);
    angleLabel_->setObjectName(QStringLiteral("angleUnit"));
    angleLabel_->setProperty("textStyle", QStringLiteral("secondary"));
    angleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    topLine->addWidget(angleLabel_);
    topLine->addWidget(expressionLabel_, 1);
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
    resultLabel_->installEventFilter(this);
    dl->addLayout(topLine);
    dl->addWidget(resultLabel_);
    column->addWidget(display);

    auto* pads = new QWidget(content_);
    pads_ = new QBoxLayout(QBoxLayout::TopToBottom, pads);
    pads_->setContentsMargins(Dimensions::above(Dimensions::kGapTight));
    pads_->setSpacing(kKeySpacing);

    sciPad_ = new QWidget(pads);
    sciPad_->setObjectName(QStringLiteral("scientificKeys"));
    sciGrid_ = new QGridLayout(sciPad_);
    sciGrid_->setContentsMargins(QMargins());
    sciGrid_->setSpacing(kKeySpacing);
    // Six keys to a row on narrow windows leave no room for the buttons' usual
    // side padding; a parent's sheet overrides the application's for its children.
    sciPad_->setStyleSheet(QStringLiteral("QPushButton { padding-left: 2px; padding-right: 2px; }"));
    for (const ScientificKey& k : scientificKeys()) {
        QPushButton* b = makeKey(k.kind, k.label, k.objectName, kScientificKeyFont, sciPad_);
        b->setToolTip(k.tip);
        const QString label = k.label;
        connect(b, &QPushButton::clicked, this, [this, label] { press(label); });
        sciCells_ << b;
    }
    angleChoice_ = new SegmentedChoice({QStringLiteral("DEG"), QStringLiteral("RAD")}, sciPad_);
    angleChoice_->setObjectName(QStringLiteral("angleChoice"));
    angleChoice_->setToolTip(QStringLiteral("三角函数用角度（DEG）或弧度（RAD）"));
    angleChoice_->setCurrentIndex(0);
    // The switch sits in the keypad and takes no focus, like the keys.
    angleChoice_->setFocusPolicy(Qt::NoFocus);
    connect(angleChoice_, &SegmentedChoice::currentIndexChanged, this, [this] { refresh(); });
    sciCells_ << angleChoice_;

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
    };
    auto* basicPad = new QWidget(pads);
    basicPad->setObjectName(QStringLiteral("basicKeys"));
    basicGrid_ = new QGridLayout(basicPad);
    basicGrid_->setContentsMargins(QMargins());
    basicGrid_->setSpacing(kKeySpacing);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const Key& k = rows[r][c];
            QPushButton* b = makeKey(k.kind, k.text, k.objectName, kKeyFont, basicPad);
            const QString key = k.text;
            connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
            basicGrid_->addWidget(b, r, c);
        }
    }
    // The last row: "=" across the row, with the "科学" key before it while
    // the scientific keys do not fit beside the basic ones.
    sciToggle_ = makeKey(ButtonKind::Tonal, QStringLiteral("科学"), "keyScientific", kScientificKeyFont, basicPad);
    sciToggle_->setCheckable(true);
    sciToggle_->setToolTip(QStringLiteral("显示或隐藏科学函数键"));
    connect(sciToggle_, &QPushButton::toggled, this, [this] { arrange(wide_); });
    equals_ = makeKey(ButtonKind::Filled, QStringLiteral("="), "keyEquals", kKeyFont, basicPad);
    connect(equals_, &QPushButton::clicked, this, [this] { press(QStringLiteral("=")); });
    for (int r = 0; r <= rows.size(); ++r) basicGrid_->setRowStretch(r, 1);
    for (int c = 0; c < 4; ++c) basicGrid_->setColumnStretch(c, 1);

    pads_->addWidget(sciPad_);
    pads_->addWidget(basicPad);
    column->addWidget(pads, 1);
    arrange(false);
    refresh();
}

calculator_tool::AngleUnit CalculatorTool::angleUnit() const
{
    return angleChoice_->currentIndex() == 1 ? calculator_tool::AngleUnit::Radians
                                             : calculator_tool::AngleUnit::Degrees;
}

void CalculatorTool::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const bool wide = e->size().width() >= Dimensions::kToolTwoPaneWidth;
    if (wide != wide_) arrange(wide);
}

// Wide: the scientific keys in three columns and six rows, left of the basic
// keypad, row beside row. Narrow: in six columns and three rows above it,
// shown while the "科学" key is on.
void CalculatorTool::arrange(bool wide)
{
    wide_ = wide;
    content_->setMaximumWidth(wide ? kWideWidth : kNarrowWidth);
    pads_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    pads_->setStretch(0, wide ? 3 : 0);
    pads_->setStretch(1, wide ? 4 : 1);

    const int columns = wide ? 3 : 6;
    for (QWidget* cell : sciCells_) sciGrid_->removeWidget(cell);
    for (int i = 0; i < 6; ++i) {
        sciGrid_->setColumnStretch(i, i < columns ? 1 : 0);
        sciGrid_->setRowStretch(i, 1);
    }
    for (int i = 0; i < sciCells_.size(); ++i) {
        const bool last = i == sciCells_.size() - 1;
        // The angle switch takes the two cells left in the last row.
        sciGrid_->addWidget(sciCells_[i], i / columns, i % columns, 1, last ? 2 : 1,
                            last ? Qt::AlignVCenter : Qt::Alignment());
    }
    sciPad_->setVisible(wide || sciToggle_->isChecked());

    basicGrid_->removeWidget(sciToggle_);
    basicGrid_->removeWidget(equals_);
    sciToggle_->setVisible(!wide);
    if (wide) {
        basicGrid_->addWidget(equals_, 5, 0, 1, 4);
    } else {
        basicGrid_->addWidget(sciToggle_, 5, 0);
        basicGrid_->addWidget(equals_, 5, 1, 1, 3);
    }
}

void CalculatorTool::press(const QString& key)
{
    if (key == QLatin1String("C")) {
        expression_.clear();
        result_ = QStringLiteral("0");
    } else if (key == QStringLiteral("⌫")) {
        qsizetype size = expression_.isEmpty() ? 0 : 1;
        for (const QString& piece : pieces()) {
            if (expression_.endsWith(piece)) {
                size = piece.size();
                break;
            }
        }
        expression_.chop(size);
    } else if (key == QLatin1String("=")) {
        result_ = calculator_tool::evaluate(expression_, angleUnit());
    } else {
        const QList<ScientificKey>& keys = scientificKeys();
        const auto it = std::find_if(keys.begin(), keys.end(), [&key](const ScientificKey& k) { return k.label == key; });
        expression_ += it != keys.end() ? it->insert : key;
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
        case ')':
        case '^':
        case '!': return press(text);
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

bool CalculatorTool::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == resultLabel_ && e->type() == QEvent::Resize) fitResultHeight();
    return QWidget::eventFilter(watched, e);
}

// The scrolling page sizes itself by minimum heights, which know nothing of
// wrapping; the result's height for its width keeps a long result from
// squeezing the keys instead of making the page scroll.
void CalculatorTool::fitResultHeight()
{
    const int height = resultLabel_->heightForWidth(resultLabel_->width());
    if (height > 0 && height != resultLabel_->minimumHeight()) resultLabel_->setMinimumHeight(height);
}

void CalculatorTool::refresh()
{
    expressionLabel_->setText(shown(expression_));
    angleLabel_->setText(angleChoice_->currentText());
    resultLabel_->setText(shown(result_));
    resultLabel_->setProperty("textStyle", calculator_tool::isError(result_) ? QStringLiteral("error") : QString());
    resultLabel_->style()->unpolish(resultLabel_);
    resultLabel_->style()->polish(resultLabel_);
    // Long results (a big factorial or power) in a smaller size, fewer lines;
    // set after polishing, which puts back the font the label was made with.
    QFont rf = resultLabel_->font();
    rf.setPixelSize(result_.size() <= 16 ? 34 : result_.size() <= 40 ? 24 : 18);
    resultLabel_->setFont(rf);
    fitResultHeight();
}

TOVIK_TOOL(calculator_tool, CalculatorTool)
