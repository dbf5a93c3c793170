#pragma once
// Random integers in a range, strings from character classes and colours, for
// the random generator.
#include <QString>
#include <functional>
#include <optional>

namespace random_generator {

// A source of uniformly random 64-bit words (tests pass a seeded engine).
using Bits64 = std::function<quint64()>;
// The operating system's secure generator.
quint64 secureBits64();

// Uniform in [0, n) by rejection, so no value is favoured; n >= 1.
quint64 uniformBelow(quint64 n, const Bits64& bits);

// Uniform integer in [low, high], both included; low < high. Any span up to
// the whole 64-bit range (the arithmetic is unsigned, nothing overflows).
// Spans that fit 32 bits use secureUniform, wider ones 64-bit secure words.
qint64 uniformInt(qint64 low, qint64 high);
qint64 uniformInt(qint64 low, qint64 high, const Bits64& bits);

// An editor's decimal integer: nothing when it does not parse as a 64-bit value.
std::optional<qint64> parseInteger(const QString& text);
// "最小值必须小于最大值"
QString rangeError();

// Character classes, joined in the order upper, lower, digits, symbols; with
// none chosen the lower-case letters alone.
struct Classes {
    bool upper = true;
    bool lower = true;
    bool digits = true;
    bool symbols = false;
};
QString alphabet(const Classes& classes);
inline constexpr int kMaxStringLength = 1024;
// `length` characters drawn uniformly from the alphabet (secure generator).
QString randomString(int length, const Classes& classes);

struct Rgb {
    int r = 0, g = 0, b = 0;
    QString hex() const;  // "#2196F3"
    QString rgb() const;  // "RGB(33, 150, 243)"
};
Rgb randomColor();

}  // namespace random_generator
