#include "logic/dev/js_obfuscator.h"
#include "logic/dev/js_lexer.h"
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

namespace js_obfuscator {

using js_lexer::Kind;
using js_lexer::Token;

namespace {
enum class Frame { Block, Object, Class, Paren, Bracket, Substitution };

bool oneOf(QStringView t, std::initializer_list<const char16_t*> list)
{
    for (const char16_t* p : list)
        if (t == QStringView(p)) return true;
    return false;
}

// UTF-16 code units of a string literal's value ('\n' is 10).
QList<char16_t> valueOf(QStringView lit)
{
    QList<char16_t> units;
    const QStringView s = lit.mid(1, lit.size() - 2);
    auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') return int(u - u'0');
        if ((u | 0x20) >= u'a' && (u | 0x20) <= u'f') return int((u | 0x20) - u'a' + 10);
        return -1;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c != u'\\' || i + 1 >= s.size()) {
            units << c.unicode();
            continue;
        }
        const QChar e = s[++i];
        switch (e.unicode()) {
        case u'n': units << u'\n'; break;
        case u't': units << u'\t'; break;
        case u'r': units << u'\r'; break;
        case u'b': units << u'\b'; break;
        case u'f': units << u'\f'; break;
        case u'v': units << u'\v'; break;
        case u'\r':
            if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            break;  // line continuation
        case u'\n': case 0x2028: case 0x2029: break;
        case u'x':
            if (i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
                units << char16_t(hex(s[i + 1]) * 16 + hex(s[i + 2]));
                i += 2;
            } else {
                units << u'x';
            }
            break;
        case u'u':
            if (i + 1 < s.size() && s[i + 1] == u'{') {
                const qsizetype close = s.indexOf(u'}', i);
                char32_t cp = 0;
                for (qsizetype k = i + 2; k < close; ++k) cp = cp * 16 + char32_t(std::max(0, hex(s[k])));
                if (close < 0 || cp > 0x10FFFF) {
                    units << u'u';
                    break;
                }
                if (cp > 0xFFFF) {
                    units << QChar::highSurrogate(cp) << QChar::lowSurrogate(cp);
                } else {
                    units << char16_t(cp);
                }
                i = close;
            } else if (i + 4 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0 && hex(s[i + 3]) >= 0 &&
                       hex(s[i + 4]) >= 0) {
                units << char16_t((hex(s[i + 1]) << 12) | (hex(s[i + 2]) << 8) | (hex(s[i + 3]) << 4) | hex(s[i + 4]));
                i += 4;
            } else {
                units << u'u';
            }
            break;
        default:
            if (e >= u'0' && e <= u'7') {
                // Legacy octal escape (\0 is NUL).
                int v = e.unicode() - u'0';
                if (i + 1 < s.size() && s[i + 1] >= u'0' && s[i + 1] <= u'7') {
                    v = v * 8 + (s[++i].unicode() - u'0');
                    if (v < 32 && i + 1 < s.size() && s[i + 1] >= u'0' && s[i + 1] <= u'7')
                        v = v * 8 + (s[++i].unicode() - u'0');
                }
                units << char16_t(v);
            } else {
                units << e.unicode();
            }
        }
    }
    return units;
}

QString charCodeCall(QStringView literal)
{
    QString out = QStringLiteral("String.fromCharCode(");
    const QList<char16_t> units = valueOf(literal);
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (i) out += u',';
        out += QString::number(units[i]);
    }
    out += u')';
    return out;
}

struct Info {
    Frame frame = Frame::Block;  // innermost frame the token stands in
    Frame closed = Frame::Block; // for "}" (and a template's "}..."): the frame it closed
    bool allBlocks = true;       // after this token, every open frame is a block
};
}  // namespace

QString randomName(QRandomGenerator& random)
{
    static const QString kChars = QStringLiteral("_abcdefghijklmnopqrstuvwxyz");
    QString name(6, u'_');
    for (int i = 1; i < 6; ++i) name[i] = kChars[int(random.bounded(27))];
    return name;
}

QString obfuscate(const QString& code, const Options& options, QRandomGenerator& random)
{
    const QStringView all(code);
    const std::vector<Token> tokens = js_lexer::tokenize(all);
    const qsizetype n = qsizetype(tokens.size());
    auto text = [&](qsizetype k) { return all.mid(tokens[size_t(k)].start, tokens[size_t(k)].length); };

    // Significant tokens, with their neighbours and the frame they stand in.
    std::vector<qsizetype> sig;
    for (qsizetype k = 0; k < n; ++k)
        if (js_lexer::isSignificant(tokens[size_t(k)].kind)) sig.push_back(k);
    std::vector<Info> info(sig.size());
    std::vector<qsizetype> sigIndex(size_t(n), -1);
    for (size_t j = 0; j < sig.size(); ++j) sigIndex[size_t(sig[j])] = qsizetype(j);
    struct Open {
        Frame frame;
        int ternary = 0;
    };
    std::vector<Open> stack;
    bool pendingClass = false;
    int blocksOpen = 0;  // frames on the stack that are not blocks
    auto push = [&](Frame f) {
        stack.push_back({f, 0});
        if (f != Frame::Block) ++blocksOpen;
    };
    auto pop = [&]() -> Frame {
        if (stack.empty()) return Frame::Block;
        const Frame f = stack.back().frame;
        if (f != Frame::Block) --blocksOpen;
        stack.pop_back();
        return f;
    };
    for (size_t j = 0; j < sig.size(); ++j) {
        const Token& t = tokens[size_t(sig[j])];
        const QStringView tt = text(sig[j]);
        info[j].frame = stack.empty() ? Frame::Block : stack.back().frame;
        const QStringView prev = j > 0 ? text(sig[j - 1]) : QStringView();
        const Kind prevKind = j > 0 ? tokens[size_t(sig[j - 1])].kind : Kind::Space;
        if (t.kind == Kind::Identifier && tt == u"class" && prev != u"." && prev != u"?.") pendingClass = true;
        if (t.kind == Kind::Template) {
            if (tt.startsWith(u'}')) info[j].closed = pop();
            if (tt.endsWith(u"${")) push(Frame::Substitution);
        } else if (t.kind == Kind::Punctuator) {
            if (tt == u"{") {
                Frame f = Frame::Block;
                if (pendingClass) {
                    f = Frame::Class;
                    pendingClass = false;
                } else if (j == 0) {
                    f = Frame::Block;
                } else if (prevKind == Kind::Punctuator) {
                    if (prev == u":")
                        f = (!stack.empty() && (stack.back().frame == Frame::Object || stack.back().ternary > 0))
                                ? Frame::Object
                                : Frame::Block;
                    else if (!oneOf(prev, {u")", u";", u"{", u"}", u"=>"}))
                        f = Frame::Object;
                } else if (prevKind == Kind::Identifier) {
                    if (oneOf(prev, {u"return", u"typeof", u"case", u"in", u"of", u"yield", u"await", u"void",
                                     u"delete", u"throw", u"new", u"var", u"let", u"const", u"instanceof"}))
                        f = Frame::Object;
                } else if (prevKind == Kind::Template && prev.endsWith(u"${")) {
                    f = Frame::Object;
                }
                push(f);
            } else if (tt == u"(") {
                push(Frame::Paren);
            } else if (tt == u"[") {
                push(Frame::Bracket);
            } else if (tt == u"}" || tt == u")" || tt == u"]") {
                info[j].closed = pop();
            } else if (tt == u"?" && !stack.empty()) {
                ++stack.back().ternary;
            } else if (tt == u"?") {
                push(Frame::Block);  // top level: keep the count on a base frame
                ++stack.back().ternary;
            } else if (tt == u":" && !stack.empty() && stack.back().ternary > 0) {
                --stack.back().ternary;
            }
        }
        info[j].allBlocks = blocksOpen == 0;
    }

    // Names to rename: the first name of each var/let/const declaration.
    QStringList names;
    QSet<QString> identifiers;
    for (size_t j = 0; j < sig.size(); ++j) {
        const Token& t = tokens[size_t(sig[j])];
        if (t.kind != Kind::Identifier) continue;
        const QStringView tt = text(sig[j]);
        identifiers.insert(tt.toString());
        const QStringView prev = j > 0 ? text(sig[j - 1]) : QStringView();
        if (!oneOf(tt, {u"var", u"let", u"const"}) || prev == u"." || prev == u"?." || j + 1 >= sig.size()) continue;
        if (tokens[size_t(sig[j + 1])].kind != Kind::Identifier) continue;
        const QString name = text(sig[j + 1]).toString();
        if (oneOf(name, {u"of", u"in"}) || name.contains(u'\\')) continue;
        if (!names.contains(name)) names << name;
    }
    QSet<QString> taken = identifiers;
    auto freshName = [&] {
        QString name;
        do name = randomName(random);
        while (taken.contains(name));
        taken.insert(name);
        return name;
    };
    QHash<QString, QString> renamed;
    if (options.renameVariables)
        for (const QString& name : names) renamed.insert(name, freshName());
    QString snippets[4];
    if (options.insertDeadCode) {
        const QString a = freshName(), b = freshName(), c = freshName();
        snippets[0] = QStringLiteral("if(false){") + a + QStringLiteral("();}");
        snippets[1] = QStringLiteral("void(0);");
        snippets[2] = QStringLiteral("var ") + b + QStringLiteral("=null;");
        snippets[3] = QStringLiteral("try{}catch(") + c + QStringLiteral("){}");
    }

    QString out;
    out.reserve(code.size() * (options.encodeStrings ? 3 : 1) + 64);
    auto appendCode = [&](const QString& piece) {
        if (!out.isEmpty() && !piece.isEmpty() && js_lexer::isIdentifierPart(out.back().unicode()) &&
            js_lexer::isIdentifierPart(piece.front().unicode()))
            out += u' ';
        out += piece;
    };
    auto sigText = [&](qsizetype j) { return j >= 0 && j < qsizetype(sig.size()) ? text(sig[size_t(j)]) : QStringView(); };
    auto sigKind = [&](qsizetype j) {
        return j >= 0 && j < qsizetype(sig.size()) ? tokens[size_t(sig[size_t(j)])].kind : Kind::Space;
    };
    // Whether a dead statement may follow the line that ends after significant token j.
    auto deadCodeAllowedAfter = [&](qsizetype j) {
        if (j < 0 || !info[size_t(j)].allBlocks) return false;
        const QStringView last = sigText(j);
        if (sigKind(j) != Kind::Punctuator) return false;
        if (last == u";") {
            if (info[size_t(j)].frame != Frame::Block) return false;
        } else if (last == u"}") {
            if (info[size_t(j)].closed != Frame::Block && info[size_t(j)].closed != Frame::Class) return false;
        } else {
            return false;
        }
        const QStringView next = sigText(j + 1);
        const Kind nextKind = sigKind(j + 1);
        if (nextKind == Kind::Identifier &&
            oneOf(next, {u"else", u"catch", u"finally", u"while", u"in", u"instanceof", u"of"}))
            return false;
        if (nextKind == Kind::Punctuator && !oneOf(next, {u"}", u"{", u";", u"!", u"~", u"++", u"--"})) return false;
        if (nextKind == Kind::Template || nextKind == Kind::Unterminated) return false;
        return true;
    };
    auto maybeSnippet = [&]() -> QString {
        if (random.generateDouble() < 0.3) return snippets[random.bounded(4)];
        return {};
    };

    qsizetype lastSig = -1;
    for (qsizetype k = 0; k < n; ++k) {
        const Token& t = tokens[size_t(k)];
        const QStringView tt = text(k);
        const qsizetype j = sigIndex[size_t(k)];
        if (j >= 0) lastSig = j;
        if (t.kind == Kind::Space) {
            if (options.insertDeadCode && t.newline && lastSig >= 0 && deadCodeAllowedAfter(lastSig)) {
                // After the first line break of the gap, so the snippet has a line of its own.
                qsizetype cut = 0;
                while (!js_lexer::isLineTerminator(tt[cut].unicode())) ++cut;
                if (tt[cut] == u'\r' && cut + 1 < tt.size() && tt[cut + 1] == u'\n') ++cut;
                ++cut;
                out += tt.first(cut);
                const QString s = maybeSnippet();
                if (!s.isEmpty()) out += s + u'\n';
                out += tt.sliced(cut);
                lastSig = -1;  // one snippet at most per line
                continue;
            }
            out += tt;
            continue;
        }
        if (j < 0 || t.kind == Kind::Unterminated) {
            out += tt;
            continue;
        }
        const QStringView prev = sigText(j - 1), next = sigText(j + 1);
        const Frame frame = info[size_t(j)].frame;
        if (t.kind == Kind::String && options.encodeStrings) {
            const bool statementStart = j == 0 || oneOf(prev, {u";", u"{", u"}"});
            const bool statementEnd = j + 1 >= qsizetype(sig.size()) || oneOf(next, {u";", u"}"});
            const bool directive = statementStart && statementEnd && frame == Frame::Block;
            const bool moduleName = sigKind(j - 1) == Kind::Identifier && oneOf(prev, {u"from", u"import"});
            const bool objectKey = (frame == Frame::Object && oneOf(prev, {u"{", u","}) && oneOf(next, {u":", u"("})) ||
                                   (frame == Frame::Class && (j == 0 || oneOf(prev, {u"{", u"}", u";", u"static"})) &&
                                    oneOf(next, {u"(", u"=", u";"}));
            if (directive || moduleName)
                out += tt;
            else if (objectKey)
                out += u'[' + charCodeCall(tt) + u']';
            else
                appendCode(charCodeCall(tt));
            continue;
        }
        if (t.kind == Kind::Identifier && !renamed.isEmpty()) {
            const auto it = renamed.constFind(tt.toString());
            if (it != renamed.constEnd()) {
                const bool member = oneOf(prev, {u".", u"?.", u"#"});
                const bool keyPosition = frame == Frame::Object && oneOf(prev, {u"{", u","});
                const bool key = keyPosition && oneOf(next, {u":", u"("});
                const bool accessor = (frame == Frame::Object || frame == Frame::Class) &&
                                      oneOf(prev, {u"get", u"set", u"async", u"static", u"*"}) && next == u"(";
                const bool classMember = frame == Frame::Class && (j == 0 || oneOf(prev, {u"{", u"}", u";", u"static"}));
                const bool shorthand = keyPosition && oneOf(next, {u",", u"}", u"="});
                if (member || key || accessor || classMember) {
                    out += tt;
                } else if (shorthand) {
                    out += tt.toString() + QStringLiteral(": ") + *it;
                } else {
                    out += *it;
                }
                continue;
            }
        }
        out += tt;
    }
    if (options.insertDeadCode && lastSig >= 0 && lastSig == qsizetype(sig.size()) - 1 && deadCodeAllowedAfter(lastSig)) {
        const QString s = maybeSnippet();
        if (!s.isEmpty()) out += u'\n' + s;
    }
    return out;
}

}  // namespace js_obfuscator
