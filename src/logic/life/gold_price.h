#pragma once
// The gold price pages: the exchange's delayed quote report and the recycling
// price articles of the news site, read with regular expressions.
#include <QList>
#include <QString>
#include <optional>

namespace gold_price {

struct SgeQuote {
    QString name, latest, high, low, open;
};
struct SgeData {
    QString date;  // "2024年05月01日", empty when not found
    QList<SgeQuote> quotes;
};

struct Candidate {
    QString url, title;
};

struct RecycleQuote {
    QString title, name, price, unit, extra, change, date, url;
};


SgeData parseSgeQuotes(const QString& page);
// Recycling articles on the column page whose address is `newsOrigin` +
// /home/jg<digits>.html and whose title has 回收 and one of 黄金, 金条, 金店,
// 老凤祥; each address once with its first title, in page order.
QList<Candidate> findRecycleArticles(const QString& page, const QString& newsOrigin);
// The quote of one article, when its first table has a price.
std::optional<RecycleQuote> parseRecycleArticle(const QString& title, const QString& page, const QString& url);

// How many qualifying articles a load fetches, one after the other.
inline constexpr int kArticlesFetched = 4;

}  // namespace gold_price
