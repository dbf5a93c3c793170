/*
 * Lists the search engines offered and builds a search address from an origin, an engine and
 * keywords. Each engine carries the path and query prefix its search needs. The caller supplies
 * the origin, and searchAddress appends the prefix and the percent-encoded keywords to it.
 */
#include "logic/network/smart_search.h"
#include <QUrl>

namespace smart_search {

const QList<Engine>& engines()
{
    static const QList<Engine> list = {
        {QStringLiteral("百度"), QStringLiteral("B"), QStringLiteral("baidu_search"), QStringLiteral("/s?wd=")},
        {QStringLiteral("Google"), QStringLiteral("G"), QStringLiteral("google_search"), QStringLiteral("/search?q=")},
        {QStringLiteral("Bing"), QStringLiteral("Bi"), QStringLiteral("bing_search"), QStringLiteral("/search?q=")},
        {QStringLiteral("搜狗"), QStringLiteral("S"), QStringLiteral("sogou_search"), QStringLiteral("/web?query=")},
        {QStringLiteral("知乎"), QStringLiteral("Z"), QStringLiteral("zhihu"), QStringLiteral("/search?type=content&q=")},
        {QStringLiteral("GitHub"), QStringLiteral("GH"), QStringLiteral("github"), QStringLiteral("/search?q=")},
        {QStringLiteral("Stack Overflow"), QStringLiteral("SO"), QStringLiteral("stackoverflow"), QStringLiteral("/search?q=")},
        {QStringLiteral("MDN"), QStringLiteral("M"), QStringLiteral("mdn"), QStringLiteral("/zh-CN/search?q=")},
    };
    return list;
}

QString encodeKeywords(const QString& keywords)
{
    // Apart from the unreserved characters and the five listed ones, everything is encoded. A
    // space becomes "%20" and "&" becomes "%26", so the keywords cannot add query items.
    return QString::fromLatin1(QUrl::toPercentEncoding(keywords, "!*'()"));
}

std::optional<QString> searchAddress(const QString& origin, const Engine& engine, const QString& keywords)
{
    const QString k = keywords.trimmed();
    // Keywords that are empty or only whitespace give no address.
    if (k.isEmpty()) return std::nullopt;
    // For "c++" with the first engine this is origin + "/s?wd=" + "c%2B%2B".
    return origin + engine.pathAndQuery + encodeKeywords(k);
}

}  // namespace smart_search
