/*
 * Turns Chinese text into pinyin syllables and tests typed letters against them. readings gives
 * one character's pinyin from an ICU transliterator built on first use, plus a fixed table of
 * extra readings. syllables splits text into Latin words and per-character reading lists, and
 * matches walks that list with a memoised depth-first search.
 */
#include "logic/shared/pinyin.h"
#include <QHash>
#include <QSet>
#include <memory>
#include <mutex>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace pinyin {

namespace {
// Characters with more than one common reading: the transliteration gives one
// of them, these add the others.
const QHash<char32_t, QStringList>& otherReadings()
{
    // readings() skips any entry already given by the transliterator, so an entry may repeat the
    // main reading.
    static const QHash<char32_t, QStringList> table = {
        {U'行', {"xing", "hang"}}, {U'长', {"chang", "zhang"}}, {U'重', {"zhong", "chong"}}, {U'解', {"jie", "xie"}},
        {U'查', {"cha", "zha"}},   {U'率', {"lv", "shuai"}},    {U'乐', {"le", "yue"}},      {U'差', {"cha", "chai"}},
        {U'调', {"tiao", "diao"}}, {U'还', {"huan", "hai"}},    {U'便', {"bian", "pian"}},   {U'传', {"chuan", "zhuan"}},
        {U'转', {"zhuan"}},        {U'和', {"he", "hu", "huo"}}, {U'地', {"di", "de"}},       {U'得', {"de", "dei"}},
        {U'的', {"de", "di"}},     {U'了', {"le", "liao"}},     {U'藏', {"cang", "zang"}},   {U'数', {"shu"}},
        {U'种', {"zhong"}},        {U'区', {"qu", "ou"}},       {U'参', {"can", "shen"}},    {U'省', {"sheng", "xing"}},
        {U'将', {"jiang"}},        {U'朝', {"chao", "zhao"}},   {U'降', {"jiang", "xiang"}}, {U'给', {"gei", "ji"}},
    };
    return table;
}

bool isHan(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2A6DF) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

QString transliterated(char32_t c)
{
    static std::mutex lock;
    static std::unique_ptr<icu::Transliterator> han;
    static bool tried = false;
    std::lock_guard<std::mutex> hold(lock);
    // Creation is tried once, under the lock. If ICU fails, han stays null and every later call
    // returns an empty string, so only the table remains. The lock stays held through
    // transliterate because all callers share the one instance.
    if (!tried) {
        tried = true;
        UErrorCode status = U_ZERO_ERROR;
        han.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) han.reset();
    }
    if (!han) return {};
    icu::UnicodeString s{static_cast<UChar32>(c)};
    han->transliterate(s);
    QString out;
    // Only a to z is kept, so a character with no Latin output gives an empty string.
    for (int i = 0; i < s.length(); ++i) {
        const char16_t u = s.charAt(i);
        if ((u >= u'a' && u <= u'z')) out += QChar(u);
    }
    return out;
}

bool isWordChar(char32_t c) { return (c < 0x80 && (QChar::isLetterOrNumber(c))) || (c >= 0xC0 && c < 0x250); }

// Whether query[pos..] reads from syllable i on (memo: positions known to fail).
bool matchFrom(const Syllables& s, QStringView q, qsizetype i, qsizetype pos, QSet<qint64>& failed)
{
    if (pos == q.size()) return true;
    if (i == s.size()) return false;
    // The key packs the syllable index into the high 32 bits and the query position into the low.
    // The outcome depends only on this pair, so a recorded failure holds for every later path and
    // every start.
    const qint64 key = (qint64(i) << 32) | qint64(pos);
    if (failed.contains(key)) return false;
    for (const QString& r : s[i]) {
        const qsizetype longest = std::min(r.size(), q.size() - pos);
        // Prefixes are tried longest first. Example: syllables [ha][xi] and query hx. The prefix
        // ha fails and h matches. Then xi is cut to length 1, x matches and the query is used up.
        for (qsizetype n = longest; n >= 1; --n) {
            if (QStringView(r).left(n) != q.mid(pos, n)) continue;
            if (matchFrom(s, q, i + 1, pos + n, failed)) return true;
        }
    }
    failed.insert(key);
    return false;
}
}  // namespace

QStringList readings(char32_t c)
{
    if (!isHan(c)) return {};
    QStringList out;
    const QString main = transliterated(c);
    if (!main.isEmpty()) out << main;
    for (const QString& r : otherReadings().value(c))
        if (!out.contains(r)) out << r;
    return out;
}

Syllables syllables(const QString& text)
{
    Syllables out;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty()) out << QStringList{word.toLower()};
        word.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        if (isWordChar(c)) {
            word += QString::fromUcs4(&c, 1);
            continue;
        }
        flush();
        const QStringList r = readings(c);
        if (!r.isEmpty()) out << r;
    }
    flush();
    return out;
}

bool matches(const Syllables& syllables, QStringView query, bool fromStart)
{
    if (query.isEmpty()) return false;
    QSet<qint64> failed;
    // With fromStart only index 0 is tried, or none when there are no syllables. The memo is
    // shared across starts.
    const qsizetype starts = fromStart ? std::min<qsizetype>(1, syllables.size()) : syllables.size();
    for (qsizetype i = 0; i < starts; ++i)
        if (matchFrom(syllables, query, i, 0, failed)) return true;
    return false;
}

}  // namespace pinyin
