/*
 * Reads the fuel price pages with regular expressions: the retail table by region, and the
 * commission's announcements. findLatestAnnouncement picks one entry from the listing page. Once
 * that entry's page is fetched, parseAnnouncementDetail reads its title, date and summary, and
 * falls back to the entry's title and date where the page has none. extractAnnouncementSummary
 * picks the single line shown as the summary.
 */
#include "logic/life/oil_price.h"
#include "logic/shared/html_text.h"
#include "logic/shared/page_text.h"
#include <QRegularExpression>
#include <QUrl>

namespace oil_price {

namespace {
constexpr auto kOpts = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto kOptsCi = QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;
}  // namespace

Retail parseRetailPrices(const QString& page)
{
    static const QRegularExpression updated(
        QStringLiteral("数据最后更新时间[：:]\\s*([0-9]{4}-[0-9]{2}-[0-9]{2}\\s+[0-9:]{8})"), kOpts);
    // Cells must be bare <td> tags with no attributes, and a row counts only with a name cell
    // followed by four numeric cells.
    static const QRegularExpression row(
        QStringLiteral("<tr>\\s*<td>\\s*([^<]+?)\\s*</td>\\s*<td>\\s*([0-9.]+)\\s*</td>\\s*<td>\\s*([0-9.]+)\\s*</td>\\s*<td>\\s*([0-9.]+)\\s*</td>\\s*<td>\\s*([0-9.]+)\\s*</td>\\s*</tr>"),
        kOptsCi);
    Retail r;
    const QRegularExpressionMatch u = updated.match(page);
    if (u.hasMatch()) r.updated = u.captured(1).trimmed();
    auto it = row.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        r.rows << Row{html_text::decodeEntities(m.captured(1)), m.captured(2), m.captured(3), m.captured(4), m.captured(5)};
    }
    return r;
}

std::optional<Candidate> findLatestAnnouncement(const QString& listing, const QString& listingUrl)
{
    static const QRegularExpression re(
        QStringLiteral("<li><a href=\"([^\"]+)\"[^>]*title=\"([^\"]*成品油[^\"]*)\">[^<]*</a><span>([0-9/]+)</span></li>"),
        kOptsCi);
    auto it = re.globalMatch(listing);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString title = html_text::decodeEntities(m.captured(2)).trimmed();
        // The regex only checks the raw attribute, so the check is repeated after entities are
        // decoded.
        if (!title.contains(QStringLiteral("成品油"))) continue;
        QString url = m.captured(1);
        // A relative address such as "../a/b.html" is resolved against the listing's own address.
        if (!url.startsWith(QLatin1String("http"))) url = QUrl(listingUrl).resolved(QUrl(url)).toString();
        // Only the first matching entry is considered: when its address is not http(s), nothing is
        // returned and later entries are not tried.
        if (!page_text::isWebAddress(url)) return std::nullopt;
        return Candidate{title, m.captured(3).trimmed(), url};
    }
    return std::nullopt;
}

QString extractAnnouncementSummary(const QString& page)
{
    QStringList lines;
    for (const QString& line : html_text::stripHtml(page, html_text::Tags::Lines).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) lines << t;
    }
    // The first choice is a line with the adjustment phrase or with both 自 and 起. Failing that,
    // any line of at least 18 characters naming 成品油 is used; otherwise a fixed notice.
    for (const QString& line : lines)
        if (line.contains(QStringLiteral("根据近期国际市场油价变化情况")) ||
            (line.contains(QStringLiteral("自")) && line.contains(QStringLiteral("起"))))
            return line;
    for (const QString& line : lines)
        if (line.size() >= 18 && line.contains(QStringLiteral("成品油"))) return line;
    return QStringLiteral("国家发改委成品油价格公告，请以官方发布为准。");
}

Announcement parseAnnouncementDetail(const Candidate& candidate, const QString& rawPage)
{
    static const QRegularExpression h1(QStringLiteral("<h1[^>]*>([\\s\\S]*?)</h1>"), kOptsCi);
    static const QRegularExpression dateRe(QStringLiteral("(20[0-9]{2}[年/-][0-9]{1,2}[月/-][0-9]{1,2}日?)"), kOpts);
    QString page = rawPage;
    // Carriage returns are removed first, so no stripped line keeps a trailing "\r".
    page.remove(QLatin1Char('\r'));
    const QRegularExpressionMatch hm = h1.match(page);
    const QString heading = hm.hasMatch() ? hm.captured(1) : candidate.title;
    Announcement a;
    a.summary = extractAnnouncementSummary(page);
    // The date is the first one found anywhere in the stripped page, not only in the heading.
    const QRegularExpressionMatch dm = dateRe.match(html_text::stripHtml(page, html_text::Tags::Lines));
    a.date = (dm.hasMatch() ? dm.captured(1) : candidate.date).trimmed();
    a.title = html_text::stripHtml(heading, html_text::Tags::Lines).trimmed();
    a.url = candidate.url;
    return a;
}

}  // namespace oil_price
