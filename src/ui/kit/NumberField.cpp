/*
 * Validates a line edit's text as one number, tracks the parsed value and shows an error state.
 * Every text change, Return and focus loss runs revalidate. It asks evaluate for a verdict and
 * message, decides whether to show the error now or wait until editing finishes, and emits
 * valueChanged when the optional value moves. The range and decimals setters rerun it while
 * keeping an already shown error. showError toggles the glyph, the right margin, the tooltip and
 * the style property together.
 */
#include "ui/kit/NumberField.h"
#include "ui/kit/Glyph.h"
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
constexpr int kGlyph = 18;

// Full-width forms (U+FF01..U+FF5E) as typed by a Chinese input method become
// their ASCII twins, and the ideographic full stop a decimal point.
QString normalized(const QString& text)
{
    QString out = text.trimmed();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // U+FF01..U+FF5E lie 0xFEE0 above ASCII 0x21..0x7E: full-width one (U+FF11) becomes '1'
        // (0x31).
        if (u >= 0xFF01 && u <= 0xFF5E) c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3002) c = QLatin1Char('.');
        else if (u == 0x2212) c = QLatin1Char('-');  // minus sign
    }
    return out;
}
}  // namespace

NumberField::NumberField(QWidget* parent) : QLineEdit(parent), glyph_(new GlyphLabel(QStringLiteral("error"), kGlyph, Tone::error, this))
{
    glyph_->hide();
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::textChanged, this, [this] { revalidate(false); });
    connect(this, &QLineEdit::returnPressed, this, [this] { revalidate(true); });
}

QString NumberField::numberText() const { return normalized(text()); }

void NumberField::setRange(double minimum, double maximum)
{
    // Bounds given in either order are sorted: setRange(10, 0) keeps 0..10.
    min_ = std::min(minimum, maximum);
    max_ = std::max(minimum, maximum);
    revalidate(shown_);
}

void NumberField::setMinimum(double minimum)
{
    min_ = minimum;
    // Moving one bound past the other drags the other along, so min_ never exceeds max_.
    if (max_ && *max_ < minimum) max_ = minimum;
    revalidate(shown_);
}

void NumberField::setMaximum(double maximum)
{
    max_ = maximum;
    if (min_ && *min_ > maximum) min_ = maximum;
    revalidate(shown_);
}

void NumberField::clearRange()
{
    min_.reset();
    max_.reset();
    revalidate(shown_);
}

void NumberField::setDecimals(int decimals)
{
    // Any value below -1 is stored as -1, meaning unlimited decimals.
    decimals_ = std::max(-1, decimals);
    revalidate(shown_);
}

QString NumberField::formatNumber(double v) const
{
    // Uses the C locale so evaluate can read the text back: 2.5 with 2 decimals gives "2.50", and
    // unlimited decimals use up to 15 significant digits.
    if (decimals_ >= 0) return QLocale::c().toString(v, 'f', decimals_);
    return QLocale::c().toString(v, 'g', 15);
}

void NumberField::setValue(double value)
{
    // NaN and infinities are ignored. Other values are clamped, and setText then revalidates
    // through textChanged.
    if (!std::isfinite(value)) return;
    if (min_) value = std::max(value, *min_);
    if (max_) value = std::min(value, *max_);
    setText(formatNumber(value));
}

NumberField::Check NumberField::evaluate(const QString& raw, double* number, QString* message) const
{
    // The full pattern accepts "12", "1.", ".5" and "3e-2". Group 2 holds the digits after a point
    // that follows digits, group 3 the digits after a leading point, and group 4 the exponent.
    static const QRegularExpression full(QStringLiteral("^[+-]?(\\d+\\.?(\\d*)|\\.(\\d+))([eE][+-]?\\d+)?$"));
    // Matches prefixes that may still become a number: "-", ".", "+.", "1e", "2.5e-".
    static const QRegularExpression start(QStringLiteral("^[+-]?\\.?$|^[+-]?(\\d+\\.?\\d*|\\.\\d+)[eE][+-]?$"));
    const QString text = normalized(raw);
    message->clear();
    if (text.isEmpty()) return Check::Empty;
    const QRegularExpressionMatch m = full.match(text);
    const bool exponentAllowed = decimals_ < 0;
    if (!m.hasMatch()) {
        // An unfinished exponent counts as unfinished only when exponents are allowed; with
        // limited decimals, "1e" is invalid at once.
        if (start.match(text).hasMatch() && (exponentAllowed || !text.contains(QLatin1Char('e'), Qt::CaseInsensitive))) {
            *message = QStringLiteral("请输入数字");
            return Check::Unfinished;
        }
        *message = QStringLiteral("请输入数字");
        return Check::Invalid;
    }
    if (!m.captured(4).isEmpty() && !exponentAllowed) {
        *message = decimals_ == 0 ? QStringLiteral("请输入整数") : QStringLiteral("请输入数字");
        return Check::Invalid;
    }
    // Counts fraction digits from whichever form matched: "3.25" gives 2, ".5" gives 1 and "1."
    // gives 0.
    const qsizetype fraction = std::max(m.capturedLength(2), m.capturedLength(3));
    if (decimals_ >= 0 && fraction > decimals_) {
        *message = decimals_ == 0 ? QStringLiteral("请输入整数") : QStringLiteral("最多 %1 位小数").arg(decimals_);
        return Check::Invalid;
    }
    // from_chars reads the C format whatever the process locale says.
    const QByteArray ascii = text.toLatin1();
    // from_chars does not take a leading '+', so it is skipped.
    const char* first = ascii.constData() + (ascii.startsWith('+') ? 1 : 0);
    const char* last = ascii.constData() + ascii.size();
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    // Also rejects overflow such as "1e999", which from_chars reports as out of range.
    if (ec != std::errc() || end != last || !std::isfinite(v)) {
        *message = QStringLiteral("数字超出范围");
        return Check::Invalid;
    }
    *number = v;
    // number is already written for an out-of-range value, but revalidate uses it only on Ok.
    if ((min_ && v < *min_) || (max_ && v > *max_)) {
        if (min_ && max_)
            *message = QStringLiteral("请输入 %1 到 %2 之间的数").arg(formatNumber(*min_), formatNumber(*max_));
        else if (min_)
            *message = QStringLiteral("请输入不小于 %1 的数").arg(formatNumber(*min_));
        else
            *message = QStringLiteral("请输入不大于 %1 的数").arg(formatNumber(*max_));
        return Check::OutOfRange;
    }
    return Check::Ok;
}

void NumberField::revalidate(bool finishing)
{
    double number = 0;
    QString message;
    const Check check = evaluate(text(), &number, &message);
    const std::optional<double> next = check == Check::Ok ? std::optional<double>(number) : std::nullopt;
    error_ = message;
    // Ok and Empty clear the error and Invalid shows it at once. Unfinished and OutOfRange wait
    // for finishing but stay shown once shown, so a keystroke does not hide a visible error.
    if (check == Check::Ok || check == Check::Empty)
        showError(false);
    else if (check == Check::Invalid || finishing || shown_)
        showError(true);
    // Emits only on a real change: two empty optionals, or the same number, compare equal.
    if (next != value_) {
        value_ = next;
        emit valueChanged(value_);
    }
}

void NumberField::showError(bool on)
{
    // The tooltip and accessible text update even when visibility stays the same, so the message
    // follows the text.
    setToolTip(on ? error_ : QString());
    setAccessibleDescription(on ? error_ : QString());
    if (on == shown_) return;
    shown_ = on;
    glyph_->setVisible(on);
    // The right margin reserves the glyph width plus 6 px so text does not run under the glyph.
    setTextMargins(0, 0, on ? kGlyph + 6 : 0, 0);
    placeGlyph();
    setProperty("error", on);
    // Unpolish and polish make the style sheet re-read the error property.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

// 12 px from the right edge and centred vertically, matching the margin set in showError.
void NumberField::placeGlyph() { glyph_->move(width() - kGlyph - 12, (height() - kGlyph) / 2); }

void NumberField::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    placeGlyph();
}

void NumberField::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Leaving the field counts as finishing, so unfinished or out-of-range text now shows its
    // error.
    revalidate(true);
}

void NumberField::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && e->modifiers() == Qt::NoModifier && !isReadOnly()) {
        const QString current = text().trimmed();
        // With a valid value, Up or Down steps by step_ (Up on 5 with step 1 gives 6, clamped). An
        // empty field gets the minimum or 0 without a step. Invalid text is left alone, but the
        // key is still accepted.
        if (value_ || current.isEmpty()) {
            const double base = value_ ? *value_ : (min_ ? *min_ : 0.0);
            const double sign = e->key() == Qt::Key_Up ? 1.0 : -1.0;
            setValue(value_ ? base + sign * step_ : base);
            selectAll();
        }
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}
