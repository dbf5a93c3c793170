/*
 * Converts one colour between RGB channels and HSL components in doubles, formats each for
 * display, and parses the two text forms the picker accepts. hslFromRgb and rgbFromHsl never
 * round, so fractions survive a round trip; rounding happens in hex, rgbString and hslString
 * through roundHalfAway. parseColor hands the hex form to parseHexField and reads the rgb() form
 * itself.
 */
#include "logic/design/color_picker.h"
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace color_picker {

// std::round already rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway(double v) { return int(std::round(v)); }

Hsl hslFromRgb(const Rgb& rgb)
{
    const double r = rgb.r / 255, g = rgb.g / 255, b = rgb.b / 255;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double l = (max + min) / 2;
    double h = 0, s = 0;
    if (max != min) {
        const double d = max - min;
        // Example rgb(255, 87, 34): max 1, min 0.133, l 0.567 > 0.5, so s = 0.867 / 0.867 = 1, and
        // the red branch gives h = (0.208 / 0.867) * 60 ≈ 14.4.
        s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
        // Red wins ties because it is tested first; adding 6 when g < b keeps the hue in 0..360
        // instead of going negative.
        if (max == r) h = ((g - b) / d + (g < b ? 6 : 0)) * 60;
        else if (max == g) h = ((b - r) / d + 2) * 60;
        else h = ((r - g) / d + 4) * 60;
    }
    return {h, s * 100, l * 100};
}

namespace {
double hueToChannel(double p, double q, double t)
{
    // Callers pass h and h ± 1/3 with h in 0..1, so t lies in -1/3..4/3 and one wrap brings it
    // into 0..1.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}
double clampChannel(double v) { return std::clamp(v * 255, 0.0, 255.0); }
}  // namespace

Rgb rgbFromHsl(const Hsl& hsl)
{
    const double h = hsl.h / 360, s = hsl.s / 100, l = hsl.l / 100;
    if (s == 0) return {clampChannel(l), clampChannel(l), clampChannel(l)};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return {clampChannel(hueToChannel(p, q, h + 1.0 / 3)), clampChannel(hueToChannel(p, q, h)),
            clampChannel(hueToChannel(p, q, h - 1.0 / 3))};
}

QString hex(const Rgb& rgb)
{
    // Clamping after rounding keeps out-of-range channels to two digits; base 16 writes
    // lower-case, so 255 gives "ff" and 5 gives "05".
    auto two = [](double v) { return QStringLiteral("%1").arg(std::clamp(roundHalfAway(v), 0, 255), 2, 16, QLatin1Char('0')); };
    return two(rgb.r) + two(rgb.g) + two(rgb.b);
}

QString rgbString(const Rgb& rgb)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(roundHalfAway(rgb.r)).arg(roundHalfAway(rgb.g)).arg(roundHalfAway(rgb.b));
}

QString hslString(const Hsl& hsl)
{
    return QStringLiteral("hsl(%1, %2%, %3%)").arg(roundHalfAway(hsl.h)).arg(roundHalfAway(hsl.s)).arg(roundHalfAway(hsl.l));
}

std::optional<Rgb> parseHexField(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    digits = digits.trimmed();
    // "#" is removed wherever it stands, so "ff#5722" is accepted too.
    if (digits.size() != 6) return std::nullopt;
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!hexDigits.match(digits).hasMatch()) return std::nullopt;
    const uint value = digits.toUInt(nullptr, 16);
    return Rgb{double((value >> 16) & 0xff), double((value >> 8) & 0xff), double(value & 0xff)};
}

std::optional<Rgb> parseColor(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression hexForm(QStringLiteral("^#?[0-9A-Fa-f]{6}$"));
    if (hexForm.match(t).hasMatch()) return parseHexField(t);
    static const QRegularExpression rgbForm(
        QStringLiteral("^rgb\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = rgbForm.match(t);
    if (!m.hasMatch()) return std::nullopt;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        // \d alone would also take other scripts' digits; only ASCII is a channel here.
        const QString digits = m.captured(i + 1);
        for (const QChar ch : digits)
            if (ch.unicode() < '0' || ch.unicode() > '9') return std::nullopt;
        c[i] = digits.toInt();
        // At most three digits, so toInt cannot overflow; 256 to 999 are rejected here.
        if (c[i] > 255) return std::nullopt;
    }
    return Rgb{double(c[0]), double(c[1]), double(c[2])};
}

}  // namespace color_picker
