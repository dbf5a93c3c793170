#pragma once
// The calculator's arithmetic: a tokenizer, a recursive-descent parser over
// doubles and the result formatting. Deliberately lenient the way the keypad
// needs it: characters other than digits, ".", letters, operators and
// parentheses are ignored, a missing operand counts as 0, a missing ")" is
// tolerated and tokens left after a complete expression are ignored.
//
// Grammar, loosest first:
//   sum      term (("+" | "-") term)*
//   term     signed (("*" | "/") signed | signed after juxtaposition)*
//   signed   "-" signed | power                     -2² is -(2²)
//   power    postfix ("^" signed)?                  right-associative: 2^3^2 = 2^9
//   postfix  primary ("²" | "!" | "⁻¹")*
//   primary  number | "π" | "pi" | "e" | "(" sum ")"?
//            | function "(" sum ")"?                sin(30)² is (sin 30)²
//            | function signed                      √16, sin30, √2² = √(2²)
// Functions: sin cos tan asin acos atan (degrees or radians), √ and sqrt, log
// (base 10), ln, exp. "e^x" is computed as exp(x). Juxtaposition multiplies
// only where the plain keypad cannot produce it: before a function, √, π or e
// ("2π", "2sin(30)") and after π, e or a postfix operator ("π2", "3!2"), so
// "(2)3" still reads as 2 with "3" left over.
#include <QString>
#include <QStringList>
#include <optional>

namespace calculator_tool {

enum class AngleUnit { Degrees, Radians };

// The result text of failures that have no more specific reason (a malformed
// number, an operator where a number belongs, division by zero, overflow).
QString errorText();
// True for every failure text: errorText() and the domain errors, which all
// start with it ("错误：负数不能开平方根").
bool isError(const QString& result);

// Operators "+", "-", "*", "/", "^", "(", ")", "√", "²", "!", "⁻¹" and "π"
// become one token each; runs of digits and "." become number tokens, runs of
// ASCII letters name tokens ("sin", "pi", "e"; unknown names fail when
// parsed); everything else is dropped.
QStringList tokenize(const QString& text);

// Nesting limit of parentheses, signs, exponents and function arguments together.
inline constexpr int kMaxDepth = 1000;

// The value of text whose operators are already ASCII ("*", "/"), or nothing when a
// number token is not a number ("1.2.3", "."), an operator stands where a
// number belongs, the nesting is deeper than kMaxDepth, an argument lies
// outside its function's domain, a name is unknown or the value is infinite
// or not a number.
std::optional<double> parse(const QString& text, AngleUnit unit = AngleUnit::Degrees);

// An expression as the keypad builds it, or the failure text to show.
struct Outcome {
    double value = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
// "×" → "*", "÷" → "/", "%" → "/100" (so "10%5" is 10 / 1005), then parse.
// The error is errorText() for malformed input, division by zero and overflow,
// and a specific "错误：…" text for a domain error (asin(2), ln(0), √-1,
// tan(90°), 2.5!, (-8)^(1/3)) or an unknown name.
Outcome calculate(const QString& expression, AngleUnit unit = AngleUnit::Degrees);

// calculate() formatted with 8 decimals and trailing zeros removed (no point
// for whole numbers); "0" for an empty expression; the error text on failure.
QString evaluate(const QString& expression, AngleUnit unit = AngleUnit::Degrees);

}  // namespace calculator_tool
