/*
 * Configures and parses the hot-list sources. sources() is a static table; each Source names
 * hosts, which the caller's Origins map to origins, plus the path to request and the parser for
 * the reply. A reply body becomes Data: parsed JSON when it starts like JSON, otherwise text.
 * parse() sends that Data to a JSON reader, the embedded-script reader or the anchor scraper.
 * normalizeItems() then drops untitled items and resolves relative links against the source's base
 * URL by the RFC 3986 algorithm. requestHeaders() and describeFailure() supply the request headers
 * and the failure text.
 */
#include "logic/data/hot_sources.h"
#include "logic/shared/html_text.h"
#include "logic/shared/safe_json.h"
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace hot_sources {
namespace {
using json = nlohmann::ordered_json;

constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto kNoCase = QRegularExpression::CaseInsensitiveOption;
// Caps the items taken from one page, by the anchor scraper and by the movie-name scan.
constexpr int kMaxAnchors = 50;
constexpr int kMaxMovies = 50;

// A value as text, the way a script would print it: strings as they are,
// numbers and booleans written out, null as "". An object or array throws
// safe_json::NotText: the list parsers then find no list.
QString textOf(const json& v) { return safe_json::scalarText(v).value_or(QString()); }

// The parser's items, or nothing when the reply has an object or array where
// it should have text.
template <typename F>
std::optional<Items> unlessNotText(F read)
{
    try {
        // A NotText thrown while reading any field discards the whole list, not just the entry
        // that held it.
        return read();
    } catch (const safe_json::NotText&) {
        return std::nullopt;
    }
}

// The member `key` of an object, or nullptr when it is missing or null (or
// the value is not an object).
const json* member(const json& object, const char* key)
{
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    // Null counts as missing, so callers fall back to their alternative key for a null value just
    // as for an absent one.
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

QString memberText(const json& object, const char* key)
{
    const json* v = member(object, key);
    // Missing, null or non-object input gives an empty string.
    return v ? textOf(*v) : QString();
}

// The own host of an origin for a pattern: host and port, escaped.
QString ownHostPattern(const QString& origin)
{
    const QUrl u(origin);
    QString host = u.host(QUrl::FullyEncoded);
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');  // IPv6 literal
    // Only an explicit port is added, so an origin with port 8080 matches links to host:8080 but
    // not links to the bare host.
    if (u.port() != -1) host += QLatin1Char(':') + QString::number(u.port());
    // Escaped so that dots and brackets in the host match literally.
    return QRegularExpression::escape(host);
}

struct RefParts {
    bool hasScheme = false, hasAuthority = false, hasQuery = false, hasFragment = false;
    QString scheme, authority, path, query, fragment;
};

// The five components of a reference (RFC 3986 appendix B).
RefParts splitReference(const QString& ref)
{
    static const QRegularExpression re(QStringLiteral(R"(^(([^:/?#]+):)?(//([^/?#]*))?([^?#]*)(\?([^#]*))?(#([\s\S]*))?$)"));
    RefParts p;
    const auto m = re.match(ref);
    if (!m.hasMatch()) {
        p.path = ref;
        return p;
    }
    // capturedStart tells an absent component from an empty one: "x?" has an empty query, "x" has
    // none.
    p.hasScheme = m.capturedStart(2) >= 0;
    p.scheme = m.captured(2);
    p.hasAuthority = m.capturedStart(4) >= 0;
    p.authority = m.captured(4);
    p.path = m.captured(5);
    p.hasQuery = m.capturedStart(7) >= 0;
    p.query = m.captured(7);
    p.hasFragment = m.capturedStart(9) >= 0;
    p.fragment = m.captured(9);
    return p;
}

// RFC 3986 section 5.2.4.
QString removeDotSegments(QString in)
{
    QString out;
    // Moves segments from in to out one at a time, and ".." removes the last segment already in
    // out. For example, "/a/b/../d" becomes "/a" + "/b", then "/a", then "/a/d".
    while (!in.isEmpty()) {
        if (in.startsWith(QLatin1String("../"))) {
            in.remove(0, 3);
        } else if (in.startsWith(QLatin1String("./"))) {
            in.remove(0, 2);
        } else if (in.startsWith(QLatin1String("/./"))) {
            in.remove(0, 2);
        } else if (in == QLatin1String("/.")) {
            in = QStringLiteral("/");
        } else if (in.startsWith(QLatin1String("/../")) || in == QLatin1String("/..")) {
            in = in.size() == 3 ? QStringLiteral("/") : in.mid(3);
            const qsizetype slash = out.lastIndexOf(QLatin1Char('/'));
            out.truncate(slash < 0 ? 0 : slash);
        } else if (in == QLatin1String(".") || in == QLatin1String("..")) {
            in.clear();
        } else {
            // Copies one segment, with its leading slash, up to but not including the next slash.
            qsizetype next = in.indexOf(QLatin1Char('/'), in.startsWith(QLatin1Char('/')) ? 1 : 0);
            if (next < 0) next = in.size();
            out += QStringView(in).left(next);
            in.remove(0, next);
        }
    }
    return out;
}

bool hasScheme(const QString& url)
{
    // Any scheme counts, not just http(s): a "mailto:" link is treated as absolute and kept as it
    // is.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    return re.match(url).hasMatch();
}

const QString& searchHost()
{
    // The Origins key for search links built by parseBaidu; no source names it, so hostNames()
    // appends it separately.
    static const QString h = QStringLiteral("baidu_search");
    return h;
}
}  // namespace

Data Data::fromText(QString text)
{
    Data d;
    d.text = std::move(text);
    return d;
}

Data Data::fromBody(const QByteArray& body)
{
    // Leading blanks are skipped, so " {…}" still counts as JSON. Only a body that starts with {
    // or [ is tried as JSON, and one that fails to parse is kept as text.
    qsizetype i = 0;
    while (i < body.size() && (body[i] == ' ' || body[i] == '\n' || body[i] == '\r' || body[i] == '\t')) ++i;
    if (i < body.size() && (body[i] == '{' || body[i] == '[')) {
        if (auto value = safe_json::parseShared(body)) {
            Data d;
            d.json = std::move(value);
            return d;
        }
    }
    return fromText(QString::fromUtf8(body));
}

const QList<Source>& sources()
{
    // Anchor-scraping entries carry a label for their items, and the others leave it empty. Only
    // the Bilibili entry requests from one host name and resolves links against another.
    static const QList<Source> list = {
        {QStringLiteral("baidu_hot"), QStringLiteral("百度热搜"), QStringLiteral("baidu_hot"),
         QStringLiteral("/api/board?platform=wise&tab=realtime"), QStringLiteral("baidu_hot"), Parser::Baidu, {}},
        {QStringLiteral("bili_hot"), QStringLiteral("哔哩哔哩"), QStringLiteral("bilibili_api"),
         QStringLiteral("/x/web-interface/popular?ps=40&pn=1"), QStringLiteral("bilibili"), Parser::Bilibili, {}},
        {QStringLiteral("zhihu_hot"), QStringLiteral("知乎热榜页面"), QStringLiteral("zhihu"), QStringLiteral("/billboard"),
         QStringLiteral("zhihu"), Parser::Zhihu, {}},
        {QStringLiteral("movie_box_office"), QStringLiteral("猫眼票房"), QStringLiteral("maoyan"),
         QStringLiteral("/rankings/year"), QStringLiteral("maoyan"), Parser::Maoyan, {}},
        {QStringLiteral("cctv_news"), QStringLiteral("央视网新闻"), QStringLiteral("cctv_news"), QStringLiteral("/"),
         QStringLiteral("cctv_news"), Parser::Anchors, QStringLiteral("央视网")},
        {QStringLiteral("football_news"), QStringLiteral("懂球帝"), QStringLiteral("dongqiudi"), QStringLiteral("/"),
         QStringLiteral("dongqiudi"), Parser::Anchors, QStringLiteral("懂球帝")},
        {QStringLiteral("tech_news"), QStringLiteral("36氪"), QStringLiteral("kr36"), QStringLiteral("/hot-list/catalog"),
         QStringLiteral("kr36"), Parser::Anchors, QStringLiteral("36氪")},
        {QStringLiteral("weibo_hot"), QStringLiteral("微博热搜页"), QStringLiteral("weibo"), QStringLiteral("/top/summary"),
         QStringLiteral("weibo"), Parser::Anchors, QStringLiteral("微博")},
        {QStringLiteral("douyin_hot"), QStringLiteral("抖音热点页"), QStringLiteral("douyin"), QStringLiteral("/hot"),
         QStringLiteral("douyin"), Parser::Anchors, QStringLiteral("抖音")},
    };
    return list;
}

const Source* findSource(const QString& id)
{
    for (const Source& s : sources())
        if (s.id == id) return &s;
    return nullptr;
}

QStringList hostNames()
{
    QStringList names;
    for (const Source& s : sources()) {
        // A host used by several sources, or used both to request and as the base, is listed once,
        // in first-seen order.
        if (!names.contains(s.host)) names << s.host;
        if (!names.contains(s.baseHost)) names << s.baseHost;
    }
    names << searchHost();
    return names;
}

// An unknown host gives an empty origin, which leaves only the path.
QString sourceUrl(const Source& source, const Origins& origins) { return origins.value(source.host) + source.path; }

QString sourceBaseUrl(const Source& source, const Origins& origins)
{
    const QString origin = origins.value(source.baseHost);
    // Without an origin for the base host there is no base, and normalizeUrl then leaves relative
    // links as they are.
    return origin.isEmpty() ? QString() : origin + QLatin1Char('/');
}

QString datedLinkPattern(const QString& ownOrigin)
{
    // Accepts only absolute http(s) links on the own host whose path begins with segments of 4, 2
    // and 2 digits.
    return QStringLiteral("^https?://") + ownHostPattern(ownOrigin) + QStringLiteral("/\\d{4}/\\d{2}/\\d{2}/");
}

QString sectionLinkPattern(const QString& ownOrigin, const QString& marker)
{
    const QString m = QRegularExpression::escape(marker);
    // Relative: no scheme and not protocol-relative; absolute: http(s) on the own host.
    return QStringLiteral("^(?![a-z][a-z0-9+.\\-]*:)(?!//).*") + m + QStringLiteral("|^https?://") +
           ownHostPattern(ownOrigin) + QStringLiteral("(?:[/?#].*)?") + m;
}

std::optional<Items> parse(const Source& source, const Data& data, const Origins& origins)
{
    std::optional<Items> found;
    switch (source.parser) {
    case Parser::Baidu: found = parseBaidu(data, origins.value(searchHost())); break;
    case Parser::Bilibili: found = parseBilibili(data, origins.value(QStringLiteral("bilibili"))); break;
    case Parser::Zhihu: found = parseZhihu(data, origins.value(QStringLiteral("zhihu"))); break;
    case Parser::Maoyan: found = parseMaoyan(data, sourceUrl(source, origins)); break;
    case Parser::Anchors: {
        // JSON replies have no anchors to scrape, so they fail here, before any pattern is built.
        if (data.isJson()) return std::nullopt;
        const QString own = origins.value(source.host);
        QString pattern;
        // cctv_news wants dated links, football_news and tech_news want a section marker, and the
        // remaining two match path fragments anywhere in the href, whatever the host.
        if (source.id == QLatin1String("cctv_news"))
            pattern = datedLinkPattern(own);
        else if (source.id == QLatin1String("football_news"))
            pattern = sectionLinkPattern(own, QStringLiteral("/articles/"));
        else if (source.id == QLatin1String("tech_news"))
            pattern = sectionLinkPattern(own, QStringLiteral("/p/"));
        else if (source.id == QLatin1String("weibo_hot"))
            pattern = QStringLiteral("(/weibo\\?|/top/summary)");
        else
            pattern = QStringLiteral("(/hot|/video/)");
        found = extractAnchors(data.text, source.label, pattern);
        break;
    }
    }
    if (!found) return std::nullopt;
    // Only a successful parse is normalized, and an empty list still counts as success here.
    return normalizeItems(*found, sourceBaseUrl(source, origins));
}

std::optional<Items> parseBaidu(const Data& data, const QString& searchOrigin)
{
    return unlessNotText([&]() -> std::optional<Items> {
        // Follows data.cards[].content[].content[], skipping levels that are not arrays and
        // entries that are not objects. It returns nothing when no entry is found at all.
        if (!data.isJson() || !data.json->is_object()) return std::nullopt;
        const json* inner = member(*data.json, "data");
        const json* cards = inner ? member(*inner, "cards") : nullptr;
        if (!cards || !cards->is_array() || cards->empty()) return std::nullopt;
        Items items;
        for (const json& card : *cards) {
            const json* content = member(card, "content");
            if (!content || !content->is_array()) continue;
            for (const json& group : *content) {
                const json* entries = member(group, "content");
                if (!entries || !entries->is_array()) continue;
                for (const json& entry : *entries) {
                    if (!entry.is_object()) continue;
                    Item item;
                    item.title = memberText(entry, "word");
                    // A missing or null url falls back to a search link for the title: "a b" gives
                    // the search origin + "/s?wd=a%20b".
                    if (const json* url = member(entry, "url"))
                        item.url = textOf(*url);
                    else
                        item.url = searchOrigin + QStringLiteral("/s?wd=") + encodeUriComponent(item.title);
                    item.hot = memberText(entry, "hotScore");
                    item.desc = memberText(entry, "desc");
                    items << item;
                }
            }
        }
        if (items.isEmpty()) return std::nullopt;
        return items;
    });
}

std::optional<Items> parseBilibili(const Data& data, const QString& videoOrigin)
{
    return unlessNotText([&]() -> std::optional<Items> {
        if (!data.isJson() || !data.json->is_object()) return std::nullopt;
        const json* code = member(*data.json, "code");
        // Only a numeric code of 0 counts as success, so a string "0" fails.
        if (!code || !code->is_number() || code->get<double>() != 0) return std::nullopt;
        const json* inner = member(*data.json, "data");
        const json* list = inner ? member(*inner, "list") : nullptr;
        // Unlike Baidu, an empty list gives an empty result rather than nothing.
        if (!list || !list->is_array()) return std::nullopt;
        Items items;
        for (const json& video : *list) {
            if (!video.is_object()) continue;
            Item item;
            item.title = memberText(video, "title");
            item.url = videoOrigin + QStringLiteral("/video/") + memberText(video, "bvid");
            qint64 views = 0;
            if (const json* stat = member(video, "stat"))
                if (const json* v = member(*stat, "view")) {
                    if (v->is_number())
                        views = safe_json::wholeNumber(*v).value_or(0);  // 1e300 is no count
                    else if (v->is_string())
                        views = textOf(*v).trimmed().toLongLong();  // 0 when not a number
                }
            // Below 10 000 the count prints as it is. From 10 000 it prints in units of 10 000
            // with one decimal: 123456 → "12.3万播放".
            item.hot = views < 10000 ? QString::number(views) + QStringLiteral("播放")
                                     : QString::number(double(views) / 10000.0, 'f', 1) + QStringLiteral("万播放");
            QString desc;
            // Without an owner name the reason is still appended, so desc can begin with " · ".
            if (const json* owner = member(video, "owner")) desc = memberText(*owner, "name");
            if (const json* reason = member(video, "rcmd_reason")) {
                const QString why = memberText(*reason, "content");
                if (!why.isEmpty()) desc += QStringLiteral(" · ") + why;
            }
            item.desc = desc;
            items << item;
        }
        return items;
    });
}

namespace {
// The hot list inside the billboard page's initial-data script; nothing when
// the script is missing or does not hold one.
std::optional<Items> billboardScriptItems(const QString& page, const QString& siteOrigin)
{
    static const QRegularExpression script(
        QStringLiteral(R"(<script id="js-initialData" type="text/json">([\s\S]*?)</script>)"), kNoCase | kUnicode);
    // No match can end after the last "</script>", and left(last + 9) keeps that closing tag in
    // the subject.
    const qsizetype last = page.lastIndexOf(QLatin1String("</script>"), -1, Qt::CaseInsensitive);
    if (last < 0) return std::nullopt;
    const auto m = script.match(QStringView(page).left(last + 9));
    if (!m.hasMatch()) return std::nullopt;
    QString body = m.captured(1);
    // Only &quot; is decoded in the script body before it is parsed as JSON.
    body.replace(QLatin1String("&quot;"), QLatin1String("\""));
    const QByteArray utf8 = body.toUtf8();
    // Only the path to the hot list is kept while parsing: the rest of the
    // initial state (entity maps of many thousand keys) would cost an ordered
    // insert per key for nothing.
    const auto onlyHotList = [](int depth, const std::string& key) {
        // Depths 1 to 3 keep only initialState, topstory and hotList; all keys below hotList are
        // kept.
        switch (depth) {
        case 1: return key == "initialState";
        case 2: return key == "topstory";
        case 3: return key == "hotList";
        default: return true;
        }
    };
    const std::optional<json> parsed = safe_json::parse(utf8, onlyHotList);
    if (!parsed) return std::nullopt;
    const json& doc = *parsed;
    return unlessNotText([&]() -> std::optional<Items> {
        const json* state = member(doc, "initialState");
        const json* top = state ? member(*state, "topstory") : nullptr;
        const json* list = top ? member(*top, "hotList") : nullptr;
        if (!list || !list->is_array()) return std::nullopt;
        // A missing or non-object target or question is read as this empty object, so the lookups
        // below need no null checks.
        static const json emptyObject = json::object();
        Items items;
        for (const json& entry : *list) {
            if (!entry.is_object()) continue;
            const json* t = member(entry, "target");
            const json& target = t && t->is_object() ? *t : emptyObject;
            const json* q = member(target, "question");
            const json& question = q && q->is_object() ? *q : emptyObject;
            Item item;
            if (const json* v = member(target, "title"))
                item.title = textOf(*v);
            else
                item.title = memberText(question, "title");
            QString id;
            if (const json* v = member(target, "id"))
                id = textOf(*v);
            else
                id = memberText(entry, "id");
            // An entry with no id at all links to the site's hot page.
            item.url = id.isEmpty() ? siteOrigin + QStringLiteral("/hot") : siteOrigin + QStringLiteral("/question/") + id;
            if (const json* v = member(entry, "detailText"))
                item.hot = textOf(*v);
            else
                item.hot = memberText(entry, "detail_text");
            item.desc = memberText(target, "excerpt");
            items << item;
        }
        return items;
    });
}
}  // namespace

std::optional<Items> parseZhihu(const Data& data, const QString& siteOrigin)
{
    if (data.isJson()) return std::nullopt;
    // The script's list wins whenever the script can be read, even if the list is empty; question
    // links are scraped from the HTML only when it cannot be read.
    if (auto items = billboardScriptItems(data.text, siteOrigin)) return items;
    Items anchors = extractAnchors(data.text, QStringLiteral("知乎热榜"), QStringLiteral("/question/\\d+"));
    if (anchors.isEmpty()) return std::nullopt;
    return anchors;
}

std::optional<Items> parseMaoyan(const Data& data, const QString& pageUrl)
{
    if (data.isJson()) return std::nullopt;
    static const QRegularExpression movieName(QStringLiteral(R"re("movieName"\s*:\s*"([^"]+)")re"), kUnicode);
    Items items;
    auto it = movieName.globalMatch(data.text);
    // Every movie name links to the ranking page itself, and anchors are scraped only when no name
    // is found.
    while (it.hasNext() && items.size() < kMaxMovies) {
        Item item;
        item.title = it.next().captured(1);
        item.url = pageUrl;
        items << item;
    }
    if (!items.isEmpty()) return items;
    Items anchors = extractAnchors(data.text, QStringLiteral("猫眼"), QStringLiteral("(/movie/|rankings)"));
    if (anchors.isEmpty()) return std::nullopt;
    return anchors;
}

Items extractAnchors(const QString& page, const QString& label, const QString& hrefPattern)
{
    static const QRegularExpression anchor(
        QStringLiteral(R"(<a\b[^>]*href=["']([^"']+)["'][^>]*>([\s\S]*?)</a>)"), kNoCase | kUnicode);
    // The caller's pattern is compiled on each call, and an invalid one yields no items.
    const QRegularExpression wanted(hrefPattern, kNoCase | kUnicode);
    Items items;
    if (!wanted.isValid()) return items;
    // No match can end after the last closing tag (as html_text::stripHtml does).
    const qsizetype last = page.lastIndexOf(QLatin1String("</a>"), -1, Qt::CaseInsensitive);
    if (last < 0) return items;
    const QStringView subject = QStringView(page).left(last + 4);
    QSet<QString> seen;
    auto it = anchor.globalMatch(subject);
    while (it.hasNext() && items.size() < kMaxAnchors) {
        const auto m = it.next();
        const QString link = m.captured(1).trimmed();
        if (link.isEmpty()) continue;
        const QString title = html_text::stripHtml(m.captured(2));
        // Titles shorter than 4 UTF-16 units after the tags are stripped are dropped.
        if (title.size() < 4) continue;
        if (!wanted.match(link).hasMatch()) continue;
        // Duplicates are judged by title and link together, so one link under two titles gives two
        // items.
        const QString key = title + QLatin1Char('|') + link;
        if (seen.contains(key)) continue;
        seen.insert(key);
        items << Item{title, link, QString(), label};
    }
    return items;
}

Items normalizeItems(const Items& items, const QString& baseUrl)
{
    Items out;
    out.reserve(items.size());
    for (const Item& item : items) {
        if (item.title.trimmed().isEmpty()) continue;
        Item copy = item;
        // Empty links stay empty and do not become the base URL.
        if (!copy.url.isEmpty()) copy.url = normalizeUrl(copy.url, baseUrl);
        out << copy;
    }
    return out;
}

QString normalizeUrl(const QString& url, const QString& baseUrl)
{
    if (hasScheme(url)) return url;
    // Protocol-relative links get the https scheme.
    if (url.startsWith(QLatin1String("//"))) return QStringLiteral("https:") + url;
    if (!baseUrl.isEmpty()) return resolveReference(baseUrl, url);
    return url;
}

QString resolveReference(const QString& base, const QString& reference)
{
    const RefParts r = splitReference(reference);
    const RefParts b = splitReference(base);
    RefParts t;
    if (r.hasScheme) {
        t = r;
        t.path = removeDotSegments(r.path);
    } else {
        if (r.hasAuthority) {
            t.hasAuthority = true;
            t.authority = r.authority;
            t.path = removeDotSegments(r.path);
            t.hasQuery = r.hasQuery;
            t.query = r.query;
        } else {
            // An empty path keeps the base path and, unless the reference has its own query, the
            // base query: "#f" gives the base URL with fragment f.
            if (r.path.isEmpty()) {
                t.path = b.path;
                t.hasQuery = r.hasQuery || b.hasQuery;
                t.query = r.hasQuery ? r.query : b.query;
            } else {
                if (r.path.startsWith(QLatin1Char('/'))) {
                    t.path = removeDotSegments(r.path);
                } else {
                    // Merge (section 5.2.3).
                    QString merged;
                    if (b.hasAuthority && b.path.isEmpty())
                        merged = QLatin1Char('/') + r.path;
                    else
                        merged = b.path.left(b.path.lastIndexOf(QLatin1Char('/')) + 1) + r.path;
                    t.path = removeDotSegments(merged);
                }
                t.hasQuery = r.hasQuery;
                t.query = r.query;
            }
            t.hasAuthority = b.hasAuthority;
            t.authority = b.authority;
        }
        t.hasScheme = b.hasScheme;
        t.scheme = b.scheme;
    }
    t.hasFragment = r.hasFragment;
    t.fragment = r.fragment;

    QString out;
    if (t.hasScheme) out += t.scheme + QLatin1Char(':');
    if (t.hasAuthority) out += QStringLiteral("//") + t.authority;
    out += t.path;
    if (t.hasQuery) out += QLatin1Char('?') + t.query;
    if (t.hasFragment) out += QLatin1Char('#') + t.fragment;
    return out;
}

QString encodeUriComponent(const QString& text)
{
    // Leaves the same characters unescaped as JavaScript's encodeURIComponent: letters, digits,
    // "-", "_", ".", "~" and !*'(). The result is ASCII, so reading it as Latin-1 is exact.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}

QMap<QString, QString> requestHeaders()
{
    // Browser-like headers that prefer Chinese content.
    return {
        {QStringLiteral("User-Agent"),
         QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                        "Chrome/125.0.0.0 Safari/537.36")},
        {QStringLiteral("Accept"),
         QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,application/json;q=0.8,*/*;q=0.7")},
        {QStringLiteral("Accept-Language"), QStringLiteral("zh-CN,zh;q=0.9,en;q=0.8")},
    };
}

Failure describeFailure(const QString& layerKind, const QString& layerMessage, std::optional<int> status)
{
    static const QString clientPrefix = QStringLiteral("网络请求失败: ");
    // Network-layer kinds keep their own message and kind, and so does a server reply with a
    // status below 500.
    if (layerKind == QLatin1String("timeout") || layerKind == QLatin1String("dns") ||
        layerKind == QLatin1String("connection"))
        return {layerMessage, layerKind};
    if (layerKind == QLatin1String("server") && status && *status < 500) return {layerMessage, layerKind};
    // Every other failure becomes "unknown". The client prefix is added only once, and an empty
    // message becomes "未知错误". For example, a server reply with status 503 and message "x" gives
    // "网络请求失败: x".
    if (layerMessage.startsWith(clientPrefix)) return {layerMessage, QStringLiteral("unknown")};
    return {clientPrefix + (layerMessage.isEmpty() ? QStringLiteral("未知错误") : layerMessage), QStringLiteral("unknown")};
}

QString emptyMessage() { return QStringLiteral("数据为空"); }

}  // namespace hot_sources
