#define PCRE2_CODE_UNIT_WIDTH 16
#include "logic/dev/regex_tool.h"
#include <QElapsedTimer>
#include <QStringList>
#include <pcre2.h>
#include <QHash>
#include <algorithm>
#include <map>
#include <memory>

namespace regex_tool {

namespace {
// Sets as PCRE2 class contents (ALT_BSUX: \uHHHH escapes).
const QString kSpaceSet = QStringLiteral(
    "\\u0009\\u000A\\u000B\\u000C\\u000D\\u0020\\u00A0\\u1680\\u2000-\\u200A\\u2028\\u2029\\u202F\\u205F\\u3000\\uFEFF");
const QString kLineTerminators = QStringLiteral("\\u000A\\u000D\\u2028\\u2029");
const QString kDigitSet = QStringLiteral("0-9");
const QString kWordSet = QStringLiteral("A-Za-z0-9_");
// PCRE2 compiles patterns up to 64 K code units (as most builds are linked).
constexpr qsizetype kMaxTranslated = 4 * 1024 * 1024;

bool isHex(QChar c) { return (c >= u'0' && c <= u'9') || ((c.unicode() | 0x20) >= u'a' && (c.unicode() | 0x20) <= u'f'); }
int hexOf(QChar c) { return c <= u'9' ? c.unicode() - u'0' : (c.unicode() | 0x20) - u'a' + 10; }

QString unitEscape(char32_t cp)
{
    if ((cp >= u'0' && cp <= u'9') || (cp >= u'a' && cp <= u'z') || (cp >= u'A' && cp <= u'Z')) return QString(QChar(char16_t(cp)));
    if (cp > 0xFFFF) return QStringLiteral("\\u{%1}").arg(quint32(cp), 0, 16);
    return QStringLiteral("\\u%1").arg(quint32(cp), 4, 16, QLatin1Char('0'));
}

// Case-insensitive matching as JavaScript defines it: two characters match
// when their canonical forms are equal. Without u the canonical form of a
// UTF-16 unit is its upper-case form, kept as is when upper-casing gives more
// than one unit or would turn a non-ASCII unit into ASCII ("ſ" stays "ſ", so
// /s/i does not match it); with u it is the simple case folding of the code
// point. An orbit is the set of characters that share one canonical form;
// only orbits of two or more are kept.
class CaseOrbits {
public:
    explicit CaseOrbits(bool unicode) : unicode_(unicode)
    {
        std::map<char32_t, std::vector<char32_t>> byCanonical;
        if (!unicode) {
            canonical16_.resize(0x10000);
            for (char32_t c = 0; c < 0x10000; ++c) {
                char16_t k = char16_t(c);
                // A unit whose simple upper case is itself has no single-unit upper case either.
                if (QChar::toUpper(c) != c) {
                    const QString up = QString(QChar(char16_t(c))).toUpper();
                    if (up.size() == 1 && !(c >= 128 && up[0].unicode() < 128)) k = up[0].unicode();
                }
                canonical16_[c] = k;
                if (k != c) byCanonical[k].push_back(c);
            }
        } else {
            for (char32_t c = 0; c <= 0x10FFFF; ++c) {
                if (c == 0xD800) c = 0xE000;
                const char32_t k = QChar::toCaseFolded(c);
                if (k != c) byCanonical[k].push_back(c);
            }
        }
        for (auto& [key, members] : byCanonical) {
            if (canonical(key) == key) members.push_back(key);
            std::sort(members.begin(), members.end());
            const int index = int(orbits_.size());
            for (char32_t m : members) cased_.emplace_back(m, index);
            orbits_.push_back(std::move(members));
        }
        std::sort(cased_.begin(), cased_.end());
    }

    char32_t canonical(char32_t c) const
    {
        if (!unicode_) return c < 0x10000 ? canonical16_[c] : c;
        return QChar::toCaseFolded(c);
    }
    // The orbit of c (c included), or null when no other character folds with it.
    const std::vector<char32_t>* orbitOf(char32_t c) const
    {
        const auto it = std::lower_bound(cased_.begin(), cased_.end(), std::make_pair(c, -1));
        return it != cased_.end() && it->first == c ? &orbits_[size_t(it->second)] : nullptr;
    }
    // Every character with an orbit, ascending, with its orbit's index.
    const std::vector<std::pair<char32_t, int>>& cased() const { return cased_; }
    const std::vector<char32_t>& orbit(int index) const { return orbits_[size_t(index)]; }

private:
    bool unicode_;
    std::vector<char16_t> canonical16_;
    std::vector<std::pair<char32_t, int>> cased_;
    std::vector<std::vector<char32_t>> orbits_;
};

// Built on first use: the code-point table reads every code point once.
const CaseOrbits& caseOrbits(bool unicode)
{
    if (unicode) {
        static const CaseOrbits codePoints(true);
        return codePoints;
    }
    static const CaseOrbits units(false);
    return units;
}

class Translator {
public:
    Translator(QStringView p, const Flags& f) : p_(p), f_(f), wordSet_(kWordSet)
    {
        if (f_.ignoreCase) {
            orbits_ = &caseOrbits(f_.unicode);
            // With i and u, \w also takes what folds to a word character (ſ, K).
            classRanges_ = {{'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}};
            wordSet_ += caseExtras();
            classRanges_.clear();
        }
    }

    bool run(QString& out, QString& error)
    {
        prescan();
        while (i_ < p_.size()) {
            // Case closure can make classes long; far past what PCRE2
            // compiles, stop before the text itself gets large.
            if (!atom(out) || (out.size() > kMaxTranslated && !fail(QStringLiteral("表达式过长")))) {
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
        case u'w': positive += wordSet_; return true;
        case u's': positive += kSpaceSet; return true;
        case u'D': negated << kDigitSet; return true;
        case u'W': negated << wordSet_; return true;
        case u'S': negated << kSpaceSet; return true;
        default: return false;
        }
    }

    bool unicodeProperty(QString& property)
    {
        // \p{...} / \P{...} with u: PCRE2 reads the same syntax.
        const qsizetype close = p_.indexOf(u'}', i_);
        if (at(i_ + 1) != u'{' || close < 0) return fail(QStringLiteral("无效的属性名"));
        property = u'\\' + p_.mid(i_, close + 1 - i_).toString();
        i_ = close + 1;
        return true;
    }

    // A character outside a class: with i, the class of its orbit; with u, a
    // lone surrogate matches nothing (well-formed text has none, and PCRE2
    // refuses the code point).
    void literal(QString& out, char32_t cp)
    {
        if (f_.unicode && cp >= 0xD800 && cp <= 0xDFFF) {
            out += QStringLiteral("[]");
            return;
        }
        if (orbits_) {
            if (const std::vector<char32_t>* orbit = orbits_->orbitOf(cp)) {
                out += u'[';
                for (char32_t m : *orbit) out += unitEscape(m);
                out += u']';
                return;
            }
        }
        out += unitEscape(cp);
    }

    // A class member range, recorded for case closure; with u the surrogate
    // code points are left out.
    void addRange(QString& positive, char32_t from, char32_t to)
    {
        classRanges_.emplace_back(from, to);
        auto put = [&positive](char32_t a, char32_t b) {
            positive += unitEscape(a);
            if (b != a) positive += u'-' + unitEscape(b);
        };
        if (f_.unicode && from <= 0xDFFF && to >= 0xD800) {
            if (from < 0xD800) put(from, 0xD7FF);
            if (to > 0xDFFF) put(0xE000, to);
            return;
        }
        put(from, to);
    }

    // With i a class matches every character whose canonical form is that
    // of a member: the members' orbits, as class contents. The sets \d, \s
    // and \w (extended above) are closed already; properties are asked of
    // PCRE2 one cased character at a time.
    QString caseExtras()
    {
        std::vector<char32_t> extra;
        const auto& cased = orbits_->cased();
        for (const auto& [from, to] : classRanges_) {
            for (auto it = std::lower_bound(cased.begin(), cased.end(), std::make_pair(from, -1));
                 it != cased.end() && it->first <= to; ++it) {
                const std::vector<char32_t>& orbit = orbits_->orbit(it->second);
                extra.insert(extra.end(), orbit.begin(), orbit.end());
            }
        }
        for (const QString& property : classProperties_) {
            const std::vector<char32_t>& members = propertyOrbits(property);
            extra.insert(extra.end(), members.begin(), members.end());
        }
        std::sort(extra.begin(), extra.end());
        extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
        QString text;
        for (size_t k = 0; k < extra.size();) {
            size_t run = k;
            while (run + 1 < extra.size() && extra[run + 1] == extra[run] + 1) ++run;
            text += unitEscape(extra[k]);
            if (run > k) text += u'-' + unitEscape(extra[run]);
            k = run + 1;
        }
        return text;
    }

    // The orbits of the cased characters a property matches.
    const std::vector<char32_t>& propertyOrbits(const QString& property)
    {
        auto it = propertyOrbits_.find(property);
        if (it != propertyOrbits_.end()) return *it;
        std::vector<char32_t>& members = propertyOrbits_[property];
        const QString cls = u'[' + property + u']';
        int code = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(cls.utf16()), PCRE2_SIZE(cls.size()),
                                       PCRE2_UTF | PCRE2_UCP, &code, &offset, nullptr);
        if (!re) return members;  // the whole pattern's compile names the error
        pcre2_match_data* md = pcre2_match_data_create(1, nullptr);
        for (const auto& [c, orbit] : orbits_->cased()) {
            char16_t units[2];
            const PCRE2_SIZE n = QChar::requiresSurrogates(c) ? 2 : 1;
            if (n == 2) {
                units[0] = QChar::highSurrogate(c);
                units[1] = QChar::lowSurrogate(c);
            } else {
                units[0] = char16_t(c);
            }
            if (pcre2_match(re, reinterpret_cast<PCRE2_SPTR16>(units), n, 0, PCRE2_ANCHORED, md, nullptr) > 0) {
                const std::vector<char32_t>& o = orbits_->orbit(orbit);
                members.insert(members.end(), o.begin(), o.end());
            }
        }
        pcre2_match_data_free(md);
        pcre2_code_free(re);
        return members;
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
        classRanges_.clear();
        classProperties_.clear();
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
                    addRange(positive, char32_t(from), char32_t(from));
                    addRange(positive, u'-', u'-');
                    positive += setPart;
                    negated << setNeg;
                    continue;
                }
                if (to < from) {
                    i_ = save;
                    return fail(QStringLiteral("字符类中的范围顺序颠倒"));
                }
                addRange(positive, char32_t(from), char32_t(to));
                continue;
            }
            addRange(positive, char32_t(from), char32_t(from));
        }
        if (!closed) return fail(QStringLiteral("字符类缺少 ]"));
        if (orbits_) positive += caseExtras();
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
            QString property;
            if (!unicodeProperty(property)) return false;
            positive += property;
            classProperties_ << property;
            return true;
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
        // Where the body of a group that closed just before starts in out.
        const qsizetype previousBody = closedBody_;
        closedBody_ = -1;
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
            openBodies_.push_back(out.size());
            i_ = k;
            quantifiable_ = false;
            return true;
        }
        case u'|':
            // Each further alternative passes the clock's callout: a chain of
            // alternations is what makes backtracking blow up.
            ++i_;
            out += QStringLiteral("|(?C)");
            quantifiable_ = false;
            return true;
        case u')':
            ++i_;
            out += c;
            if (!openBodies_.empty()) {
                closedBody_ = openBodies_.back();
                openBodies_.pop_back();
            }
            return true;
        case u'*':
        case u'+':
        case u'?':
            if (!wasQuantifiable) return fail(QStringLiteral("量词前没有可重复的内容"));
            if (c != u'?') loopBody(out, previousBody);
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
                // {n} with n > 1, {n,} and {n,m} with m > 1 repeat.
                const QStringView bounds = p_.mid(digits, k - digits);
                const qsizetype comma = bounds.indexOf(u',');
                const QStringView last = comma < 0 ? bounds : bounds.mid(comma + 1);
                bool small = false;
                const qulonglong most = last.toULongLong(&small);
                if (last.isEmpty() || !small || most > 1) loopBody(out, previousBody);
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
        default: {
            // Escaped: '#', ' ' and the like stay literal in every mode.
            char32_t cp = c.unicode();
            ++i_;
            if (f_.unicode && c.isHighSurrogate() && at(i_).isLowSurrogate()) cp = QChar::surrogateToUcs4(c, p_[i_++]);
            literal(out, cp);
            return true;
        }
        }
    }

    // A repeated group's body starts with the clock's callout, so every
    // iteration passes it.
    static void loopBody(QString& out, qsizetype body)
    {
        if (body >= 0) out.insert(body, QStringLiteral("(?C)"));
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
            const QString w = QStringLiteral("[") + wordSet_ + u']';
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
                // With i, PCRE2 compares caselessly by its own rules; the
                // callout then holds the text to JavaScript's.
                out += orbits_ ? QStringLiteral("(?:(?i:\\g{%1})(?C{%1}))").arg(n) : QStringLiteral("(?:\\g{%1})").arg(n);
                i_ = k;
                return true;
            }
            if (f_.unicode) return fail(QStringLiteral("无效的反向引用"));
        }
        if (e == u'k' && (f_.unicode || named_)) {
            const qsizetype close = p_.indexOf(u'>', i_);
            if (at(i_ + 1) != u'<' || close < 0) return fail(QStringLiteral("无效的命名引用"));
            const QStringView name = p_.mid(i_ + 2, close - i_ - 2);
            if (orbits_ && !name.contains(u'}'))
                out += QStringLiteral("(?:(?i:\\k<%1>)(?C{%1}))").arg(name);
            else
                out += u'\\' + p_.mid(i_, close + 1 - i_).toString();
            i_ = close + 1;
            return true;
        }
        if (f_.unicode && (e == u'p' || e == u'P')) {
            QString property;
            if (!unicodeProperty(property)) return false;
            if (orbits_) {
                classRanges_.clear();
                classProperties_ = QStringList{property};
                out += u'[' + property + caseExtras() + u']';
            } else {
                out += property;
            }
            return true;
        }
        const long long v = characterEscape(false);
        if (v == -2) return false;
        literal(out, char32_t(v));
        return true;
    }

    QStringView p_;
    const Flags& f_;
    qsizetype i_ = 0;
    int groups_ = 0;
    bool named_ = false;
    bool quantifiable_ = false;
    QString error_;
    QString wordSet_;
    // Where the bodies of the open groups start in the output, and that of
    // the group closed by the last atom (-1 when it was no group).
    std::vector<qsizetype> openBodies_;
    qsizetype closedBody_ = -1;
    const CaseOrbits* orbits_ = nullptr;  // with i
    // The class being read: its ranges and properties, for case closure.
    std::vector<std::pair<char32_t, char32_t>> classRanges_;
    QStringList classProperties_;
    QHash<QString, std::vector<char32_t>> propertyOrbits_;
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

QString truncatedNote(qsizetype shown) { return QStringLiteral("已显示前 %1 个匹配").arg(shown); }

namespace {
// What the callout needs: the clock and the caller's cancel question, and
// for caseless backreferences the subject and the fold table.
struct CalloutState {
    QElapsedTimer clock;
    qint64 budgetMs = 0;
    const std::function<bool()>* cancelled = nullptr;
    bool timedOut = false;
    bool stopped = false;
    const pcre2_code* code = nullptr;
    const char16_t* subject = nullptr;
    const CaseOrbits* orbits = nullptr;
    bool unicode = false;
};

constexpr int kStopCallout = PCRE2_ERROR_CALLOUT;

// The next code point of s at k (a lone surrogate as itself).
char32_t codePointAt(const char16_t* s, PCRE2_SIZE& k, PCRE2_SIZE end, bool unicode)
{
    const char16_t u = s[k++];
    if (unicode && QChar::isHighSurrogate(u) && k < end && QChar::isLowSurrogate(s[k])) return QChar::surrogateToUcs4(u, s[k++]);
    return u;
}

// After a caseless backreference: the text it took must equal the group's
// text character by character under JavaScript's canonical forms.
int checkBackreference(const pcre2_callout_block* b, const CalloutState& s)
{
    const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(b->callout_string),
                                            qsizetype(b->callout_string_length));
    bool isNumber = false;
    int group = name.toInt(&isNumber);
    if (!isNumber) group = pcre2_substring_number_from_name(s.code, reinterpret_cast<PCRE2_SPTR16>(name.utf16()));
    if (group <= 0 || uint32_t(group) >= b->capture_top) return 0;  // an unset group matches the empty text
    const PCRE2_SIZE from = b->offset_vector[2 * group], to = b->offset_vector[2 * group + 1];
    if (from == PCRE2_UNSET || to < from) return 0;
    const PCRE2_SIZE length = to - from;
    if (b->current_position < length) return 1;
    PCRE2_SIZE a = from, c = b->current_position - length;
    while (a < to) {
        if (s.orbits->canonical(codePointAt(s.subject, a, to, s.unicode)) !=
            s.orbits->canonical(codePointAt(s.subject, c, b->current_position, s.unicode)))
            return 1;  // no match here: backtrack
    }
    return 0;
}

int onCallout(pcre2_callout_block* b, void* data)
{
    auto& s = *static_cast<CalloutState*>(data);
    if (b->callout_string && s.orbits) {
        const int rc = checkBackreference(b, s);
        if (rc != 0) return rc;
    }
    if (s.cancelled && *s.cancelled && (*s.cancelled)()) {
        s.stopped = true;
        return kStopCallout;
    }
    if (s.clock.elapsed() > s.budgetMs) {
        s.timedOut = true;
        return kStopCallout;
    }
    return 0;
}
}  // namespace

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
    // No PCRE2_CASELESS: the translator spells out JavaScript's case folding.
    uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY |
                       PCRE2_UCP;
    if (flags.multiline) options |= PCRE2_MULTILINE;
    if (flags.dotAll) options |= PCRE2_DOTALL;
    if (flags.unicode) options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    int code = 0;
    PCRE2_SIZE offset = 0;
    auto compile = [&](const QString& source) {
        return std::unique_ptr<pcre2_code, CodeDeleter>(pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(source.utf16()),
                                                                      PCRE2_SIZE(source.size()), options, &code,
                                                                      &offset, cctx.get()));
    };
    std::unique_ptr<pcre2_code, CodeDeleter> re = compile(translated);
    if (!re) {
        r.error = QStringLiteral("正则表达式错误: ") + pcreMessage(code);
        return r;
    }
    // Every iteration of a repeated group and every further alternative
    // passes a callout, where the clock is checked. The interpreter also
    // gets one at the start: its match limit counts per start position, so a
    // scan that fails at each position would otherwise run on unchecked.
    // JIT code goes without that one, which would cost it its skipping over
    // such scans.
    const bool jit = pcre2_jit_compile(re.get(), PCRE2_JIT_COMPLETE) == 0;
    if (!jit) {
        if (auto checked = compile(QStringLiteral("(?C)") + translated)) re = std::move(checked);
    }
    uint32_t captures = 0;
    pcre2_pattern_info(re.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    r.groupCount = int(captures);

    CalloutState state;
    state.budgetMs = budgetMs;
    state.cancelled = &cancelled;
    state.code = re.get();
    state.subject = text.utf16();
    state.orbits = flags.ignoreCase ? &caseOrbits(flags.unicode) : nullptr;
    state.unicode = flags.unicode;

    // One call is stopped by the callout once the budget is spent. Between
    // two callouts (single repeats backtracking against the items after
    // them) the match limit bounds the work at one start position: a few
    // tenths of the budget in the interpreter, less with JIT. The heap limit
    // bounds the interpreter's backtracking frames, whose size grows with
    // the number of groups.
    std::unique_ptr<pcre2_match_context, CodeDeleter> mctx(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(mctx.get(), uint32_t(std::clamp<qint64>(qint64(budgetMs) * 5000, 100000, 100000000)));
    pcre2_set_depth_limit(mctx.get(), 100000);
    pcre2_set_heap_limit(mctx.get(), 32 * 1024);  // KiB
    pcre2_set_callout(mctx.get(), onCallout, &state);
    std::unique_ptr<pcre2_jit_stack, CodeDeleter> jitStack;
    if (jit) {
        jitStack.reset(pcre2_jit_stack_create(64 * 1024, 16 * 1024 * 1024, nullptr));
        if (jitStack) pcre2_jit_stack_assign(mctx.get(), nullptr, jitStack.get());
    }
    std::unique_ptr<pcre2_match_data, CodeDeleter> md(pcre2_match_data_create_from_pattern(re.get(), nullptr));
    const auto* subject = reinterpret_cast<PCRE2_SPTR16>(text.utf16());
    const PCRE2_SIZE length = PCRE2_SIZE(text.size());
    const int perMatch = 2 + 2 * r.groupCount;
    // Stored matches stop at kMaxMatches, or earlier when many groups would
    // make them larger than about 32 MB.
    const qsizetype maxMatches = std::min<qsizetype>(kMaxMatches, std::max<qsizetype>(1, kMaxStoredOffsets / perMatch));

    state.clock.start();
    PCRE2_SIZE position = 0;
    while (position <= length) {
        if (cancelled && cancelled()) break;
        if (state.clock.elapsed() > budgetMs) {
            r.error = timeoutMessage();
            r.timedOut = true;
            break;
        }
        const int rc = pcre2_match(re.get(), subject, length, position, flags.sticky ? PCRE2_ANCHORED : 0, md.get(),
                                   mctx.get());
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) {
            if (state.stopped) break;
            if (state.timedOut || rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
                rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT || rc == PCRE2_ERROR_NOMEMORY) {
                r.error = timeoutMessage();
                r.timedOut = true;
            } else {
                r.error = QStringLiteral("匹配失败: ") + pcreMessage(rc);
            }
            break;
        }
        if (r.matchCount() == maxMatches) {
            r.truncated = true;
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
