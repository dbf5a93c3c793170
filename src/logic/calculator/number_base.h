#pragma once
// Whole numbers between bases 2, 8, 10 and 16 for the number base converter and
// `tovik base`. Values are signed 64-bit; negative values print as "-" and the
// digits of their magnitude, so the smallest value prints too.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace number_base {

// "二进制", "八进制", "十进制", "十六进制"; another base as "<n> 进制".
QString baseLabel(int base);
// "无效的 十六进制 数值" and the like.
QString errorText(int base);
bool isSupportedBase(int base);

// An optional sign and at least one digit of `base` (a–f in either case for 16),
// nothing else: no prefix, no blanks, no full-width digits. Fails beyond the
// 64-bit range.
std::optional<qint64> parse(const QString& text, int base);

// Digits in `base` (upper-case letters), "-" before a negative magnitude.
QString format(qint64 value, int base);

struct Conversion {
    QString binary, octal, decimal, hexadecimal;  // all empty for empty or invalid input
    bool error = false;
};

// The typed text (blanks around it ignored) read in `base` and shown in all four.
Conversion convert(const QString& input, int base);

}  // namespace number_base
