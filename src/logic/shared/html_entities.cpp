/*
 * Decodes and encodes HTML character references. decode scans for each "&" and hands the text
 * after it to decodeOne. decodeOne reads either a numeric reference or the longest matching name
 * from a sorted table, and reports how many units it took. Anything it cannot read stays as a
 * literal "&". encode maps single UTF-16 units through a fixed switch.
 */
#include "logic/shared/html_entities.h"
#include <algorithm>
#include <cstring>
#include <iterator>

namespace html_entities {

namespace {
struct Named {
    const char* name;  // without "&"; with ";" unless it is a legacy form
    char32_t first;
    char32_t second;   // 0: one code point
};
// findName binary-searches this table with strcmp, so the included entries must be sorted in
// strcmp order.
constexpr Named kNamed[] = {
#include "logic/shared/html_entities.inc"
};
// A run of letters and digits is cut at this length; decodeOne's key buffer adds room for ";" and
// the terminator.
constexpr qsizetype kLongestName = 32;  // with its ";"

// What HTML reads for "&#128;" to "&#159;": the Windows-1252 characters; 0
// where that code page has none and the number stays the code point.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

const Named* findName(const char* key)
{
    const auto* end = std::end(kNamed);
    const auto* it = std::lower_bound(std::begin(kNamed), end, key,
                                      [](const Named& e, const char* k) { return std::strcmp(e.name, k) < 0; });
    return it != end && std::strcmp(it->name, key) == 0 ? it : nullptr;
}

bool isAsciiAlnum(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

int digitOf(char16_t c, int base)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

char32_t numericCharacter(quint64 value)
{
    // Example: "&#0;", "&#xD800;" and "&#1114112;" all give U+FFFD.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
    if (value >= 0x80 && value <= 0x9F && kWindows1252[value - 0x80]) return kWindows1252[value - 0x80];
    return char32_t(value);
}

void appendCodePoint(QString& out, char32_t cp)
{
    // Code points above U+FFFF are split into a high and a low surrogate.
    if (cp > 0xFFFF) {
        out += QChar(QChar::highSurrogate(cp));
        out += QChar(QChar::lowSurrogate(cp));
    } else {
        out += QChar(char16_t(cp));
    }
}

// The reference at the start of `rest` (the text just after "&"): appends its
// characters and returns how many units of `rest` it takes, 0 for none.
qsizetype decodeOne(QStringView rest, QString& out)
{
    if (rest.startsWith(u'#')) {
        const bool hex = rest.size() > 1 && (rest[1] == u'x' || rest[1] == u'X');
        const int base = hex ? 16 : 10;
        const qsizetype start = hex ? 2 : 1;
        qsizetype i = start;
        quint64 value = 0;
        // Example: "#x41;" sets base 16 and start 2, reads 4 and 1 into 0x41, stops at ";" and
        // returns 5, so the ";" is consumed.
        for (int d; i < rest.size() && (d = digitOf(rest[i].unicode(), base)) >= 0; ++i)
            value = std::min<quint64>(value * quint64(base) + quint64(d), 0x110000);  // past the last code point it stays past
        // No digit after "#" or "#x", as in "&#;", means nothing is taken.
        if (i == start) return 0;
        appendCodePoint(out, numericCharacter(value));
        return i < rest.size() && rest[i] == u';' ? i + 1 : i;
    }
    qsizetype run = 0;
    while (run < rest.size() && run < kLongestName && isAsciiAlnum(rest[run].unicode())) ++run;
    if (run == 0) return 0;
    char key[kLongestName + 2];
    for (qsizetype k = 0; k < run; ++k) key[k] = char(rest[k].unicode());
    const Named* found = nullptr;
    qsizetype used = 0;
    // With ";" after the run, the full name is tried first. Only if it fails do the shortening
    // lookups run, and these match only legacy entries stored without ";". Example: for "notit;"
    // the full name fails and the loop shortens to "not", returning 3, so "it;" stays text.
    if (run < rest.size() && rest[run] == u';') {
        key[run] = ';';
        key[run + 1] = '\0';
        if ((found = findName(key))) used = run + 1;
    }
    // The longest legacy name (written without ";") the run starts with.
    for (qsizetype len = run; !found && len >= 2; --len) {
        key[len] = '\0';
        if ((found = findName(key))) used = len;
    }
    if (!found) return 0;
    appendCodePoint(out, found->first);
    if (found->second) appendCodePoint(out, found->second);
    return used;
}
}  // namespace

QString decode(QStringView text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0) return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (amp >= 0) {
        out += text.mid(from, amp - from);
        const qsizetype used = decodeOne(text.mid(amp + 1), out);
        if (used == 0) out += u'&';
        // Resumes just after the consumed reference, or just after the lone "&" when nothing was
        // taken.
        from = amp + 1 + used;
        amp = text.indexOf(u'&', from);
    }
    out += text.mid(from);
    return out;
}

QString encode(QStringView text)
{
    QString out;
    // The reserve allows one eighth of growth for entities; longer output just reallocates.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        const char* entity = nullptr;
        switch (c.unicode()) {
        case u'&': entity = "&amp;"; break;
        case u'<': entity = "&lt;"; break;
        case u'>': entity = "&gt;"; break;
        case u'"': entity = "&quot;"; break;
        case u'\'': entity = "&#39;"; break;
        case 0x00A0: entity = "&nbsp;"; break;
        case 0x00A9: entity = "&copy;"; break;
        case 0x00AE: entity = "&reg;"; break;
        case 0x2122: entity = "&trade;"; break;
        case 0x20AC: entity = "&euro;"; break;
        case 0x00A3: entity = "&pound;"; break;
        case 0x00A5: entity = "&yen;"; break;
        case 0x00B0: entity = "&deg;"; break;
        case 0x00B1: entity = "&plusmn;"; break;
        case 0x00D7: entity = "&times;"; break;
        case 0x00F7: entity = "&divide;"; break;
        default: break;
        }
        // Units with no entity, surrogate halves included, are copied one by one.
        if (entity)
            out += QLatin1String(entity);
        else
            out += c;
    }
    return out;
}

}  // namespace html_entities
