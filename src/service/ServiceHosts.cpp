/*
 * Resolves each named outside host to the origin in effect. A static table gives the defaults, and
 * a preference entry, read fresh from SettingsStore on every lookup, replaces a default when it
 * parses as a bare http(s) origin. find is the linear lookup by name that origin, isConfigured,
 * setOverride and overrideOf all start from, while validOverride normalises a stored value or
 * drops it with a warning. A placeholder entry counts as configured only once a valid override
 * points somewhere other than a placeholder origin. validateOrigin gives a user-visible reason for
 * each refused text, and setOverride writes or removes the preference through it.
 */
#include "service/ServiceHosts.h"
#include "controller/SettingsStore.h"
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <memory>

Q_LOGGING_CATEGORY(lcServiceHosts, "tovik.service.hosts")

namespace ServiceHosts {

// The table is a function-local static, built once on the first call (C++ makes that
// initialisation thread-safe) and returned by reference. Pointers into it, such as the ones find
// hands out, stay valid for the life of the process, and its order is the order written here.
const QList<Entry>& entries()
{
    // The configuration server and the utility API are ours; their defaults
    // are placeholders under a reserved domain until a deployment sets them.
    // Until then they are unconfigured: nothing is sent there and callers say so.
    static const QList<Entry> table = {
        {QStringLiteral("config"), QStringLiteral("https://config.tovikbox.example"), QStringLiteral("configuration server: remote documents, language packs, fonts, ban list"), true},
        {QStringLiteral("utility_api"), QStringLiteral("https://api.tovikbox.example"), QStringLiteral("utility API: weather, car, QQ profile, domain, WeChat check, hot lists, search"), true},
        {QStringLiteral("ipify"), QStringLiteral("https://api.ipify.org"), QStringLiteral("public IP echo")},
        {QStringLiteral("ipinfo"), QStringLiteral("https://ipinfo.io"), QStringLiteral("IP information")},
        {QStringLiteral("dns_resolver"), QStringLiteral("https://dns.google"), QStringLiteral("DNS-over-HTTPS JSON resolver")},
        {QStringLiteral("translation"), QStringLiteral("https://api.mymemory.translated.net"), QStringLiteral("machine translation")},
        {QStringLiteral("domain_price"), QStringLiteral("https://api.vvhan.com"), QStringLiteral("domain registration prices")},
        {QStringLiteral("earthquake"), QStringLiteral("https://earthquake.usgs.gov"), QStringLiteral("earthquake catalogue (FDSN event service)")},
        {QStringLiteral("encyclopedia"), QStringLiteral("https://baike.baidu.com"), QStringLiteral("events on this day in history")},
        {QStringLiteral("baidu_hot"), QStringLiteral("https://top.baidu.com"), QStringLiteral("Baidu hot-search board")},
        {QStringLiteral("baidu_search"), QStringLiteral("https://www.baidu.com"), QStringLiteral("Baidu web search (links of hot-search entries)")},
        {QStringLiteral("bilibili_api"), QStringLiteral("https://api.bilibili.com"), QStringLiteral("Bilibili popular-videos interface")},
        {QStringLiteral("bilibili"), QStringLiteral("https://www.bilibili.com"), QStringLiteral("Bilibili main web site")},
        {QStringLiteral("zhihu"), QStringLiteral("https://www.zhihu.com"), QStringLiteral("Zhihu hot list and billboard")},
        {QStringLiteral("weibo"), QStringLiteral("https://s.weibo.com"), QStringLiteral("Weibo hot-search summary")},
        {QStringLiteral("douyin"), QStringLiteral("https://www.douyin.com"), QStringLiteral("Douyin hot page")},
        {QStringLiteral("cctv_news"), QStringLiteral("https://news.cctv.com"), QStringLiteral("CCTV news front page and feed")},
        {QStringLiteral("kr36"), QStringLiteral("https://36kr.com"), QStringLiteral("36Kr hot-list catalogue")},
        {QStringLiteral("dongqiudi"), QStringLiteral("https://www.dongqiudi.com"), QStringLiteral("Dongqiudi football news")},
        {QStringLiteral("maoyan"), QStringLiteral("https://piaofang.maoyan.com"), QStringLiteral("Maoyan box-office rankings")},
        {QStringLiteral("price_listing"), QStringLiteral("https://www.iamwawa.cn"), QStringLiteral("price-listing site (health-monitored /oil and /gold)")},
        {QStringLiteral("oil_price"), QStringLiteral("https://www.iamwawa.cn"), QStringLiteral("tools site: retail fuel prices")},
        {QStringLiteral("ndrc"), QStringLiteral("https://www.ndrc.gov.cn"), QStringLiteral("National Development and Reform Commission announcements")},
        {QStringLiteral("gold_exchange"), QStringLiteral("https://www.sge.com.cn"), QStringLiteral("Shanghai Gold Exchange quote report")},
        {QStringLiteral("gold_news"), QStringLiteral("https://m.cngold.org"), QStringLiteral("gold-market news mobile site (recycling prices)")},
        {QStringLiteral("railway_ticket"), QStringLiteral("https://kyfw.12306.cn"), QStringLiteral("railway ticket host: stations, trains, stops")},
        {QStringLiteral("railway_search"), QStringLiteral("https://search.12306.cn"), QStringLiteral("railway search host: train numbers")},
        {QStringLiteral("game_resource"), QStringLiteral("https://web.sanguosha.com"), QStringLiteral("card game skin resources")},
        {QStringLiteral("baidu_search"), QStringLiteral("https://www.baidu.com"), QStringLiteral("Baidu web search (search launcher)")},
        {QStringLiteral("google_search"), QStringLiteral("https://www.google.com"), QStringLiteral("Google web search (search launcher)")},
        {QStringLiteral("bing_search"), QStringLiteral("https://www.bing.com"), QStringLiteral("Bing web search (search launcher)")},
        {QStringLiteral("sogou_search"), QStringLiteral("https://www.sogou.com"), QStringLiteral("Sogou web search (search launcher)")},
        {QStringLiteral("github"), QStringLiteral("https://github.com"), QStringLiteral("GitHub search (search launcher)")},
        {QStringLiteral("stackoverflow"), QStringLiteral("https://stackoverflow.com"), QStringLiteral("Stack Overflow search (search launcher)")},
        {QStringLiteral("mdn"), QStringLiteral("https://developer.mozilla.org"), QStringLiteral("MDN Web Docs search (search launcher)")},
        {QStringLiteral("probe_cctv"), QStringLiteral("https://www.cctv.com"), QStringLiteral("proxy diagnostics probe")},
        {QStringLiteral("probe_people"), QStringLiteral("https://www.people.com.cn"), QStringLiteral("proxy diagnostics probe")},
        {QStringLiteral("probe_sina"), QStringLiteral("https://news.sina.com.cn"), QStringLiteral("proxy diagnostics probe")},
        {QStringLiteral("probe_thepaper"), QStringLiteral("https://www.thepaper.cn"), QStringLiteral("proxy diagnostics probe")},
        {QStringLiteral("probe_bbc"), QStringLiteral("https://www.bbc.com"), QStringLiteral("proxy diagnostics probe")},
        {QStringLiteral("probe_reuters"), QStringLiteral("https://www.reuters.com"), QStringLiteral("proxy diagnostics probe")},
        {QStringLiteral("probe_nytimes"), QStringLiteral("https://www.nytimes.com"), QStringLiteral("proxy diagnostics probe")},
        {QStringLiteral("probe_wikipedia"), QStringLiteral("https://www.wikipedia.org"), QStringLiteral("proxy diagnostics probe")},
        {QStringLiteral("web_search"), QStringLiteral("https://cn.bing.com"), QStringLiteral("safe browser: start page (/) and search (/search?q=)")},
    };
    return table;
}

// The same key is read by validOverride and written or removed by setOverride, so the name "x"
// maps to the preference key "service_host_x".
QString settingKey(const QString& name) { return QStringLiteral("service_host_") + name; }

namespace {
// A valid override is an http(s) origin; anything past the authority is not allowed.
bool isOrigin(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty() && (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery() &&
           !url.hasFragment() && url.userInfo().isEmpty();
}

const Entry* find(const QString& name)
{
    // The first entry whose name matches exactly and case-sensitively wins. A name not in the
    // table yields null, which each public function turns into its own empty or false answer.
    for (const Entry& e : entries())
        if (e.name == name) return &e;
    return nullptr;
}

// The valid override of an entry, normalised; empty when there is none.
QString validOverride(const QString& name)
{
    // The store is opened on every call and destroyed when the unique_ptr leaves scope. Nothing is
    // cached here, so an override written by setOverride is seen on the next lookup.
    std::unique_ptr<QSettings> store(SettingsStore::open());
    const QVariant value = store->value(settingKey(name));
    // Having no stored value at all is the normal case and logs nothing; only a stored value that
    // fails the origin check produces a warning.
    if (!value.isValid()) return {};
    const QString text = value.toString().trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (!isOrigin(url)) {
        qCWarning(lcServiceHosts) << "ignoring" << settingKey(name) << "=" << text << "(not an http(s) origin)";
        return {};
    }
    return url.toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("http") ? 80 : 443) == b.port(b.scheme() == QLatin1String("http") ? 80 : 443);
}
}  // namespace

QString origin(const QString& name)
{
    const Entry* entry = find(name);
    if (!entry) {
        qCWarning(lcServiceHosts) << "unknown service host" << name;
        return {};
    }
    // A valid override replaces the default outright, for placeholder and ordinary entries alike;
    // an invalid one falls back to the default.
    const QString override = validOverride(name);
    if (override.isEmpty()) return entry->defaultOrigin;
    return override;
}

bool isConfigured(const QString& name)
{
    const Entry* entry = find(name);
    if (!entry) return false;
    // A non-placeholder entry counts as configured even without an override.
    if (!entry->placeholder) return true;
    const QString override = validOverride(name);
    // The override must also not lie on any placeholder origin. Pointing the "config" entry at the
    // utility API's placeholder default therefore still counts as unconfigured.
    return !override.isEmpty() && !isPlaceholderAddress(QUrl(override));
}

bool isPlaceholderAddress(const QUrl& url)
{
    // An invalid or host-less address is never treated as a placeholder. Only the origin is
    // compared against each placeholder default, so any path or query on the address does not
    // matter.
    if (!url.isValid() || url.host().isEmpty()) return false;
    for (const Entry& e : entries())
        if (e.placeholder && sameOrigin(url, QUrl(e.defaultOrigin))) return true;
    return false;
}

QString unconfiguredMessage() { return QStringLiteral("该服务未配置服务器地址"); }

QString validateOrigin(const QString& text, QString* origin)
{
    // The checks run in a fixed order so each refused text gets the most specific message: empty
    // text, then no scheme prefix, a non-http(s) scheme, no host, user info, and finally anything
    // after the authority.
    const QString t = text.trimmed();
    if (t.isEmpty()) return QStringLiteral("请输入服务地址");
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://"));
    const QRegularExpressionMatch m = scheme.match(t);
    if (!m.hasMatch()) return QStringLiteral("地址需以 http:// 或 https:// 开头");
    const QString s = m.captured(1).toLower();
    if (s != QLatin1String("http") && s != QLatin1String("https")) return QStringLiteral("只支持 http 或 https 地址");
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QStringLiteral("地址缺少有效的主机名");
    if (!url.userInfo().isEmpty()) return QStringLiteral("地址不能包含用户名或密码");
    if ((!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return QStringLiteral("只填写协议、主机和端口，不要带路径");
    // isOrigin is run last as a final check, catching anything the earlier steps let through.
    if (!isOrigin(url)) return QStringLiteral("地址无效");
    // The origin pointer may be null when only the verdict is needed; nothing is written to it on
    // failure.
    if (origin) *origin = url.toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
    return {};
}

QString setOverride(const QString& name, const QString& text)
{
    if (!find(name)) return QStringLiteral("未知的服务");
    std::unique_ptr<QSettings> store(SettingsStore::open());
    // Blank text removes the key, so origin() falls back to the default. A refused text, by
    // contrast, returns early and leaves any existing override untouched.
    if (text.trimmed().isEmpty()) {
        store->remove(settingKey(name));
        store->sync();
        return {};
    }
    QString normalised;
    const QString error = validateOrigin(text, &normalised);
    if (!error.isEmpty()) return error;
    // Only the normalised form is stored, and validOverride reads it back unchanged; sync() writes
    // each change out at once.
    store->setValue(settingKey(name), normalised);
    store->sync();
    return {};
}

// An unknown name answers empty without opening the store. A stored value that fails the check
// also answers empty, the same as having no override.
QString overrideOf(const QString& name) { return find(name) ? validOverride(name) : QString(); }

QString url(const QString& name, const QString& pathAndQuery) { return origin(name) + pathAndQuery; }

}  // namespace ServiceHosts
