/*
 * Splits JavaScript source into a flat list of tokens: white space, comments, strings, template
 * pieces, regular expressions, numbers, names, punctuators, and Invalid or Unterminated ones. Each
 * token records its start, its length and, for space and block comments, whether a line break lies
 * inside. A stack of open braces tells a "}" that resumes a template from one that closes a block.
 * The last significant token decides whether "/" starts a regular expression or a division. An
 * unterminated literal or comment becomes one token that runs to the end and stops the scan.
 */
#include "logic/dev/js_lexer.h"

namespace js_lexer {

bool isLineTerminator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

namespace {
// Line terminators count as space too, so one Space token covers a run of blanks and line breaks,
// and its newline flag tells them apart.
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

// A character that can begin a name (ID_Start, "$" and "_"); the lexer checks
// "\u" escapes itself. Any surrogate counts, so names with letters beyond the
// Basic Multilingual Plane stay whole.
bool isNameStart(char16_t c)
{
    // ASCII letters, "$" and "_" are checked directly; any other character below 0x80 can never
    // begin a name.
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$') return true;
    if (c < 0x80) return false;
    if (QChar::isSurrogate(c) || QChar::isLetter(c) || QChar::category(char32_t(c)) == QChar::Number_Letter) return true;
    return c == 0x2118 || c == 0x212E || c == 0x309B || c == 0x309C;  // Other_ID_Start
}

// Adds digits, combining marks, connector punctuation, ZWNJ, ZWJ and a few listed code points to
// the characters that can begin a name.
bool isNamePart(char16_t c)
{
    if (isNameStart(c) || (c >= u'0' && c <= u'9')) return true;
    if (c < 0x80) return false;
    switch (QChar::category(char32_t(c))) {
    case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return c == 0x200C || c == 0x200D || c == 0x00B7 || c == 0x0387 || (c >= 0x1369 && c <= 0x1371) || c == 0x19DA;
    }
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Returns -1 for anything that is not a hexadecimal digit. The number scanner also uses it for
// octal and binary digits and limits the range itself.
int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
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

// Ordered so that a longer punctuator comes before any of its prefixes, which makes the first
// startsWith match the longest one. For example, ">>>=" is tried before ">>>", and ">>>" before
// ">>".
const char16_t* const kPunctuators[] = {
    u">>>=", u"...", u"===", u"!==", u"**=", u"<<=", u">>=", u">>>", u"&&=", u"||=", u"?\?=", u"=>", u"==",
    u"!=", u"<=", u">=", u"&&", u"||", u"??", u"?.", u"++", u"--", u"+=", u"-=", u"*=", u"/=", u"%=", u"&=",
    u"|=", u"^=", u"**", u"<<", u">>",
};
}  // namespace

// The backslash counts: it can begin a "\u" escape that continues a name.
bool isIdentifierPart(char16_t c) { return c == u'\\' || isNamePart(c); }

qsizetype punctuatorLength(QStringView s)
{
    if (s.isEmpty()) return 0;
    for (const char16_t* p : kPunctuators) {
        const QStringView pv(p);
        if (s.startsWith(pv)) {
            // "?." followed by a digit is "?" and a number (a ? .5 : 1).
            if (pv == u"?." && s.size() > 2 && isDigit(s[2].unicode())) return 1;
            return pv.size();
        }
    }
    // Falls back to single characters; 0 means the character is no punctuator, and tokenize then
    // emits an Invalid token for it.
    return QStringView(u"{}()[];,<>+-*/%&|^!~?:=.#").contains(s[0]) ? 1 : 0;
}

std::vector<Token> tokenize(QStringView s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    // For each open "{" or "${": true when it belongs to a template substitution.
    std::vector<bool> braces;
    qsizetype lastSignificant = -1;  // index into out
    // Returns 0 past the end, so lookahead such as at(i + 2) needs no bounds check and simply
    // fails to match.
    auto at = [&](qsizetype i) -> char16_t { return i < n ? s[i].unicode() : 0; };
    auto push = [&](Kind k, qsizetype start, qsizetype end, bool newline = false) {
        out.push_back({k, start, end - start, newline});
        if (isSignificant(k)) lastSignificant = qsizetype(out.size()) - 1;
    };
    // Swallows everything left and returns n, so the main loop ends after this token.
    auto unterminated = [&](qsizetype start) {
        push(Kind::Unterminated, start, n);
        return n;
    };
    // Length of the "\uXXXX" or "\u{X...}" escape at i (a backslash), 0 when
    // it is none: only such an escape can be part of a name.
    auto escapeLength = [&](qsizetype i) -> qsizetype {
        if (at(i + 1) != u'u') return 0;
        if (at(i + 2) == u'{') {
            qsizetype k = i + 3;
            char32_t value = 0;
            for (int d; (d = hexDigit(at(k))) >= 0; ++k) {
                value = value * 16 + char32_t(d);
                if (value > 0x10FFFF) return 0;
            }
            return k > i + 3 && at(k) == u'}' ? k + 1 - i : 0;
        }
        for (qsizetype k = 2; k < 6; ++k)
            if (hexDigit(at(i + k)) < 0) return 0;
        return 6;
    };
    auto startsName = [&](qsizetype i) { return i < n && (isNameStart(s[i].unicode()) || (s[i] == u'\\' && escapeLength(i) > 0)); };
    // The end of the name that starts at i.
    auto scanName = [&](qsizetype i) {
        while (i < n) {
            if (s[i] == u'\\') {
                const qsizetype len = escapeLength(i);
                if (len == 0) break;
                i += len;
            } else if (isNamePart(s[i].unicode())) {
                ++i;
            } else {
                break;
            }
        }
        return i;
    };
    // Scans template text from i (just after "`" or "}") to its end.
    auto scanTemplate = [&](qsizetype start, qsizetype i) -> qsizetype {
        // A backslash skips the next character, so "\`" does not close the template. "`a${" is
        // pushed as one piece, and its later "}" resumes the scan with a piece such as "}b`".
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
    // Decides from the last significant token. After "a" or ")", a "/" divides, as in "a / b".
    // After "return" or "(", it starts a regular expression, as in "return /x/".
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
            // Records whether the comment spans a line break. In JavaScript such a comment counts
            // as a line break for semicolon insertion.
            for (qsizetype k = i + 2; k < close; ++k) newline |= isLineTerminator(s[k].unicode());
            i = close + 2;
            push(Kind::BlockComment, start, i, newline);
        } else if (c == u'\'' || c == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const char16_t d = s[i].unicode();
                if (d == u'\\') {
                    i += at(i + 1) == u'\r' && at(i + 2) == u'\n' ? 3 : 2;  // a line continuation may be CR LF
                    continue;
                }
                if (d == c) {
                    closed = true;
                    ++i;
                    break;
                }
                // A raw line break ends a string unterminated; only an escaped one, a line
                // continuation, may appear inside.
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
                    // An escaped line terminator is not allowed in a regular expression; the
                    // literal ends unterminated.
                    if (isLineTerminator(at(i + 1))) break;
                    i += 2;
                    continue;
                }
                ++i;
                // A "/" inside a character class does not close the literal, so /[/]/ is read as
                // one token.
                if (d == u'[') inClass = true;
                else if (d == u']') inClass = false;
                else if (d == u'/' && !inClass) {
                    closed = true;
                    break;
                }
            }
            // The second check catches a trailing backslash, which makes i += 2 step past n.
            if (!closed || i > n) {
                i = unterminated(start);
                continue;
            }
            while (i < n && isIdentifierPart(s[i].unicode())) ++i;
            push(Kind::Regex, start, i);
        } else if (isDigit(c) || (c == u'.' && isDigit(at(i + 1)))) {
            bool valid = true;
            // OR-ing with 0x20 lower-cases the letter, so "0X1F" and "0x1F" both give the radix
            // 'x'. Underscore separators are skipped. An out-of-range digit ends the digits, and
            // the name-part check below then marks "0b12" invalid.
            const char16_t radix = c == u'0' ? char16_t(at(i + 1) | 0x20) : 0;
            if (radix == u'x' || radix == u'o' || radix == u'b') {
                i += 2;
                const qsizetype digits = i;
                for (; i < n; ++i) {
                    const int d = hexDigit(s[i].unicode());
                    if (s[i] == u'_') continue;
                    if (d < 0 || (radix == u'o' && d > 7) || (radix == u'b' && d > 1)) break;
                }
                // At least one digit must follow the prefix, so a bare "0x" is Invalid.
                valid = i > digits;
                if (at(i) == u'n') ++i;
            } else {
                while (isDigit(at(i)) || at(i) == u'_') ++i;
                const bool fraction = at(i) == u'.';
                if (fraction) {
                    ++i;
                    while (isDigit(at(i)) || at(i) == u'_') ++i;
                }
                // An "e" counts as an exponent only with a digit after it, or with a sign and then
                // a digit. So "1e" ends the number at "1", and the name-part check below turns it
                // into an Invalid token.
                const bool exponent = (at(i) | 0x20) == u'e' &&
                                      (isDigit(at(i + 1)) || ((at(i + 1) == u'+' || at(i + 1) == u'-') && isDigit(at(i + 2))));
                if (exponent) {
                    i += isDigit(at(i + 1)) ? 1 : 2;
                    while (isDigit(at(i)) || at(i) == u'_') ++i;
                }
                // The BigInt suffix "n" is taken only on integers; "1.5n" ends at "1.5" and then
                // becomes Invalid.
                if (!fraction && !exponent && at(i) == u'n') ++i;
            }
            // A name (or another digit) right after a number ("3in", "0b12",
            // "1.toString") is no token JavaScript knows.
            if (i < n && (isIdentifierPart(s[i].unicode()))) {
                valid = false;
                while (i < n && isIdentifierPart(s[i].unicode())) ++i;
            }
            push(valid ? Kind::Number : Kind::Invalid, start, i);
        } else if (c == u'#' && i == 0 && at(1) == u'!') {
            // A hashbang line, read like a line comment.
            while (i < n && !isLineTerminator(s[i].unicode())) ++i;
            push(Kind::LineComment, start, i);
        } else if (startsName(i)) {
            i = scanName(i);
            push(Kind::Identifier, start, i);
        } else {
            const qsizetype len = punctuatorLength(s.mid(i, 4));
            // A private name's "#" stands right before the name.
            if (len == 0 || (c == u'#' && !startsName(i + 1))) {
                push(Kind::Invalid, start, ++i);
                continue;
            }
            if (len == 1 && c == u'{') braces.push_back(false);
            // Only reached when the top entry is false or the stack is empty, because a true top
            // is handled earlier as a template resumption.
            if (len == 1 && c == u'}' && !braces.empty()) braces.pop_back();
            i += len;
            push(Kind::Punctuator, start, i);
        }
    }
    return out;
}

}  // namespace js_lexer
