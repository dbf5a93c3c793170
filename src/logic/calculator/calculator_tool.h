#pragma once
// The keypad calculator's arithmetic: a tokenizer, a recursive-descent parser
// over doubles with three grammar levels (sum, product, factor) and the result
// formatting. Deliberately lenient the way the keypad needs it: characters other
// than digits, ".", operators and parentheses are ignored, a missing operand
// counts as 0, a missing ")" is tolerated and tokens left after a complete
// expression are ignored.
#include <QString>
#include <QStringList>
#include <optional>

namespace calculator_tool {

// The result text for every failure.
QString errorText();

// Operators "+", "-", "*", "/", "(", ")" become one token each; runs of digits
// and "." become number tokens; everything else is dropped.
QStringList tokenize(const QString& text);

// The value of the whole expression, or nothing when a number token is not a
// number ("1.2.3", "."), an operator stands where a number belongs, or the
// nesting is deeper than kMaxDepth.
std::optional<double> parse(const QString& text);

// Nesting limit of parentheses and unary minus together.
inline constexpr int kMaxDepth = 1000;

// "×" → "*", "÷" → "/", "%" → "/100" (so "10%5" is 10 / 1005), then parse and
// format with 8 decimals; "0" for an empty expression; errorText() when parsing
// fails or the value is infinite or not a number.
QString evaluate(const QString& expression);

}  // namespace calculator_tool
