/*
 * Reads and writes signed 64-bit whole numbers in bases 2, 8, 10 and 16. parse() builds an
 * unsigned magnitude and checks for overflow before each digit. format() prints a sign and then
 * that magnitude. convert() chains the two to show one typed value in all four bases.
 */
#include "logic/calculator/number_base.h"
#include <limits>

namespace number_base {

QString baseLabel(int base)
{
    switch (base) {
    case 2: return QStringLiteral("二进制");
    case 8: return QStringLiteral("八进制");
    case 10: return QStringLiteral("十进制");
    case 16: return QStringLiteral("十六进制");
    default: return QString::number(base) + QStringLiteral(" 进制");
    }
}

QString errorText(int base) { return QStringLiteral("无效的 ") + baseLabel(base) + QStringLiteral(" 数值"); }

bool isSupportedBase(int base) { return base == 2 || base == 8 || base == 10 || base == 16; }

std::optional<qint64> parse(const QString& text, int base)
{
    if (!isSupportedBase(base)) return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-'))) {
        negative = text.at(0) == QLatin1Char('-');
        i = 1;
    }
    if (i >= text.size()) return std::nullopt;
    // A minus sign allows one more than qint64's maximum, so the digits of -2^63 still fit.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        int d = -1;
        if (u >= '0' && u <= '9') d = u - '0';
        else if (u >= 'a' && u <= 'z') d = u - 'a' + 10;
        else if (u >= 'A' && u <= 'Z') d = u - 'A' + 10;
        // Letters count from 10 in either case, so "g" fails in base 16 and "2" fails in base 2.
        if (d < 0 || d >= base) return std::nullopt;
        // Rejects the digit when magnitude * base + d would exceed limit; the test uses division
        // so the check itself cannot wrap around.
        if (magnitude > (limit - quint64(d)) / quint64(base)) return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(d);
    }
    if (!negative) return qint64(magnitude);
    // -2^63 has no positive counterpart: build it without negating.
    return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
}

QString format(qint64 value, int base)
{
    // Negating in unsigned arithmetic also gives the magnitude of the smallest qint64, where
    // -value would overflow.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude, base).toUpper();
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

Conversion convert(const QString& input, int base)
{
    const QString text = input.trimmed();
    if (text.isEmpty()) return {};
    const std::optional<qint64> value = parse(text, base);
    // Empty input returns with error false, but unreadable input sets the flag; the four texts
    // stay empty in both cases.
    if (!value) return {{}, {}, {}, {}, true};
    return {format(*value, 2), format(*value, 8), format(*value, 10), format(*value, 16), false};
}

}  // namespace number_base
