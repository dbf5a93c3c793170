/*
 * Reads two kinds of gold price pages with regular expressions: the exchange's delayed quote
 * report, and a news column together with the recycling price articles it links to. parseSgeQuotes
 * works on the report alone. findRecycleArticles picks article links from a column page, and each
 * picked page then goes to parseRecycleArticle with that link's title and address. Cell text goes
 * through html_text for entity decoding or tag stripping, and nothing here fetches a page.
 */
#include "logic/life/gold_price.h"
#include "logic/shared/html_text.h"
#include <QRegularExpression>
#include <QSet>

namespace gold_price {

namespace {
constexpr auto kOpts = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto kOptsCi = QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;
}  // namespace

SgeData parseSgeQuotes(const QString& page)
{
    // The date is the first match anywhere on the page, kept as the page writes it; data.date
    // stays empty when there is none.
    static const QRegularExpression dateRe(QStringLiteral("上海黄金交易所([0-9]{4}年[0-9]{2}月[0-9]{2}日)延时行情"), kOpts);
    // A quote row is exactly five cells, a name and then four numbers, and only the second cell
    // may be wrapped in a span. A row with another cell count or a non-numeric value does not
    // match.
    static const QRegularExpression rowRe(
        QStringLiteral("<tr[^>]*>\\s*<td[^>]*>\\s*([^<]+?)\\s*</td>\\s*<td[^>]*>\\s*(?:<span[^>]*>)?\\s*([0-9.]+)\\s*(?:</span>)?\\s*</td>\\s*<td[^>]*>\\s*([0-9.]+)\\s*</td>\\s*<td[^>]*>\\s*([0-9.]+)\\s*</td>\\s*<td[^>]*>\\s*([0-9.]+)\\s*</td>\\s*</tr>"),
        kOptsCi);
    SgeData data;
    const QRegularExpressionMatch d = dateRe.match(page);
    if (d.hasMatch()) data.date = d.captured(1);
    auto it = rowRe.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        SgeQuote q{html_text::decodeEntities(m.captured(1)).trimmed(), m.captured(2), m.captured(3), m.captured(4), m.captured(5)};
        // Compared as text, so only a latest price written exactly "0.0" drops the row.
        if (q.name.isEmpty() || q.latest == QLatin1String("0.0")) continue;
        data.quotes << q;
    }
    return data;
}

QList<Candidate> findRecycleArticles(const QString& page, const QString& newsOrigin)
{
    // Built on each call because the origin varies; escape makes the origin's dots and slashes
    // literal.
    const QRegularExpression re(QStringLiteral("<a href=\"(") + QRegularExpression::escape(newsOrigin) +
                                    QStringLiteral("/home/jg\\d+\\.html)\" title=\"([^\"]+)\">"),
                                kOptsCi);
    static const QStringList second = {QStringLiteral("黄金"), QStringLiteral("金条"), QStringLiteral("金店"),
                                       QStringLiteral("老凤祥")};
    QList<Candidate> out;
    QSet<QString> seen;
    auto it = re.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString url = m.captured(1);
        const QString title = html_text::decodeEntities(m.captured(2)).trimmed();
        // An address is marked seen only after its title passes the checks below, so a later link
        // to it with a qualifying title can still be taken.
        if (url.isEmpty() || title.isEmpty() || seen.contains(url)) continue;
        if (!title.contains(QStringLiteral("回收"))) continue;
        if (std::none_of(second.begin(), second.end(), [&](const QString& k) { return title.contains(k); })) continue;
        seen.insert(url);
        out << Candidate{url, title};
    }
    return out;
}

std::optional<RecycleQuote> parseRecycleArticle(const QString& title, const QString& page, const QString& url)
{
    static const QRegularExpression h1(QStringLiteral("<h1[^>]*>([\\s\\S]*?)</h1>"), kOptsCi);
    static const QRegularExpression table(QStringLiteral("<table[^>]*>([\\s\\S]*?)</table>"), kOptsCi);
    static const QRegularExpression cellRe(QStringLiteral("<t[dh][^>]*>([\\s\\S]*?)</t[dh]>"), kOptsCi);
    static const QRegularExpression dateRe(
        QStringLiteral("(20[0-9]{2}[年/-][0-9]{1,2}[月/-][0-9]{1,2}日?[）\\)]?)"), kOpts);

    const QRegularExpressionMatch hm = h1.match(page);
    const QString heading = html_text::stripHtml(hm.hasMatch() ? hm.captured(1) : title, html_text::Tags::Lines).trimmed();
    const QRegularExpressionMatch tm = table.match(page);
    if (!tm.hasMatch()) return std::nullopt;
    QStringList cells;
    auto it = cellRe.globalMatch(tm.captured(1));
    while (it.hasNext()) {
        const QString cell = html_text::stripHtml(it.next().captured(1), html_text::Tags::Lines).trimmed();
        if (!cell.isEmpty()) cells << cell;
    }
    const qsizetype n = cells.size();
    if (n < 5) return std::nullopt;
    QString name, price, unit, extra, change;
    // With ten or more cells the second group of five (cells 5 to 9) is read, the first five being
    // column heads. With eight or nine cells the price starts at cell 4 and the name is the link
    // title. Five to seven cells set nothing, so the empty price below rejects them.
    if (n >= 10) {
        name = cells[5], price = cells[6], unit = cells[7], extra = cells[8], change = cells[9];
    } else if (n >= 8) {
        name = title, price = cells[4], unit = cells[5], extra = cells[6], change = cells[7];
    }
    if (price.isEmpty()) return std::nullopt;
    const QRegularExpressionMatch dm = dateRe.match(heading);
    RecycleQuote q;
    q.title = heading;
    q.name = name.isEmpty() ? heading : name;
    q.price = price;
    q.unit = unit.isEmpty() ? QStringLiteral("元/克") : unit;
    q.extra = extra;
    q.change = change;
    q.date = dm.hasMatch() ? dm.captured(1) : QString();
    q.url = url;
    return q;
}

}  // namespace gold_price
