#pragma once
// Trending lists: the nine list sources, their parsers and the clean-up of
// what the parsers find. Pure: the caller fetches and hands over the data
// together with the origins the sources need (logic never reads settings).
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <optional>

namespace hot_sources {

// One entry of a list. Every field is text; "" when the source has none.
struct Item {
    QString title;  // headline
    QString url;    // link (absolute after normalizeItems when a base is known)
    QString hot;    // popularity, shown in the primary colour
    QString desc;   // one-line description
    bool operator==(const Item&) const = default;
};
using Items = QList<Item>;

// What a fetch gave: the decoded JSON value when the body was JSON, else the
// body text.
struct Data {
    std::shared_ptr<const nlohmann::ordered_json> json;
    QString text;
    bool isJson() const { return json != nullptr; }
    static Data fromText(QString text);
    // Decodes the body as JSON when it is an object or array, else keeps it as text.
    static Data fromBody(const QByteArray& body);
};

// Origin in effect for each host name the sources use ("baidu_hot" ->
// "https://top.baidu.com", or a fixture server's "http://127.0.0.1:port").
using Origins = QHash<QString, QString>;

enum class Parser { Baidu, Bilibili, Zhihu, Maoyan, Anchors };

// A list source: where it is fetched and how its data is read.
struct Source {
    QString id;        // the command line's name: a tool id, or weibo_hot / douyin_hot
    QString name;      // display name, shown after a successful load ("百度热搜")
    QString host;      // host name of the address fetched
    QString path;      // path and query on that host
    QString baseHost;  // host whose root relative links resolve against
    Parser parser = Parser::Anchors;
    QString label;     // anchors: the description of every item
};

// The nine sources in a stable order.
const QList<Source>& sources();
const Source* findSource(const QString& id);
// Every host name the sources (and the links their parsers build) need.
QStringList hostNames();

QString sourceUrl(const Source& source, const Origins& origins);      // origin of host + path
QString sourceBaseUrl(const Source& source, const Origins& origins);  // origin of baseHost + "/"

// Runs the source's parser over the data and normalises what it finds:
// nothing when the parser found nothing it could read, else the items (which
// may be empty). Never throws on bad input; safe on any thread.
std::optional<Items> parse(const Source& source, const Data& data, const Origins& origins);

// The four parsers.
std::optional<Items> parseBaidu(const Data& data, const QString& searchOrigin);
std::optional<Items> parseBilibili(const Data& data, const QString& videoOrigin);
std::optional<Items> parseZhihu(const Data& data, const QString& siteOrigin);
std::optional<Items> parseMaoyan(const Data& data, const QString& pageUrl);

// Anchors of a page in document order, at most 50: the link of `href` and the
// plain text of the anchor as headline (4 UTF-16 units at least), kept when
// `hrefPattern` (case-insensitive) matches somewhere in the link, each pair of
// headline and link once. `label` becomes every item's description.
Items extractAnchors(const QString& page, const QString& label, const QString& hrefPattern);


// Drops items without a headline and makes non-empty links absolute.
Items normalizeItems(const Items& items, const QString& baseUrl);
// A link with a scheme stays; "//x" becomes "https://x"; anything else is
// resolved against baseUrl by RFC 3986 (textually: escapes stay as found).
QString normalizeUrl(const QString& url, const QString& baseUrl);
// RFC 3986 section 5.2 reference resolution on text.
QString resolveReference(const QString& base, const QString& reference);

// The query value of a text as encodeURIComponent writes it (UTF-8; letters,
// digits and - _ . ! ~ * ' ( ) stay).
QString encodeUriComponent(const QString& text);

// Patterns of the anchor sources; `own` is an origin whose host and port the
// links must name.
QString datedLinkPattern(const QString& ownOrigin);                          // news front page
QString sectionLinkPattern(const QString& ownOrigin, const QString& marker);  // "/articles/", "/p/"

// Request settings of the list client.
constexpr int kConnectTimeoutMs = 15000;
constexpr int kReceiveTimeoutMs = 30000;
constexpr int kCacheSeconds = 300;
QMap<QString, QString> requestHeaders();  // User-Agent, Accept, Accept-Language

// The user's message and kind of a failed source, from what the HTTP layer
// reported: time-outs, a failed host lookup and other connection errors keep
// their text; a status below 500 shows "服务器返回错误 (HTTP n)" (kind
// "server"); anything else is a failure of the client ("网络请求失败: ...",
// kind "unknown").
struct Failure {
    QString message;
    QString kind;
};
Failure describeFailure(const QString& layerKind, const QString& layerMessage, std::optional<int> status);
// Shown when no source gave items.
QString emptyMessage();  // "数据为空"

}  // namespace hot_sources
