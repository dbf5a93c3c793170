#include "logic/dev/html_minifier.h"
#include "logic/dev/js_lexer.h"
#include <QSet>

namespace html_minifier {

using js_lexer::Kind;
using js_lexer::Token;

namespace {
// White space of HTML and CSS: space, tab, LF, FF and CR. Other spaces
// (U+00A0, U+2003, the full-width U+3000 that indents Chinese paragraphs) are
// text and stay as they are.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

QString trimmed(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && isBlank(s.at(a).unicode())) ++a;
    while (b > a && isBlank(s.at(b - 1).unicode())) --b;
    return s.mid(a, b - a);
}

// A run of white space in text: one blank for two or more characters, the
// character itself when it stands alone.
void appendGap(QString& out, QStringView gap)
{
    if (gap.size() >= 2)
        out += u' ';
    else
        out += gap;
}

// ---------------------------------------------------------------- JavaScript

bool oneOf(QStringView t, std::initializer_list<const char16_t*> list)
{
    for (const char16_t* p : list)
        if (t == QStringView(p)) return true;
    return false;
}

bool isBinaryOperator(QStringView t)
{
    return oneOf(t, {u"=", u"+=", u"-=", u"*=", u"/=", u"%=", u"**=", u"<<=", u">>=", u">>>=", u"&=", u"|=", u"^=",
                     u"&&=", u"||=", u"?\?=", u"==", u"===", u"!=", u"!==", u"<", u">", u"<=", u">=", u"+", u"-",
                     u"*", u"/", u"%", u"**", u"&", u"|", u"^", u"&&", u"||", u"??", u"<<", u">>", u">>>", u"=>"});
}

// Whether a line break between a and b can go without semicolon insertion
// noticing.
bool newlineRemovable(const Token& a, QStringView at, const Token& b, QStringView bt)
{
    if (a.kind == Kind::Identifier && oneOf(at, {u"return", u"throw", u"break", u"continue", u"yield"})) return false;
    if (b.kind == Kind::Punctuator && (bt == u"++" || bt == u"--")) return false;
    if (a.kind == Kind::Punctuator &&
        (oneOf(at, {u"{", u"(", u"[", u",", u";", u":", u"?", u"."}) || isBinaryOperator(at)))
        return true;
    if (a.kind == Kind::Template && at.endsWith(u"${")) return true;
    if (b.kind == Kind::Punctuator && (oneOf(bt, {u")", u"]", u"}", u",", u";", u".", u"?", u":"}) ||
                                       (isBinaryOperator(bt) && !oneOf(bt, {u"+", u"-", u"/"}))))
        return true;
    if (b.kind == Kind::Template && bt.startsWith(u'}')) return true;
    return false;
}

// Whether a and b written side by side would read as something else.
bool wouldFuse(const Token& a, QStringView at, const Token& b, QStringView bt)
{
    const char16_t last = at.back().unicode(), first = bt.front().unicode();
    if (js_lexer::isIdentifierPart(last) && js_lexer::isIdentifierPart(first)) return true;
    if (a.kind == Kind::Regex && js_lexer::isIdentifierPart(first)) return true;  // flags would grow
    if (a.kind == Kind::Number && first == u'.') return true;                 // 1 .x
    if (last == u'/' && (first == u'/' || first == u'*')) return true;       // a / /re/
    if (last == u'<' && first == u'!') return true;                           // <!-- opens a comment
    if (at.endsWith(u"--") && first == u'>') return true;                     // --> closes one
    if (a.kind == Kind::Punctuator) {
        // A longer punctuator would form across the two: "a > = b", "a - -b",
        // "a + ++b", "a ? .5 : 1" stays apart by the lexer's own rule.
        if (b.kind == Kind::Punctuator || (b.kind == Kind::Number && first == u'.')) {
            QString joined = at.toString();
            joined += bt.left(4);
            if (js_lexer::punctuatorLength(joined) > at.size()) return true;
        }
        // "x . 5" would read as "x .5".
        if ((at == u"." || at == u"?.") && b.kind == Kind::Number) return true;
    }
    return false;
}

// Operators that need an operand after them, and tokens that cannot begin
// one: "a > = b", "a & & b" or "x = ;" is no JavaScript.
bool needsOperand(QStringView t) { return isBinaryOperator(t) || oneOf(t, {u"!", u"~", u"?", u"..."}); }
bool beginsNoOperand(QStringView t)
{
    if (t == u"+" || t == u"-" || t == u"/") return false;  // unary, or a regular expression
    return isBinaryOperator(t) || oneOf(t, {u"?", u"?.", u".", u")", u"]", u"}", u",", u";", u":"});
}

bool validRegexFlags(QStringView flags)
{
    QString seen;
    for (QChar f : flags) {
        if (!QStringView(u"dgimsuyv").contains(f) || seen.contains(f)) return false;
        seen += f;
    }
    return !(seen.contains(u'u') && seen.contains(u'v'));
}

// Whether the tokens show the code is not JavaScript: a token the lexer could
// not read, an unterminated literal or comment, brackets that do not pair, two
// operators in a row that make no expression, unknown regular expression flags.
bool visiblyInvalid(const std::vector<Token>& tokens, QStringView all)
{
    std::vector<char16_t> open;  // "(", "[", "{" or "$" (a template substitution)
    QStringView prev;            // the previous significant token when it is a punctuator
    for (const Token& t : tokens) {
        if (!js_lexer::isSignificant(t.kind)) continue;
        const QStringView tt = all.mid(t.start, t.length);
        switch (t.kind) {
        case Kind::Unterminated: case Kind::Invalid: return true;
        case Kind::Regex:
            if (!validRegexFlags(tt.mid(tt.lastIndexOf(u'/') + 1))) return true;
            break;
        case Kind::Template:
            if (tt.startsWith(u'}')) {
                if (open.empty() || open.back() != u'$') return true;
                open.pop_back();
            }
            if (tt.endsWith(u"${")) open.push_back(u'$');
            break;
        case Kind::Punctuator:
            if (!prev.isNull() && needsOperand(prev) && beginsNoOperand(tt)) return true;
            if (tt == u"(" || tt == u"[" || tt == u"{") open.push_back(tt[0].unicode());
            if (tt == u")" || tt == u"]" || tt == u"}") {
                const char16_t want = tt == u")" ? u'(' : tt == u"]" ? u'[' : u'{';
                if (open.empty() || open.back() != want) return true;
                open.pop_back();
            }
            break;
        default:
            break;
        }
        prev = t.kind == Kind::Punctuator ? tt : QStringView();
    }
    return !open.empty();
}

// Whether a and b hold the same significant tokens (kind and text): what the
// code means to a JavaScript engine, whatever white space and comments are
// around them.
bool sameSignificantTokens(QStringView a, QStringView b)
{
    const std::vector<Token> ta = js_lexer::tokenize(a), tb = js_lexer::tokenize(b);
    size_t i = 0, k = 0;
    for (;;) {
        while (i < ta.size() && !js_lexer::isSignificant(ta[i].kind)) ++i;
        while (k < tb.size() && !js_lexer::isSignificant(tb[k].kind)) ++k;
        if (i == ta.size() || k == tb.size()) return i == ta.size() && k == tb.size();
        if (ta[i].kind != tb[k].kind || a.mid(ta[i].start, ta[i].length) != b.mid(tb[k].start, tb[k].length)) return false;
        ++i;
        ++k;
    }
}
}  // namespace

const QString kSyntaxError = QStringLiteral("代码有语法错误，未压缩");

Result js(const QString& text)
{
    const QStringView all(text);
    const std::vector<Token> tokens = js_lexer::tokenize(all);
    if (visiblyInvalid(tokens, all)) return {QString(), kSyntaxError};
    QString out;
    out.reserve(text.size());
    // A hashbang stays the first line.
    if (!tokens.empty() && tokens.front().kind == Kind::LineComment && all.startsWith(u"#!")) {
        out += all.mid(0, tokens.front().length);
        out += u'\n';
    }
    const Token* prev = nullptr;  // last significant token written
    QStringView prevText;
    bool gapNewline = false, gapBlank = false;
    bool lineStart = true;       // only white space since the last line break
    bool afterComment = false;   // a kept trailing comment ended the output line
    for (const Token& t : tokens) {
        const QStringView tt = all.mid(t.start, t.length);
        switch (t.kind) {
        case Kind::Space:
            gapBlank = true;
            if (t.newline) {
                gapNewline = true;
                lineStart = true;
            }
            continue;
        case Kind::BlockComment:
            gapBlank = true;
            if (t.newline) gapNewline = true;
            continue;
        case Kind::LineComment:
            if (lineStart || !prev) continue;  // a whole-line comment goes
            // A comment after code stays, without the blanks after "//", and
            // keeps its line break.
            if (!afterComment && (prevText.endsWith(u'/') || prevText.endsWith(u'<'))) out += u' ';
            {
                qsizetype k = 2;
                while (k < tt.size() && isBlank(tt[k].unicode())) ++k;
                out += u"//";
                out += tt.mid(k);
            }
            out += u'\n';
            afterComment = true;
            gapNewline = gapBlank = false;
            continue;
        default:
            break;
        }
        if (prev && !afterComment) {
            if (gapNewline && !newlineRemovable(*prev, prevText, t, tt))
                out += u'\n';
            else if ((gapBlank || gapNewline) && wouldFuse(*prev, prevText, t, tt))
                out += u' ';
        }
        out += tt;
        prev = &t;
        prevText = tt;
        gapNewline = gapBlank = false;
        lineStart = false;
        afterComment = false;
    }
    out = trimmed(out);
    // Whatever the checks above do not see: output that would read as other
    // tokens is not given out.
    if (!sameSignificantTokens(all, out)) return {QString(), kSyntaxError};
    return {out, QString()};
}

// ---------------------------------------------------------------- CSS

namespace {
enum class CssKind { Space, Comment, String, Url, Char, Unterminated };
struct CssToken {
    CssKind kind;
    qsizetype start, length;
};

std::vector<CssToken> cssTokens(QStringView s)
{
    std::vector<CssToken> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        const char16_t c = s[i].unicode();
        if (isBlank(c)) {
            while (i < n && isBlank(s[i].unicode())) ++i;
            out.push_back({CssKind::Space, start, i - start});
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype close = s.indexOf(u"*/", i + 2);
            if (close < 0) {
                out.push_back({CssKind::Unterminated, start, n - start});
                return out;
            }
            i = close + 2;
            out.push_back({CssKind::Comment, start, i - start});
        } else if (c == u'"' || c == u'\'') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == u'\\') {
                    i += 2;
                    continue;
                }
                if (s[i] == c) {
                    closed = true;
                    ++i;
                    break;
                }
                if (s[i] == u'\n') break;
                ++i;
            }
            if (!closed) {
                out.push_back({CssKind::Unterminated, start, n - start});
                return out;
            }
            out.push_back({CssKind::String, start, i - start});
        } else if ((c == u'u' || c == u'U') && s.mid(i, 4).compare(u"url(", Qt::CaseInsensitive) == 0 &&
                   (i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == u'-' || s[i - 1] == u'_'))) {
            // url(...) without quotes is copied whole; with quotes the string is a token of its own.
            qsizetype k = i + 4;
            while (k < n && isBlank(s[k].unicode())) ++k;
            if (k < n && (s[k] == u'"' || s[k] == u'\'')) {
                i += 4;
                out.push_back({CssKind::Char, start, 4});  // "url(" as one piece
                continue;
            }
            const qsizetype close = s.indexOf(u')', i);
            if (close < 0) {
                out.push_back({CssKind::Unterminated, start, n - start});
                return out;
            }
            i = close + 1;
            out.push_back({CssKind::Url, start, i - start});
        } else {
            ++i;
            if (c == u'\\' && i < n) ++i;  // an escaped character stays with its backslash
            out.push_back({CssKind::Char, start, i - start});
        }
    }
    return out;
}

bool cssSpecial(QStringView t)
{
    return t.size() == 1 && QStringView(u"{}:;,>~+").contains(t[0]);
}
}  // namespace

QString css(const QString& text)
{
    const QStringView all(text);
    std::vector<CssToken> tokens = cssTokens(all);
    // Significant tokens with the white space before each (comments removed).
    struct Item {
        qsizetype token;
        QString gap;
    };
    std::vector<Item> items;
    QString gap;
    for (qsizetype k = 0; k < qsizetype(tokens.size()); ++k) {
        const CssToken& t = tokens[size_t(k)];
        if (t.kind == CssKind::Space) gap += all.mid(t.start, t.length);
        else if (t.kind != CssKind::Comment) {
            items.push_back({k, gap});
            gap.clear();
        }
    }
    auto textOf = [&](size_t item) { const CssToken& t = tokens[size_t(items[item].token)]; return all.mid(t.start, t.length); };
    QString out;
    out.reserve(text.size());
    int parens = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        const CssToken& t = tokens[size_t(items[k].token)];
        const QStringView tt = textOf(k);
        if (t.kind == CssKind::Unterminated) {
            appendGap(out, items[k].gap);
            out += all.mid(t.start);
            break;
        }
        // ";" right before "}" goes.
        if (tt == u";" && k + 1 < items.size() && textOf(k + 1) == u"}") continue;
        if (k > 0 && !items[k].gap.isEmpty()) {
            const QStringView pt = textOf(k - 1);
            bool drop = cssSpecial(tt) || cssSpecial(pt);
            // Blanks around + and - inside parentheses are part of calc().
            if (parens > 0 && (tt == u"+" || pt == u"+" || tt == u"-" || pt == u"-")) drop = false;
            // A blank before ":" in a selector is a descendant combinator
            // (div :hover); it is a selector when "{" comes before ";" or "}".
            if (tt == u":" && !cssSpecial(pt)) {
                for (size_t m = k + 1; m < items.size(); ++m) {
                    const QStringView mt = textOf(m);
                    if (mt == u"{") {
                        drop = false;
                        break;
                    }
                    if (mt == u";" || mt == u"}") break;
                }
            }
            if (!drop) appendGap(out, items[k].gap);
        }
        if (tt == u"(") ++parens;
        if (tt == u")" && parens > 0) --parens;
        out += tt;
    }
    return trimmed(out);
}

// ---------------------------------------------------------------- HTML

namespace {
bool isPhrasing(const QString& name)
{
    static const QSet<QString> phrasing = [] {
        QSet<QString> s;
        for (const char* n : {"a", "abbr", "area", "audio", "b", "bdi", "bdo", "br", "button", "canvas", "cite",
                              "code", "data", "datalist", "del", "dfn", "em", "embed", "i", "iframe", "img", "input",
                              "ins", "kbd", "label", "map", "mark", "math", "meter", "noscript", "object", "output",
                              "picture", "progress", "q", "ruby", "s", "samp", "script", "select", "slot", "small",
                              "span", "strong", "sub", "sup", "svg", "template", "textarea", "time", "u", "var",
                              "video", "wbr"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return phrasing.contains(name);
}

// The element name of a tag ("<p class=x>", "</p>") in lower case; "" for
// anything else ("<!DOCTYPE html>").
QString tagName(QStringView tag)
{
    qsizetype i = 1;
    if (i < tag.size() && tag[i] == u'/') ++i;
    const qsizetype start = i;
    while (i < tag.size() && (tag[i].isLetterOrNumber() || tag[i] == u'-')) ++i;
    return tag.mid(start, i - start).toString().toLower();
}
}  // namespace

QString html(const QString& text)
{
    const QStringView s(text);
    const qsizetype n = s.size();
    QString out;
    out.reserve(n);
    QString pendingGap;              // white space (and removed comments) not yet written
    QString lastTag;                 // name of the tag that ended just before the pending gap, or ""
    bool gapAfterTag = false;
    auto flushGap = [&](const QString* nextTag) {
        if (pendingGap.isEmpty()) return;
        if (gapAfterTag && nextTag) {
            // Between two tags: goes unless both are phrasing content.
            if (isPhrasing(lastTag) && isPhrasing(*nextTag)) out += u' ';
        } else {
            appendGap(out, pendingGap);
        }
        pendingGap.clear();
    };
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i].unicode();
        if (isBlank(c)) {
            const qsizetype start = i;
            while (i < n && isBlank(s[i].unicode())) ++i;
            pendingGap += s.mid(start, i - start);
            continue;
        }
        if (c == u'<' && s.mid(i, 4) == u"<!--") {
            const qsizetype close = s.indexOf(u"-->", i + 4);
            if (close < 0) {
                flushGap(nullptr);
                out += s.mid(i);
                return trimmed(out);
            }
            i = close + 3;
            continue;  // a comment goes; white space around it stays one gap
        }
        const bool tagStart = c == u'<' && i + 1 < n &&
                              (s[i + 1].isLetter() || s[i + 1] == u'/' || s[i + 1] == u'!' || s[i + 1] == u'?');
        if (tagStart) {
            // The tag, with quoted attribute values copied as written and runs
            // of blanks between attributes made one.
            qsizetype k = i + 1;
            QString tag = QStringLiteral("<");
            bool closed = false;
            while (k < n) {
                const char16_t d = s[k].unicode();
                if (d == u'"' || d == u'\'') {
                    const qsizetype close = s.indexOf(QChar(d), k + 1);
                    if (close < 0) break;
                    tag += s.mid(k, close + 1 - k);
                    k = close + 1;
                } else if (isBlank(d)) {
                    const qsizetype start = k;
                    while (k < n && isBlank(s[k].unicode())) ++k;
                    appendGap(tag, s.mid(start, k - start));
                } else {
                    tag += QChar(d);
                    ++k;
                    if (d == u'>') {
                        closed = true;
                        break;
                    }
                }
            }
            if (!closed) {
                flushGap(nullptr);
                out += s.mid(i);
                return trimmed(out);
            }
            const QString name = tagName(tag);
            flushGap(&name);
            out += tag;
            i = k;
            // Raw contents: copied up to the closing tag.
            const bool closing = tag.startsWith(u"</");
            if (!closing && (name == u"pre" || name == u"textarea" || name == u"script" || name == u"style")) {
                const qsizetype end = s.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
                if (end < 0) {
                    out += s.mid(i);
                    return trimmed(out);
                }
                out += s.mid(i, end - i);
                i = end;
                gapAfterTag = false;
                lastTag.clear();
                continue;
            }
            lastTag = name;
            gapAfterTag = true;
            continue;
        }
        flushGap(nullptr);
        // Text up to the next "<" or blank.
        const qsizetype start = i;
        while (i < n && s[i] != u'<' && !isBlank(s[i].unicode())) ++i;
        if (i == start) ++i;  // a "<" that opens no tag
        out += s.mid(start, i - start);
        gapAfterTag = false;
    }
    return trimmed(out);
}

Result run(Mode mode, const QString& text)
{
    switch (mode) {
    case Mode::Html: return {html(text), QString()};
    case Mode::Css: return {css(text), QString()};
    case Mode::Js: break;
    }
    return js(text);
}

}  // namespace html_minifier
