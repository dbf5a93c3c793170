/*
 * Evaluates calculator expressions: tokenize splits the text into number, name and symbol tokens,
 * and a recursive-descent parser (parseSum, parseTerm, parseSigned, parsePower, parsePostfix,
 * parsePrimary) computes the value while walking a TokenIterator, which also carries the angle
 * unit and the current nesting depth. Errors travel as thrown Failed values and are caught only in
 * compute, which turns them and any non-finite result into an Outcome with a message. calculate
 * first maps the keypad symbols ×, ÷ and % onto the grammar, evaluate formats the value or returns
 * the message, and parse gives the number or nothing.
 */
#include "logic/calculator/calculator_tool.h"
#include "logic/shared/number_format.h"
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace calculator_tool {
namespace {

// A failure while parsing; an empty message means errorText().
struct Failed {
    QString message;
};

const QString kSquare = QStringLiteral("²");
const QString kReciprocal = QStringLiteral("⁻¹");
const QString kRoot = QStringLiteral("√");
const QString kPi = QStringLiteral("π");

// The same conversion factors as python's math.radians and math.degrees, so
// results in degrees agree with it to the last bit where no exact value applies.
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Holds a reference to the token list, so the list must outlive the iterator, as the local list in
// compute does.
class TokenIterator {
public:
    TokenIterator(const QStringList& tokens, AngleUnit unit) : unit(unit), tokens_(tokens) {}
    // The current token; empty past the end.
    const QString& current() const { return index_ < tokens_.size() ? tokens_.at(index_) : empty_; }
    // The token before the current one; empty at the start.
    const QString& previous() const { return index_ > 0 ? tokens_.at(index_ - 1) : empty_; }
    // Compares whole tokens, so "(" matches only a token that is exactly "(".
    bool at(QLatin1Char op) const { return index_ < tokens_.size() && tokens_.at(index_) == QString(op); }
    bool at(const QString& token) const { return index_ < tokens_.size() && tokens_.at(index_) == token; }
    void advance()
    {
        if (index_ < tokens_.size()) ++index_;
    }

    const AngleUnit unit;
    // The number of DepthGuard objects currently alive.
    int depth = 0;

private:
    const QStringList& tokens_;
    const QString empty_;
    qsizetype index_ = 0;
};

// A number token read completely: "1." and ".5" are numbers, "." and "1.2.3" are not.
double readNumber(const QString& token)
{
    // Number tokens hold only ASCII digits and dots, so the Latin-1 conversion loses nothing.
    const QByteArray bytes = token.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    double value = 0;
    // The fixed format accepts no exponent; "1.2.3" stops early, so ptr != last rejects it.
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (bytes.isEmpty() || ec != std::errc() || ptr != last) throw Failed{};
    return value;
}

bool isNumberToken(const QString& token)
{
    // Only the first character is checked; readNumber checks the rest.
    const QChar c = token.isEmpty() ? QChar() : token.front();
    return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isNameToken(const QString& token)
{
    const QChar c = token.isEmpty() ? QChar() : token.front();
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isConstant(const QString& token)
{
    return token == kPi || token == QLatin1String("pi") || token == QLatin1String("e");
}

bool isPostfix(const QString& token)
{
    return token == kSquare || token == QLatin1String("!") || token == kReciprocal;
}

// A token that begins an operand the plain keypad cannot type, so writing it
// right after another operand means multiplication.
bool startsScientificOperand(const QString& token)
{
    return token == kRoot || isNameToken(token) || token == kPi;
}

// sin, cos or tan of an angle in degrees. Whole multiples of 90° are exact, so
// sin(180) is 0 and tan(90) is refused instead of a huge number from the
// rounded π; other angles are reduced to one turn first.
double trigDegrees(const QString& name, double degrees)
{
    // fmod keeps the sign: −90 stays −90, which gives quarter ((−1 % 4) + 4) % 4 = 3 and sin −1;
    // 450 reduces to 90, which gives quarter 1.
    const double turn = std::fmod(degrees, 360.0);
    if (std::isfinite(turn) && std::fmod(turn, 90.0) == 0.0) {
        const int quarter = (static_cast<int>(turn / 90.0) % 4 + 4) % 4;
        static constexpr std::array<double, 4> sines{0, 1, 0, -1};
        if (name == QLatin1String("sin")) return sines[quarter];
        if (name == QLatin1String("cos")) return sines[(quarter + 1) % 4];
        // Odd quarters (90°, 270°) throw for tan; even quarters return exactly 0.
        if (quarter % 2 == 1) throw Failed{QStringLiteral("错误：tan 在 90° 的奇数倍处无定义")};
        return 0.0;
    }
    const double radians = turn * kDegToRad;
    if (name == QLatin1String("sin")) return std::sin(radians);
    if (name == QLatin1String("cos")) return std::cos(radians);
    return std::tan(radians);
}

bool isFunction(const QString& name)
{
    static const QStringList names{QStringLiteral("sin"),  QStringLiteral("cos"),  QStringLiteral("tan"),
                                   QStringLiteral("asin"), QStringLiteral("acos"), QStringLiteral("atan"),
                                   QStringLiteral("sqrt"), QStringLiteral("log"),  QStringLiteral("ln"),
                                   QStringLiteral("exp"),  kRoot};
    return names.contains(name);
}

// Applies a function (isFunction) to its argument; throws for an argument
// outside the function's domain.
double applyFunction(const QString& name, double x, AngleUnit unit)
{
    const bool degrees = unit == AngleUnit::Degrees;
    if (name == QLatin1String("sin") || name == QLatin1String("cos") || name == QLatin1String("tan")) {
        if (degrees) return trigDegrees(name, x);
        if (name == QLatin1String("sin")) return std::sin(x);
        if (name == QLatin1String("cos")) return std::cos(x);
        return std::tan(x);
    }
    if (name == QLatin1String("asin") || name == QLatin1String("acos")) {
        // Written as a negated range test so NaN is rejected as well.
        if (!(x >= -1.0 && x <= 1.0)) throw Failed{QStringLiteral("错误：%1 的参数必须在 -1 到 1 之间").arg(name)};
        const double r = name == QLatin1String("asin") ? std::asin(x) : std::acos(x);
        return degrees ? r * kRadToDeg : r;
    }
    if (name == QLatin1String("atan")) return degrees ? std::atan(x) * kRadToDeg : std::atan(x);
    if (name == kRoot || name == QLatin1String("sqrt")) {
        if (x < 0) throw Failed{QStringLiteral("错误：负数不能开平方根")};
        return std::sqrt(x);
    }
    if (name == QLatin1String("log") || name == QLatin1String("ln")) {
        if (!(x > 0)) throw Failed{QStringLiteral("错误：%1 的参数必须大于 0").arg(name)};
        return name == QLatin1String("log") ? std::log10(x) : std::log(x);
    }
    // Only exp reaches here, because parsePrimary rejects names that are not in isFunction.
    return std::exp(x);
}

double factorial(double n)
{
    // 170 is the largest n whose factorial fits in a double; NaN fails the range test and
    // fractions fail the trunc test.
    if (!(n >= 0 && n <= 170) || n != std::trunc(n)) throw Failed{QStringLiteral("错误：阶乘只适用于 0 到 170 的整数")};
    // The wider type keeps the product exact as far as 25! (and nearly so
    // beyond), so the one rounding to double gives the nearest double.
    long double value = 1;
    for (int k = 2; k <= static_cast<int>(n); ++k) value *= k;
    return static_cast<double>(value);
}

double parseSum(TokenIterator& it);
double parseSigned(TokenIterator& it);

struct DepthGuard {
    explicit DepthGuard(TokenIterator& it) : it_(it)
    {
        // Past kMaxDepth a Failed with no message is thrown, so the user sees errorText(); the
        // destructor also runs during unwinding, so depth stays balanced.
        if (++it_.depth > kMaxDepth) throw Failed{};
    }
    ~DepthGuard() { --it_.depth; }
    TokenIterator& it_;
};

// "(" sum ")" with the closing parenthesis optional; the current token is "(".
double parseGroup(TokenIterator& it)
{
    // A missing ")" is accepted: "(1+2" gives 3.
    it.advance();
    const double value = parseSum(it);
    if (it.at(QLatin1Char(')'))) it.advance();
    return value;
}

// The operand and whether it is the bare constant e (so that "e^x" means exp(x)).
struct Primary {
    double value;
    bool bareE = false;
};

Primary parsePrimary(TokenIterator& it)
{
    // A parenthesised value is never a bare e, so "(e)^2" is raised with pow.
    if (it.at(QLatin1Char('('))) return {parseGroup(it)};
    const QString token = it.current();
    if (token == kPi || token == QLatin1String("pi")) {
        it.advance();
        return {std::numbers::pi};
    }
    if (token == QLatin1String("e")) {
        it.advance();
        return {std::numbers::e, true};
    }
    if (token == kRoot || isNameToken(token)) {
        it.advance();
        if (!isFunction(token)) throw Failed{QStringLiteral("错误：未知的名称 %1").arg(token)};
        // The argument is a group or a signed operand with its powers and postfixes, so "√9²"
        // takes the root of 81 and gives 9, while "√4*2" gives 2 × 2.
        const double argument = it.at(QLatin1Char('(')) ? parseGroup(it) : parseSigned(it);
        return {applyFunction(token, argument, it.unit)};
    }
    // Past the end the token is empty and counts as 0, so a trailing "5+" evaluates to 5; any
    // other non-number token, such as "*", makes readNumber throw.
    const double value = token.isEmpty() ? 0.0 : readNumber(token);
    it.advance();
    return {value};
}

Primary parsePostfix(TokenIterator& it)
{
    Primary p = parsePrimary(it);
    // Postfixes chain left to right: "3²!" is 9! = 362880; the reciprocal of 0 gives infinity,
    // which compute later reports as an error.
    while (isPostfix(it.current())) {
        const QString op = it.current();
        it.advance();
        p.bareE = false;
        if (op == kSquare) p.value *= p.value;
        else if (op == QLatin1String("!")) p.value = factorial(p.value);
        else p.value = 1.0 / p.value;
    }
    return p;
}

double parsePower(TokenIterator& it)
{
    const Primary base = parsePostfix(it);
    if (!it.at(QLatin1Char('^'))) return base.value;
    it.advance();
    // The exponent goes through parseSigned, so powers group to the right and may be negative:
    // "2^3^2" is 512 and "2^-1" is 0.5; a leading minus wraps the power, so "-2^2" is −4.
    const double exponent = parseSigned(it);
    // "e^2" becomes exp(2), not pow with the rounded constant e.
    if (base.bareE) return std::exp(exponent);
    // An infinite exponent is passed on to pow even with a negative base.
    if (base.value < 0 && std::isfinite(exponent) && exponent != std::trunc(exponent))
        throw Failed{QStringLiteral("错误：负数的非整数次幂无定义")};
    return std::pow(base.value, exponent);
}

double parseSigned(TokenIterator& it)
{
    const DepthGuard guard(it);
    if (it.at(QLatin1Char('-'))) {
        it.advance();
        // Each minus recurses and counts towards the depth limit; "--3" gives 3.
        return -parseSigned(it);
    }
    return parsePower(it);
}

// Juxtaposition that multiplies: see the grammar in the header.
bool multipliesImplicitly(const TokenIterator& it)
{
    const QString& next = it.current();
    if (startsScientificOperand(next)) return true;
    const QString& before = it.previous();
    // A constant or postfix followed by a number or "(" multiplies, so "π2" is 2π and "3!(2)" is
    // 12; a plain number followed by "(" does not.
    return (isConstant(before) || isPostfix(before)) && (isNumberToken(next) || next == QLatin1String("("));
}

double parseTerm(TokenIterator& it)
{
    double value = parseSigned(it);
    for (;;) {
        if (it.at(QLatin1Char('*'))) {
            it.advance();
            value *= parseSigned(it);
        } else if (it.at(QLatin1Char('/'))) {
            it.advance();
            value /= parseSigned(it);
        } else if (multipliesImplicitly(it)) {
            // No operator token is consumed; the next operand is read straight away.
            value *= parseSigned(it);
        } else {
            return value;
        }
    }
}

double parseSum(TokenIterator& it)
{
    double value = parseTerm(it);
    for (;;) {
        if (it.at(QLatin1Char('+'))) {
            it.advance();
            // Left-associative: "10-2-3" gives 5.
            value += parseTerm(it);
        } else if (it.at(QLatin1Char('-'))) {
            it.advance();
            value -= parseTerm(it);
        } else {
            return value;
        }
    }
}

bool isAsciiLetter(char16_t u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); }

}  // namespace

// Every message thrown in this file begins with this text, so isError recognises all of them.
QString errorText() { return QStringLiteral("错误"); }

bool isError(const QString& result) { return result.startsWith(errorText()); }

// A letter ends a number and a non-letter ends a name, so "2sin30" gives "2", "sin", "30";
// characters outside the known set, spaces included, are dropped.
QStringList tokenize(const QString& text)
{
    QStringList tokens;
    QString number;
    QString name;
    auto flush = [&tokens](QString& buffer) {
        if (!buffer.isEmpty()) tokens << std::exchange(buffer, QString());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (isAsciiLetter(u)) {
            flush(number);
            name += c;
            continue;
        }
        flush(name);
        if ((u >= '0' && u <= '9') || u == '.') {
            number += c;
            continue;
        }
        flush(number);
        if (u == '+' || u == '-' || u == '*' || u == '/' || u == '^' || u == '(' || u == ')' || u == '!'
            || u == u'√' || u == u'²' || u == u'π') {
            tokens << QString(c);
        } else if (u == u'⁻' && i + 1 < text.size() && text.at(i + 1) == QChar(u'¹')) {
            tokens << kReciprocal;
            ++i;
        }
    }
    flush(number);
    flush(name);
    return tokens;
}

namespace {
Outcome compute(const QString& text, AngleUnit unit)
{
    const QStringList tokens = tokenize(text);
    TokenIterator it(tokens, unit);
    try {
        const double value = parseSum(it);
        // Results such as 1/0 or an overflowing power are not finite and report the generic error.
        if (!std::isfinite(value)) return {0, errorText()};
        return {value, {}};
    } catch (const Failed& failed) {
        return {0, failed.message.isEmpty() ? errorText() : failed.message};
    }
}
}  // namespace

// Skips calculate's replacements, so only the tokenizer's own symbols are read.
std::optional<double> parse(const QString& text, AngleUnit unit)
{
    const Outcome outcome = compute(text, unit);
    if (!outcome.ok()) return std::nullopt;
    return outcome.value;
}

Outcome calculate(const QString& expression, AngleUnit unit)
{
    QString text = expression;
    text.replace(QChar(u'×'), QLatin1Char('*'));
    text.replace(QChar(u'÷'), QLatin1Char('/'));
    // Percent becomes a division, so "200+10%" is read as 200 + 10/100 = 200.1.
    text.replace(QLatin1Char('%'), QLatin1String("/100"));
    return compute(text, unit);
}

QString evaluate(const QString& expression, AngleUnit unit)
{
    // An empty expression shows "0" without being parsed.
    if (expression.isEmpty()) return QStringLiteral("0");
    const Outcome outcome = calculate(expression, unit);
    if (!outcome.ok()) return outcome.error;
    return formatTrimmedFixed(outcome.value, 8);
}

}  // namespace calculator_tool
