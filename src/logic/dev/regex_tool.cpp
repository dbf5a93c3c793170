#define PCRE2_CODE_UNIT_WIDTH 16
#include "logic/dev/regex_tool.h"
#include <QElapsedTimer>
#include <QStringList>
#include <pcre2.h>
#include <memory>

namespace regex_tool {

namespace {
// Sets as PCRE2 class contents (ALT_BSUX: \uHHHH escapes).
const QString kSpaceSet = QStringLiteral(
    "\\u0009\\u000A\\u000B\\u000C\\u000D\\u0020\\u00A0\\u1680\\u2000-\\u200A\\u2028\\u2029\\u202F\\u205F\\u3000\\uFEFF");
const QString kLineTerminators = QStringLiteral("\\u000A\\u000D\\u2028\\u2029");
const QString kDigitSet = QStringLiteral("0-9");
const QString kWordSet = QStringLiteral("A-Za-z0-9_");

bool isHex(QChar c) { return (c >= u'0' && c <= u'9') || ((c.unicode() | 0x20) >= u'a' && (c.unicode() | 0x20) <= u'f'); }
int hexOf(QChar c) { return c <= u'9' ? c.unicode() - u'0' : (c.unicode() | 0x20) - u'a' + 10; }

QString unitEscape(char32_t cp)
{
    if ((cp >= u'0' && cp <= u'9') || (cp >= u'a' && cp <= u'z') || (cp >= u'A' && cp <= u'Z')) return QString(QChar(char16_t(cp)));
    if (cp > 0xFFFF) return QStringLiteral("\\u{%1}").arg(quint32(cp), 0, 16);
    return QStringLiteral("\\u%1").arg(quint32(cp), 4, 16, QLatin1Char('0'));
}

class Translator {
public:
    Translator(QStringView p, const Flags& f) : p_(p), f_(f) {}

    bool run(QString& out, QString& error)
    {
        prescan();
        while (i_ < p_.size()) {
            if (!atom(out)) {
                error = error_;
                return false;
            }
        }
        return true;
    }

private:
    QChar at(qsizetype k) const { return k < p_.size() ? p_[k] : QChar(); }

    void prescan()
    {
        bool inClass = false;
        for (qsizetype k = 0; k < p_.size(); ++k) {
            const QChar c = p_[k];
            if (c == u'\\') {
                ++k;
            } else if (inClass) {
                if (c == u']') inClass = false;
            } else if (c == u'[') {
                inClass = true;
            } else if (c == u'(') {
                if (at(k + 1) != u'?') {
                    ++groups_;
                } else if (at(k + 2) == u'<' && at(k + 3) != u'=' && at(k + 3) != u'!') {
                    ++groups_;
                    named_ = true;
                }
            }
        }
    }

    bool fail(const QString& message)
    {
        error_ = message;
        return false;
    }

    // A value escape after "\" at i_ (pointing after the backslash); returns
    // the code point or -1 when the escape is not a character.
    long long characterEscape(bool inClass)
    {
        const QChar c = at(i_);
        switch (c.unicode()) {
        case u't': ++i_; return 9;
        case u'n': ++i_; return 10;
        case u'v': ++i_; return 11;
        case u'f': ++i_; return 12;
        case u'r': ++i_; return 13;
        case u'c': {
            const QChar d = at(i_ + 1);
            if ((d >= u'a' && d <= u'z') || (d >= u'A' && d <= u'Z')) {
                i_ += 2;
                return d.unicode() % 32;
            }
            if (inClass && !f_.unicode && ((d >= u'0' && d <= u'9') || d == u'_')) {
                i_ += 2;
                return d.unicode() % 32;
            }
            return '\\';  // a backslash; the "c" is read next as itself
        }
        case u'x':
            if (isHex(at(i_ + 1)) && isHex(at(i_ + 2))) {
                const int v = hexOf(at(i_ + 1)) * 16 + hexOf(at(i_ + 2));
                i_ += 3;
                return v;
            }
            ++i_;
            return 'x';
        case u'u': {
            if (f_.unicode && at(i_ + 1) == u'{') {
                qsizetype k = i_ + 2;
                long long v = 0;
                while (k < p_.size() && isHex(p_[k]) && v <= 0x10FFFF) v = v * 16 + hexOf(p_[k++]);
                if (k > i_ + 2 && at(k) == u'}' && v <= 0x10FFFF) {
                    i_ = k + 1;
                    return v;
                }
                error_ = QStringLiteral("无效的 Unicode 转义");
                return -2;
            }
            if (isHex(at(i_ + 1)) && isHex(at(i_ + 2)) && isHex(at(i_ + 3)) && isHex(at(i_ + 4))) {
                long long v = 0;
                for (int k = 1; k <= 4; ++k) v = v * 16 + hexOf(at(i_ + k));
                i_ += 5;
                // A surrogate pair written as two escapes is one code point with u.
                if (f_.unicode && QChar::isHighSurrogate(char32_t(v)) && at(i_) == u'\\' && at(i_ + 1) == u'u') {
                    long long low = 0;
                    bool ok = true;
                    for (int k = 2; k <= 5; ++k) {
                        if (!isHex(at(i_ + k))) ok = false;
                        else low = low * 16 + hexOf(at(i_ + k));
                    }
                    if (ok && QChar::isLowSurrogate(char32_t(low))) {
                        i_ += 6;
                        return QChar::surrogateToUcs4(char16_t(v), char16_t(low));
                    }
                }
                return v;
            }
            if (f_.unicode) {
                error_ = QStringLiteral("无效的 Unicode 转义");
                return -2;
            }
            ++i_;
            return 'u';
        }
        case u'0':
            if (f_.unicode || !(at(i_ + 1) >= u'0' && at(i_ + 1) <= u'9')) {
                ++i_;
                return 0;
            }
            return octal();
        default:
            break;
        }
        if (c >= u'1' && c <= u'9') {
            if (!f_.unicode && c <= u'7') return octal();
            ++i_;
            return c.unicode();  // \8 and \9 are the digits themselves
        }
        // Any other character stands for itself (a surrogate pair as one with u).
        if (f_.unicode && c.isHighSurrogate() && at(i_ + 1).isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, at(i_ + 1));
            i_ += 2;
            return cp;
        }
        ++i_;
        return c.unicode();
    }

    long long octal()
    {
        // Legacy octal escape: up to three digits, value at most 0377.
        long long v = at(i_).unicode() - u'0';
        ++i_;
        if (at(i_) >= u'0' && at(i_) <= u'7') {
            v = v * 8 + (at(i_).unicode() - u'0');
            ++i_;
            if (v < 32 && at(i_) >= u'0' && at(i_) <= u'7') {
                v = v * 8 + (at(i_).unicode() - u'0');
                ++i_;
            }
        }
        return v;
    }

    bool classEscape(QChar c, QString& positive, QStringList& negated)
    {
        switch (c.unicode()) {
        case u'd': positive += kDigitSet; return true;
        case u'w': positive += kWordSet; return true;
        case u's': positive += kSpaceSet; return true;
        case u'D': negated << kDigitSet; return true;
        case u'W': negated << kWordSet; return true;
        case u'S': negated << kSpaceSet; return true;
        default: return false;
        }
    }

    bool unicodeProperty(QString& into)
    {
        // \p{...} / \P{...} with u: PCRE2 reads the same syntax.
        const qsizetype close = p_.indexOf(u'}', i_);
        if (at(i_ + 1) != u'{' || close < 0) return fail(QStringLiteral("无效的属性名"));
        into += u'\\';
        into += p_.mid(i_, close + 1 - i_);
        i_ = close + 1;
        return true;
    }

    bool characterClass(QString& out)
    {
        ++i_;  // "["
        bool negate = false;
        if (at(i_) == u'^') {
            negate = true;
            ++i_;
        }
        QString positive;
        QStringList negated;
        bool closed = false;
        while (i_ < p_.size()) {
            if (p_[i_] == u']') {
                ++i_;
                closed = true;
                break;
            }
            long long from = -1;
            if (!classAtom(from, positive, negated)) return false;
            if (from < 0) {
                if (at(i_) == u'-' && at(i_ + 1) != u']' && i_ + 1 < p_.size()) {
                    if (f_.unicode) return fail(QStringLiteral("字符类中的范围无效"));
                    positive += QStringLiteral("\\u002D");  // [\d-z]: "-" is itself
                    ++i_;
                }
                continue;
            }
            if (at(i_) == u'-' && at(i_ + 1) != u']' && i_ + 1 < p_.size()) {
                const qsizetype save = i_;
                ++i_;
                long long to = -1;
                QString setPart;
                QStringList setNeg;
                if (!classAtom(to, setPart, setNeg)) return false;
                if (to < 0) {
                    if (f_.unicode) return fail(QStringLiteral("字符类中的范围无效"));
                    positive += unitEscape(char32_t(from)) + QStringLiteral("\\u002D") + setPart;
                    negated << setNeg;
                    continue;
                }
                if (to < from) {
                    i_ = save;
                    return fail(QStringLiteral("字符类中的范围顺序颠倒"));
                }
                positive += unitEscape(char32_t(from)) + u'-' + unitEscape(char32_t(to));
                continue;
            }
            positive += unitEscape(char32_t(from));
        }
        if (!closed) return fail(QStringLiteral("字符类缺少 ]"));
        if (negated.isEmpty()) {
            out += negate ? QStringLiteral("[^") : QStringLiteral("[");
            out += positive;
            out += u']';
            return true;
        }
        if (!negate) {
            // [a\S] = [a] or not a space.
            QStringList alternatives;
            if (!positive.isEmpty()) alternatives << u'[' + positive + u']';
            for (const QString& n : negated) alternatives << QStringLiteral("[^") + n + u']';
            out += QStringLiteral("(?:") + alternatives.join(u'|') + u')';
            return true;
        }
        // [^a\S] = a space that is not a.
        out += QStringLiteral("(?:");
        if (!positive.isEmpty()) out += QStringLiteral("(?![") + positive + QStringLiteral("])");
        for (qsizetype k = 0; k + 1 < negated.size(); ++k) out += QStringLiteral("(?=[") + negated[k] + QStringLiteral("])");
        out += u'[' + negated.back() + QStringLiteral("])");
        return true;
    }

    // One class member: a character (value >= 0) or a set appended to
    // positive/negated (value -1).
    bool classAtom(long long& value, QString& positive, QStringList& negated)
    {
        const QChar c = p_[i_];
        if (c != u'\\') {
            if (f_.unicode && c.isHighSurrogate() && at(i_ + 1).isLowSurrogate()) {
                value = QChar::surrogateToUcs4(c, at(i_ + 1));
                i_ += 2;
            } else {
                value = c.unicode();
                ++i_;
            }
            return true;
        }
        ++i_;
        if (i_ >= p_.size()) return fail(QStringLiteral("模式末尾的 \\"));
        const QChar e = p_[i_];
        if (classEscape(e, positive, negated)) {
            ++i_;
            value = -1;
            return true;
        }
        if (f_.unicode && (e == u'p' || e == u'P')) {
            value = -1;
            return unicodeProperty(positive);
        }
        if (e == u'b') {
            ++i_;
            value = 8;
            return true;
        }
        if (e == u'-') {
            ++i_;
            value = '-';
            return true;
        }
        value = characterEscape(true);
        return value != -2 || fail(error_);
    }

    bool atom(QString& out)
    {
        const QChar c = p_[i_];
        const bool wasQuantifiable = quantifiable_;
        quantifiable_ = true;
        switch (c.unicode()) {
        case u'\\': return escape(out);
        case u'[': return characterClass(out);
        case u'.':
            ++i_;
            out += f_.dotAll ? QStringLiteral(".") : QStringLiteral("[^") + kLineTerminators + u']';
            return true;
        case u'^':
            ++i_;
            out += f_.multiline ? QStringLiteral("(?:^|(?<=[") + kLineTerminators + QStringLiteral("]))") : QStringLiteral("^");
            quantifiable_ = false;
            return true;
        case u'$':
            ++i_;
            out += f_.multiline ? QStringLiteral("(?:$|(?=[") + kLineTerminators + QStringLiteral("]))") : QStringLiteral("$");
            quantifiable_ = false;
            return true;
        case u'(': {
            // The opener with its kind: "(", "(?:", "(?=", "(?!", "(?<=", "(?<!", "(?<name>".
            qsizetype k = i_ + 1;
            if (at(k) == u'?') {
                ++k;
                if (at(k) == u'<' && at(k + 1) != u'=' && at(k + 1) != u'!') {
                    const qsizetype close = p_.indexOf(u'>', k);
                    if (close < 0) return fail(QStringLiteral("无效的捕获组名"));
                    k = close + 1;
                } else if (at(k) == u'<') {
                    k += 2;
                } else if (at(k) == u':' || at(k) == u'=' || at(k) == u'!') {
                    ++k;
                } else {
                    return fail(QStringLiteral("无效的组"));
                }
            }
            out += p_.mid(i_, k - i_);
            i_ = k;
            quantifiable_ = false;
            return true;
        }
        case u'|':
            ++i_;
            out += c;
            quantifiable_ = false;
            return true;
        case u')':
            ++i_;
            out += c;
            return true;
        case u'*':
        case u'+':
        case u'?':
            if (!wasQuantifiable) return fail(QStringLiteral("量词前没有可重复的内容"));
            ++i_;
            out += c;
            if (at(i_) == u'?') out += p_[i_++];
            quantifiable_ = false;
            return true;
        case u'{': {
            qsizetype k = i_ + 1;
            const qsizetype digits = k;
            while (at(k).isDigit() && at(k) < u'\x80') ++k;
            bool valid = k > digits;
            if (valid && at(k) == u',') {
                ++k;
                while (at(k) >= u'0' && at(k) <= u'9') ++k;
            }
            valid = valid && at(k) == u'}';
            if (valid) {
                if (!wasQuantifiable) return fail(QStringLiteral("量词前没有可重复的内容"));
                out += p_.mid(i_, k + 1 - i_);
                i_ = k + 1;
                if (at(i_) == u'?') out += p_[i_++];
                quantifiable_ = false;
                return true;
            }
            if (f_.unicode) return fail(QStringLiteral("未配对的 {"));
            ++i_;
            out += QStringLiteral("\\{");
            return true;
        }
        case u'}':
        case u']':
            if (f_.unicode) return fail(QStringLiteral("未配对的 %1").arg(c));
            ++i_;
            out += u'\\';
            out += c;
            return true;
        default:
            ++i_;
            if (c.unicode() < 0x80 && !c.isLetterOrNumber() && c != u'_')
                out += unitEscape(c.unicode());  // '#', ' ' and the like stay literal in every mode
            else
                out += c;
            return true;
        }
    }

    bool escape(QString& out)
    {
        ++i_;
        if (i_ >= p_.size()) return fail(QStringLiteral("模式末尾的 \\"));
        const QChar e = p_[i_];
        QString positive;
        QStringList negated;
        if (classEscape(e, positive, negated)) {
            ++i_;
            out += negated.isEmpty() ? u'[' + positive + u']' : QStringLiteral("[^") + negated.front() + u']';
            return true;
        }
        if (e == u'b' || e == u'B') {
            ++i_;
            const QString w = QStringLiteral("[") + kWordSet + u']';
            if (e == u'b')
                out += QStringLiteral("(?:(?<=%1)(?!%1)|(?<!%1)(?=%1))").arg(w);
            else
                out += QStringLiteral("(?:(?<=%1)(?=%1)|(?<!%1)(?!%1))").arg(w);
            quantifiable_ = false;
            return true;
        }
        if (e >= u'1' && e <= u'9') {
            qsizetype k = i_;
            long long n = 0;
            while (at(k) >= u'0' && at(k) <= u'9' && n <= 100000) n = n * 10 + (at(k++).unicode() - u'0');
            if (n <= groups_) {
                out += QStringLiteral("(?:\\g{%1})").arg(n);
                i_ = k;
                return true;
            }
            if (f_.unicode) return fail(QStringLiteral("无效的反向引用"));
        }
        if (e == u'k' && (f_.unicode || named_)) {
            const qsizetype close = p_.indexOf(u'>', i_);
            if (at(i_ + 1) != u'<' || close < 0) return fail(QStringLiteral("无效的命名引用"));
            out += u'\\';
            out += p_.mid(i_, close + 1 - i_);
            i_ = close + 1;
            return true;
        }
        if (f_.unicode && (e == u'p' || e == u'P')) return unicodeProperty(out);
        const long long v = characterEscape(false);
        if (v == -2) return false;
        out += unitEscape(char32_t(v));
        return true;
    }

    QStringView p_;
    const Flags& f_;
    qsizetype i_ = 0;
    int groups_ = 0;
    bool named_ = false;
    bool quantifiable_ = false;
    QString error_;
};

QString pcreMessage(int code)
{
    PCRE2_UCHAR16 buffer[256];
    const int n = pcre2_get_error_message(code, buffer, 256);
    return n > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n) : QStringLiteral("错误 %1").arg(code);
}

struct CodeDeleter {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
    void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
    void operator()(pcre2_match_context* m) const { pcre2_match_context_free(m); }
    void operator()(pcre2_compile_context* m) const { pcre2_compile_context_free(m); }
    void operator()(pcre2_jit_stack* s) const { pcre2_jit_stack_free(s); }
};
}  // namespace

bool parseFlags(QStringView letters, Flags& flags)
{
    flags = Flags{};
    flags.global = false;
    QString seen;
    for (QChar c : letters) {
        if (seen.contains(c)) return false;
        seen += c;
        switch (c.unicode()) {
        case u'g': flags.global = true; break;
        case u'i': flags.ignoreCase = true; break;
        case u'm': flags.multiline = true; break;
        case u's': flags.dotAll = true; break;
        case u'u': flags.unicode = true; break;
        case u'y': flags.sticky = true; break;
        default: return false;
        }
    }
    return true;
}

bool translate(QStringView pattern, const Flags& flags, QString& out, QString& error)
{
    out.clear();
    Translator t(pattern, flags);
    return t.run(out, error);
}

QString timeoutMessage() { return QStringLiteral("匹配超时: 表达式回溯过多，已停止匹配"); }

Result match(QStringView pattern, QStringView text, const Flags& flags, int budgetMs,
             const std::function<bool()>& cancelled)
{
    Result r;
    QString translated, error;
    if (!translate(pattern, flags, translated, error)) {
        r.error = QStringLiteral("正则表达式错误: ") + error;
        return r;
    }
    std::unique_ptr<pcre2_compile_context, CodeDeleter> cctx(pcre2_compile_context_create(nullptr));
    pcre2_set_compile_extra_options(cctx.get(), PCRE2_EXTRA_ALT_BSUX);
    uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY |
                       PCRE2_UCP;
    if (flags.ignoreCase) options |= PCRE2_CASELESS;
    if (flags.multiline) options |= PCRE2_MULTILINE;
    if (flags.dotAll) options |= PCRE2_DOTALL;
    if (flags.unicode) options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    int code = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<pcre2_code, CodeDeleter> re(pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(translated.utf16()),
                                                              PCRE2_SIZE(translated.size()), options, &code, &offset,
                                                              cctx.get()));
    if (!re) {
        r.error = QStringLiteral("正则表达式错误: ") + pcreMessage(code);
        return r;
    }
    uint32_t captures = 0;
    pcre2_pattern_info(re.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    r.groupCount = int(captures);

    std::unique_ptr<pcre2_match_context, CodeDeleter> mctx(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(mctx.get(), 1000000);
    pcre2_set_depth_limit(mctx.get(), 100000);
    pcre2_set_heap_limit(mctx.get(), 256 * 1024);  // KiB
    std::unique_ptr<pcre2_jit_stack, CodeDeleter> jitStack;
    if (pcre2_jit_compile(re.get(), PCRE2_JIT_COMPLETE) == 0) {
        jitStack.reset(pcre2_jit_stack_create(64 * 1024, 16 * 1024 * 1024, nullptr));
        if (jitStack) pcre2_jit_stack_assign(mctx.get(), nullptr, jitStack.get());
    }
    std::unique_ptr<pcre2_match_data, CodeDeleter> md(pcre2_match_data_create_from_pattern(re.get(), nullptr));
    const auto* subject = reinterpret_cast<PCRE2_SPTR16>(text.utf16());
    const PCRE2_SIZE length = PCRE2_SIZE(text.size());
    const int perMatch = 2 + 2 * r.groupCount;

    QElapsedTimer clock;
    clock.start();
    PCRE2_SIZE position = 0;
    while (position <= length) {
        if (cancelled && cancelled()) break;
        if (clock.elapsed() > budgetMs) {
            r.error = timeoutMessage();
            r.timedOut = true;
            break;
        }
        const int rc = pcre2_match(re.get(), subject, length, position, flags.sticky ? PCRE2_ANCHORED : 0, md.get(),
                                   mctx.get());
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) {
            if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
                rc == PCRE2_ERROR_JIT_STACKLIMIT || rc == PCRE2_ERROR_NOMEMORY) {
                r.error = timeoutMessage();
                r.timedOut = true;
            } else {
                r.error = QStringLiteral("匹配失败: ") + pcreMessage(rc);
            }
            break;
        }
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
        const size_t base = r.offsets.size();
        r.offsets.resize(base + size_t(perMatch));
        int* o = r.offsets.data() + base;
        for (int k = 0; k < perMatch; ++k) o[k] = ov[k] == PCRE2_UNSET ? -1 : int(ov[k]);
        if (!flags.global) break;
        PCRE2_SIZE next = ov[1];
        if (ov[1] <= ov[0]) {
            // An empty match: go on one unit further (one code point with u).
            next = ov[1] + 1;
            if (flags.unicode && next < length && QChar::isHighSurrogate(text[qsizetype(ov[1])].unicode()) &&
                QChar::isLowSurrogate(text[qsizetype(next)].unicode()))
                ++next;
        }
        position = next;
    }
    if (!r.error.isEmpty()) r.offsets.clear();
    return r;
}

}  // namespace regex_tool
