/*
 * Turns HTML fragments into plain text. stripHtml removes script and style elements and then every
 * tag, with each pass bounded by replaceBounded. It then decodes references through
 * decodeEntities, which also turns no-break spaces into ASCII spaces.
 */
#include "logic/shared/html_text.h"
#include "logic/shared/html_entities.h"
#include <QRegularExpression>

namespace html_text {

namespace {
constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto kNoCase = QRegularExpression::CaseInsensitiveOption;

// The replacement of "re" matches in text[0, end of the last `closing`): no
// match can end after it, so the regular expression never runs on the rest.
QString replaceBounded(const QString& text, const QRegularExpression& re, QLatin1String closing, const QString& with)
{
    const qsizetype last = text.lastIndexOf(closing, -1, Qt::CaseInsensitive);
    // Without the closing text no match can complete, so the text is returned as it is.
    if (last < 0) return text;
    const qsizetype end = last + closing.size();
    QString head = text.left(end);
    head.replace(re, with);
    if (end == text.size()) return head;
    head.append(QStringView(text).mid(end));
    return head;
}

}  // namespace

QString decodeEntities(const QString& text)
{
    // Text with no "&" and no U+00A0 has nothing to change.
    if (!text.contains(QLatin1Char('&')) && !text.contains(QChar(0xA0))) return text;
    QString out = html_entities::decode(text);
    out.replace(QChar(0xA0), QLatin1Char(' '));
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
        // Script and style go before the generic tag pass, which would otherwise strip only their
        // tags and keep their code as text.
        s = replaceBounded(s, script, QLatin1String("</script>"), with);
        s = replaceBounded(s, style, QLatin1String("</style>"), with);
        s = replaceBounded(s, tag, QLatin1String(">"), with);
    }
    // Decoding after tag removal keeps "&lt;b&gt;" as literal text rather than as a tag to remove.
    s = decodeEntities(s);
    if (tags == Tags::Lines) return s.replace(breaks, QStringLiteral("\n"));
    return s.trimmed();
}

}  // namespace html_text
