#include "logic/dev/js_lexer.h"

namespace js_lexer {

bool isLineTerminator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

namespace {
bool isSpace(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case 0x0B: case 0x0C: case 0xA0: case 0xFEFF: case 0x1680: case 0x202F:
    case 0x205F: case 0x3000:
        return true;
    default:
        return isLineTerminator(c) || (c >= 0x2000 && c <= 0x200A);
    }
}

bool isIdentifierStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' || c == u'\\' ||
           (c >= 0x80 && !isSpace(c));
}

// Words after which a "/" starts a regular expression rather than a division.
bool keywordBeforeExpression(QStringView w)
{
    static const char16_t* const words[] = {u"return", u"typeof", u"instanceof", u"in", u"of", u"new",
                                            u"delete", u"void", u"throw", u"case", u"do", u"else",
                                            u"yield", u"await"};
    for (const char16_t* k : words)
        if (w == QStringView(k)) return true;
    return false;
}

const char16_t* const kPunctuators[] = {
    u">>>=", u"...", u"===", u"!==", u"**=", u"<<=", u">>=", u">>>", u"&&=", u"||=", u"?\?=", u"=>", u"==",
    u"!=", u"<=", u">=", u"&&", u"||", u"??", u"?.", u"++", u"--", u"+=", u"-=", u"*=", u"/=", u"%=", u"&=",
    u"|=", u"^=", u"**", u"<<", u">>",
};
}  // namespace

bool isIdentifierPart(char16_t c) { return isIdentifierStart(c) || (c >= u'0' && c <= u'9'); }

std::vector<Token> tokenize(QStringView s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    // For each open "{" or "${": true when it belongs to a template substitution.
    std::vector<bool> braces;
    qsizetype lastSignificant = -1;  // index into out
    auto at = [&](qsizetype i) -> char16_t { return i < n ? s[i].unicode() : 0; };
    auto push = [&](Kind k, qsizetype start, qsizetype end, bool newline = false) {
        out.push_back({k, start, end - start, newline});
        if (isSignificant(k)) lastSignificant = qsizetype(out.size()) - 1;
    };
    auto unterminated = [&](qsizetype start) {
        push(Kind::Unterminated, start, n);
        return n;
    };
    // Scans template text from i (just after "`" or "}") to its end.
    auto scanTemplate = [&](qsizetype start, qsizetype i) -> qsizetype {
        for (; i < n; ++i) {
            const char16_t c = s[i].unicode();
            if (c == u'\\') {
                ++i;
            } else if (c == u'`') {
                push(Kind::Template, start, i + 1);
                return i + 1;
            } else if (c == u'$' && at(i + 1) == u'{') {
                push(Kind::Template, start, i + 2);
                braces.push_back(true);
                return i + 2;
            }
        }
        return unterminated(start);
    };
    auto regexAllowed = [&]() {
        if (lastSignificant < 0) return true;
        const Token& t = out[size_t(lastSignificant)];
        const QStringView text = s.mid(t.start, t.length);
        switch (t.kind) {
        case Kind::Identifier: return keywordBeforeExpression(text);
        case Kind::Number: case Kind::String: case Kind::Regex: return false;
        case Kind::Template: return text.endsWith(u"${");
        case Kind::Punctuator: return !(text == u")" || text == u"]" || text == u"}" || text == u"++" || text == u"--");
        default: return true;
        }
    };

    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i].unicode();
        const qsizetype start = i;
        if (isSpace(c)) {
            bool newline = false;
            while (i < n && isSpace(s[i].unicode())) newline |= isLineTerminator(s[i++].unicode());
            push(Kind::Space, start, i, newline);
        } else if (c == u'/' && at(i + 1) == u'/') {
            while (i < n && !isLineTerminator(s[i].unicode())) ++i;
            push(Kind::LineComment, start, i);
        } else if (c == u'/' && at(i + 1) == u'*') {
            const qsizetype close = s.indexOf(u"*/", i + 2);
            if (close < 0) {
                i = unterminated(start);
                continue;
            }
            bool newline = false;
            for (qsizetype k = i + 2; k < close; ++k) newline |= isLineTerminator(s[k].unicode());
            i = close + 2;
            push(Kind::BlockComment, start, i, newline);
        } else if (c == u'\'' || c == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const char16_t d = s[i].unicode();
                if (d == u'\\') {
                    i += 2;
                    continue;
                }
                if (d == c) {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == u'\n' || d == u'\r') break;
                ++i;
            }
            if (!closed) {
                i = unterminated(start);
                continue;
            }
            push(Kind::String, start, i);
        } else if (c == u'`') {
            i = scanTemplate(start, i + 1);
        } else if (c == u'}' && !braces.empty() && braces.back()) {
            braces.pop_back();
            i = scanTemplate(start, i + 1);
        } else if (c == u'/' && regexAllowed()) {
            ++i;
            bool inClass = false, closed = false;
            while (i < n) {
                const char16_t d = s[i].unicode();
                if (isLineTerminator(d)) break;
                if (d == u'\\') {
                    i += 2;
                    continue;
                }
                ++i;
                if (d == u'[') inClass = true;
                else if (d == u']') inClass = false;
                else if (d == u'/' && !inClass) {
                    closed = true;
                    break;
                }
            }
            if (!closed || i > n) {
                i = unterminated(start);
                continue;
            }
            while (i < n && isIdentifierPart(s[i].unicode())) ++i;
            push(Kind::Regex, start, i);
        } else if ((c >= u'0' && c <= u'9') || (c == u'.' && at(i + 1) >= u'0' && at(i + 1) <= u'9')) {
            while (i < n) {
                const char16_t d = s[i].unicode();
                if ((d == u'+' || d == u'-') && (s[i - 1] == u'e' || s[i - 1] == u'E') &&
                    !(s[start] == u'0' && (at(start + 1) | 0x20) == u'x')) {
                    ++i;
                } else if (isIdentifierPart(d) || d == u'.') {
                    ++i;
                } else {
                    break;
                }
            }
            push(Kind::Number, start, i);
        } else if (isIdentifierStart(c)) {
            ++i;
            while (i < n && isIdentifierPart(s[i].unicode())) {
                if (s[i] == u'\\') ++i;  // \uXXXX escape in a name
                ++i;
            }
            if (i > n) i = n;
            push(Kind::Identifier, start, i);
        } else {
            qsizetype len = 1;
            for (const char16_t* p : kPunctuators) {
                const QStringView pv(p);
                if (s.mid(i, pv.size()) == pv) {
                    len = pv.size();
                    break;
                }
            }
            // "?." followed by a digit is "?" and a number (a ? .5 : 1).
            if (len == 2 && c == u'?' && at(i + 1) == u'.' && at(i + 2) >= u'0' && at(i + 2) <= u'9') len = 1;
            if (len == 1 && c == u'{') braces.push_back(false);
            if (len == 1 && c == u'}' && !braces.empty()) braces.pop_back();
            i += len;
            push(Kind::Punctuator, start, i);
        }
    }
    return out;
}

}  // namespace js_lexer
