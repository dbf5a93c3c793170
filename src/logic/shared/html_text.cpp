#include "logic/shared/html_text.h"
#include <QRegularExpression>

namespace html_text {

namespace {
constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto kNoCase = QRegularExpression::CaseInsensitiveOption;

struct Named {
    QLatin1String name;  // between "&" and ";"
    char16_t character;
};
const Named kNamed[] = {
    {QLatin1String("amp"), u'&'},  {QLatin1String("lt"), u'<'},    {QLatin1String("gt"), u'>'},
    {QLatin1String("quot"), u'"'}, {QLatin1String("apos"), u'\''}, {QLatin1String("nbsp"), u' '},
};

// The replacement of "re" matches in text[0, end of the last `closing`): no
// match can end after it, so the regular expression never runs on the rest.
QString replaceBounded(const QString& text, const QRegularExpression& re, QLatin1String closing, const QString& with)
{
    const qsizetype last = text.lastIndexOf(closing, -1, Qt::CaseInsensitive);
    if (last < 0) return text;
    const qsizetype end = last + closing.size();
    QString head = text.left(end);
    head.replace(re, with);
    if (end == text.size()) return head;
    head.append(QStringView(text).mid(end));
    return head;
}

// The character of the digits of "&#…;" or "&#x…;", U+FFFD for none.
char32_t numericReference(QStringView digits, int base)
{
    char32_t value = 0;
    for (QChar c : digits) {
        const int d = base == 16 && c.isLetter() ? (c.toLower().unicode() - u'a' + 10) : c.unicode() - u'0';
        value = value * base + char32_t(d);
        if (value > 0x10FFFF) return 0xFFFD;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
    return value;
}

bool isDigitOf(QChar c, int base)
{
    if (c >= u'0' && c <= u'9') return true;
    if (base != 16) return false;
    const char16_t l = c.toLower().unicode();
    return l >= u'a' && l <= u'f';
}
}  // namespace

QString decodeEntities(const QString& text)
{
    qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0) return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (amp >= 0) {
        out += QStringView(text).mid(from, amp - from);
        const QStringView rest = QStringView(text).mid(amp + 1);
        qsizetype used = 0;  // characters after "&" taken by the reference
        if (rest.startsWith(u'#')) {
            const bool hex = rest.size() > 1 && (rest.at(1) == u'x' || rest.at(1) == u'X');
            const int base = hex ? 16 : 10;
            const qsizetype start = hex ? 2 : 1;
            qsizetype i = start;
            while (i < rest.size() && i - start < 8 && isDigitOf(rest.at(i), base)) ++i;
            if (i > start && i < rest.size() && rest.at(i) == u';') {
                const char32_t cp = numericReference(rest.mid(start, i - start), base);
                out += QString::fromUcs4(&cp, 1);
                used = i + 1;
            }
        } else {
            for (const Named& n : kNamed) {
                if (rest.startsWith(n.name) && rest.size() > n.name.size() && rest.at(n.name.size()) == u';') {
                    out += QChar(n.character);
                    used = n.name.size() + 1;
                    break;
                }
            }
        }
        if (used == 0) out += QLatin1Char('&');
        from = amp + 1 + used;
        amp = text.indexOf(QLatin1Char('&'), from);
    }
    out += QStringView(text).mid(from);
    return out;
}

QString stripHtml(const QString& html, Tags tags)
{
    static const QRegularExpression script(QStringLiteral("<script[\\s\\S]*?</script>"), kNoCase | kUnicode);
    static const QRegularExpression style(QStringLiteral("<style[\\s\\S]*?</style>"), kNoCase | kUnicode);
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"), kUnicode);
    static const QRegularExpression breaks(QStringLiteral("\\n+"), kUnicode);
    const QString with = tags == Tags::Lines ? QStringLiteral("\n") : QString();
    QString s = html;
    if (s.contains(QLatin1Char('<'))) {
        s = replaceBounded(s, script, QLatin1String("</script>"), with);
        s = replaceBounded(s, style, QLatin1String("</style>"), with);
        s = replaceBounded(s, tag, QLatin1String(">"), with);
    }
    s = decodeEntities(s);
    if (tags == Tags::Lines) return s.replace(breaks, QStringLiteral("\n"));
    return s.trimmed();
}

}  // namespace html_text
