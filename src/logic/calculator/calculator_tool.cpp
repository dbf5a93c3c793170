#include "logic/calculator/calculator_tool.h"
#include "logic/shared/number_format.h"
#include <charconv>
#include <cmath>

namespace calculator_tool {
namespace {

struct Failed {};

class TokenIterator {
public:
    explicit TokenIterator(const QStringList& tokens) : tokens_(tokens) {}
    // The current token; empty past the end.
    QString current() const { return index_ < tokens_.size() ? tokens_.at(index_) : QString(); }
    bool at(QLatin1Char op) const { return index_ < tokens_.size() && tokens_.at(index_) == QString(op); }
    void advance()
    {
        if (index_ < tokens_.size()) ++index_;
    }

    int depth = 0;

private:
    const QStringList& tokens_;
    qsizetype index_ = 0;
};

// A number token read completely: "1." and ".5" are numbers, "." and "1.2.3" are not.
double readNumber(const QString& token)
{
    const QByteArray bytes = token.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (bytes.isEmpty() || ec != std::errc() || ptr != last) throw Failed{};
    return value;
}

double parseExpr(TokenIterator& it);

struct DepthGuard {
    explicit DepthGuard(TokenIterator& it) : it_(it)
    {
        if (++it_.depth > kMaxDepth) throw Failed{};
    }
    ~DepthGuard() { --it_.depth; }
    TokenIterator& it_;
};

double parseFactor(TokenIterator& it)
{
    const DepthGuard guard(it);
    if (it.at(QLatin1Char('('))) {
        it.advance();
        const double value = parseExpr(it);
        if (it.at(QLatin1Char(')'))) it.advance();
        return value;
    }
    if (it.at(QLatin1Char('-'))) {
        it.advance();
        return -parseFactor(it);
    }
    const QString token = it.current();
    const double value = token.isEmpty() ? 0.0 : readNumber(token);
    it.advance();
    return value;
}

double parseTerm(TokenIterator& it)
{
    double value = parseFactor(it);
    for (;;) {
        if (it.at(QLatin1Char('*'))) {
            it.advance();
            value *= parseFactor(it);
        } else if (it.at(QLatin1Char('/'))) {
            it.advance();
            value /= parseFactor(it);
        } else {
            return value;
        }
    }
}

double parseExpr(TokenIterator& it)
{
    double value = parseTerm(it);
    for (;;) {
        if (it.at(QLatin1Char('+'))) {
            it.advance();
            value += parseTerm(it);
        } else if (it.at(QLatin1Char('-'))) {
            it.advance();
            value -= parseTerm(it);
        } else {
            return value;
        }
    }
}

}  // namespace

QString errorText() { return QStringLiteral("错误"); }

QStringList tokenize(const QString& text)
{
    QStringList tokens;
    QString number;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '+' || u == '-' || u == '*' || u == '/' || u == '(' || u == ')') {
            if (!number.isEmpty()) tokens << std::exchange(number, QString());
            tokens << QString(c);
        } else if ((u >= '0' && u <= '9') || u == '.') {
            number += c;
        }
    }
    if (!number.isEmpty()) tokens << number;
    return tokens;
}

std::optional<double> parse(const QString& text)
{
    const QStringList tokens = tokenize(text);
    TokenIterator it(tokens);
    try {
        return parseExpr(it);
    } catch (const Failed&) {
        return std::nullopt;
    }
}

QString evaluate(const QString& expression)
{
    if (expression.isEmpty()) return QStringLiteral("0");
    QString text = expression;
    text.replace(QChar(u'×'), QLatin1Char('*'));
    text.replace(QChar(u'÷'), QLatin1Char('/'));
    text.replace(QLatin1Char('%'), QLatin1String("/100"));
    const std::optional<double> value = parse(text);
    if (!value || !std::isfinite(*value)) return errorText();
    return formatTrimmedFixed(*value, 8);
}

}  // namespace calculator_tool
