#pragma once
// Random passwords from chosen character classes, and their strength score.
#include <QString>

namespace password_generator {

struct Classes {
    bool upper = true;
    bool lower = true;
    bool digits = true;
    bool symbols = true;
};

// The enabled classes joined in the order upper, lower, digits, symbols.
QString alphabet(const Classes& classes);

// `length` characters, each drawn uniformly and independently from `alphabet`
// with the secure generator. The alphabet must not be empty.
QString generate(int length, const QString& alphabet);

// 0.0 .. 1.0: points for the length (8, 12, 16, 24) and for each kind of
// character present, added in that order.
double strength(const QString& password);

enum class Rating { Weak, Fair, Medium, Strong, VeryStrong };
Rating rate(double score);
// "弱", "较弱", "中等", "强", "非常强".
QString ratingWord(Rating r);

}  // namespace password_generator
