// Lookup kernels (IP, DNS, WeChat check, domain prices, search addresses)
// against replies in memory, and the browser's rules; the subcommands are in
// test_network_cli.
#include "TestEnvironment.h"
#include "logic/network/dns_query.h"
#include "logic/network/domain_price.h"
#include "logic/network/ip_lookup.h"
#include "logic/network/safe_browser.h"
#include "logic/network/smart_search.h"
#include "logic/network/wx_domain_check.h"
#include "logic/shared/safe_json.h"
#include "service/ServiceHosts.h"
#include <QtTest>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
// A delivered reply; `declaredJson` as the HTTP layer decodes a body declared JSON.
NetReply reply(int status, const QByteArray& body, bool declaredJson = true)
{
    // The reply carries status and raw body. The parsed JSON is filled only when `declaredJson` is
    // set, so rows that pass false show a kernel reading the raw body itself: the DNS "JSON
    // declared as text" row gets the same records as the declared one.
    NetReply r;
    r.status = status;
    r.body = body;
    // The parse comes from safe_json, so the deep and 200 000-member bodies below go through the
    // same parser the HTTP layer uses for a body declared JSON.
    if (declaredJson) r.json = safe_json::parseShared(body);
    return r;
}

// 20 000 nested arrays, and an object of 200 000 members.
const QByteArray kDeep = QByteArray(20000, '[') + QByteArray(20000, ']');
// Builds one flat object whose members run k0 … k199999, each with value 0. It is used as a body
// large enough that every kernel must treat it like an unusable reply.
QByteArray manyKeys()
{
    QByteArray out = "{";
    // Only the first member lacks the leading comma: i = 0 appends "k0":0, and i = 1 appends
    // ,"k1":0.
    for (int i = 0; i < 200000; ++i) out += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
    return out + "}";
}

// Flattens rows to label=value joined by commas. A value may hold a comma itself, as the location
// "37.4,-122.1" does, and the expected strings are written with that in mind.
QString rowsText(const QList<ip_lookup::Row>& rows)
{
    QStringList parts;
    for (const auto& r : rows) parts << r.label + "=" + r.value;
    return parts.join(",");
}

// Each record becomes data|name|ttl, with "none" when the record has no TTL. Any "-" in data or
// name is what the kernel put there.
QString recordsText(const QList<dns_query::Record>& records)
{
    QStringList parts;
    for (const auto& r : records) parts << r.data + "|" + r.name + "|" + r.ttl.value_or("none");
    return parts.join(",");
}

// Each entry becomes name:source:register/renew/transfer. priceText turns an absent price into
// "-", as the priceCleaning rows show.
QString pricesText(const QList<domain_price::RegistrarPrice>& list)
{
    QStringList parts;
    for (const auto& p : list)
        parts << p.name + ":" + p.source + ":" + domain_price::priceText(p.registerPrice) + "/" +
                     domain_price::priceText(p.renew) + "/" + domain_price::priceText(p.transfer);
    return parts.join(",");
}
}  // namespace

// Each *_data slot feeds the test slot of the same name, one run per row. The kernels are called
// directly on replies built in memory, so no network is used.
class NetLookupsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    // A blank query asks for the caller's own address ("/json"). Anything else is trimmed and
    // percent-encoded as a single path segment. A query that trims to "." or ".." gives no path at
    // all.
    void ipRequestPath_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("path");
        QTest::newRow("own address") << "" << "/json";
        QTest::newRow("blanks only") << "   " << "/json";
        QTest::newRow("trimmed") << "  8.8.8.8 " << "/8.8.8.8/json";
        QTest::newRow("domain") << "example.com" << "/example.com/json";
        // The slash is encoded as %2F, so "/.." stays inside the one segment instead of becoming a
        // path step.
        QTest::newRow("slash") << "1.1.1.1/../admin" << "/1.1.1.1%2F..%2Fadmin/json";
        QTest::newRow("query and fragment") << "x?token=1#y" << "/x%3Ftoken%3D1%23y/json";
        // After trimming this is "..", which requestPath refuses. The empty expected path stands
        // for that refusal.
        QTest::newRow("dot dot: nothing to ask") << " .. " << "";
        QTest::newRow("dot: nothing to ask") << "." << "";
        // Only a segment made of dots alone is refused. Dots before other characters pass through
        // unchanged.
        QTest::newRow("dots inside stay") << "...x" << "/...x/json";
        QTest::newRow("inner blank") << "a b" << "/a%20b/json";
        QTest::newRow("non-ASCII") << "例子.中国" << "/%E4%BE%8B%E5%AD%90.%E4%B8%AD%E5%9B%BD/json";
    }
    void ipRequestPath()
    {
        QFETCH(QString, query);
        QFETCH(QString, path);
        // value_or maps a refused query (nullopt) to the empty string, which is the expected path
        // of the dot rows.
        QCOMPARE(ip_lookup::requestPath(query).value_or(QString()), path);
    }

    void ipReply_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("status");  // -1: the call failed
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("rows");
        // Data columns hold the panel as an int. The test slot converts it back with
        // ip_lookup::Panel(panel).
        const int lookup = int(ip_lookup::Panel::Lookup), info = int(ip_lookup::Panel::Info);
        const QByteArray full = "{\"ip\":\"8.8.8.8\",\"hostname\":\"dns.google\",\"city\":\"Mountain View\",\"region\":\"California\","
                                "\"country\":\"US\",\"loc\":\"37.4,-122.1\",\"org\":\"AS15169 Google LLC\",\"postal\":\"94043\",\"timezone\":\"America/Los_Angeles\"}";
        const QString lookupFailed = "查询失败，请检查网络连接或 IP 地址是否正确";
        // The Lookup panel shows seven rows and no hostname or postal code. Info shows all nine,
        // with different labels for the location and the organisation.
        QTest::newRow("lookup rows") << lookup << 200 << full << ""
            << "IP=8.8.8.8,城市=Mountain View,地区=California,国家=US,位置=37.4,-122.1,组织/ISP=AS15169 Google LLC,时区=America/Los_Angeles";
        QTest::newRow("info rows") << info << 200 << full << ""
            << "IP=8.8.8.8,主机名=dns.google,城市=Mountain View,地区=California,国家=US,坐标=37.4,-122.1,"
               "组织/ASN=AS15169 Google LLC,邮编=94043,时区=America/Los_Angeles";
        // A missing or null member shows as "-". A numeric member is shown as its text, as the
        // postal code 100000 is.
        QTest::newRow("missing, null and number members") << info << 200 << QByteArray("{\"ip\":\"1.1.1.1\",\"city\":null,\"postal\":100000}") << ""
            << "IP=1.1.1.1,主机名=-,城市=-,地区=-,国家=-,坐标=-,组织/ASN=-,邮编=100000,时区=-";
        // On failure each panel has its own message: Lookup gives the longer hint, Info gives the
        // short one.
        QTest::newRow("call failed, lookup") << lookup << -1 << QByteArray() << lookupFailed << "";
        QTest::newRow("call failed, info") << info << -1 << QByteArray() << "查询失败" << "";
        // Only status 200 is read. Both 204 and 301 give the failure message, and 301 does so even
        // with a complete body.
        QTest::newRow("204 is not 200") << info << 204 << QByteArray() << "查询失败" << "";
        QTest::newRow("301 is not 200") << lookup << 301 << full << lookupFailed << "";
        // The service's error.message becomes the error. An error object without a message, or an
        // error given as plain text, falls back to the generic failure.
        QTest::newRow("error with message") << info << 200 << QByteArray("{\"error\":{\"title\":\"Wrong ip\",\"message\":\"Please provide a valid IP address\"}}")
            << "Please provide a valid IP address" << "";
        QTest::newRow("error without message") << info << 200 << QByteArray("{\"error\":{\"title\":\"x\"}}") << "查询失败" << "";
        QTest::newRow("error as text") << info << 200 << QByteArray("{\"error\":\"rate limited\"}") << "查询失败" << "";
        // Any body that is not a usable object gives no error and all nine rows as "-". This
        // covers an array, a bare value, an empty, truncated or HTML body, 20 000-level nesting,
        // and 200 000 members.
        const QString dashes = "IP=-,主机名=-,城市=-,地区=-,国家=-,坐标=-,组织/ASN=-,邮编=-,时区=-";
        QTest::newRow("array") << info << 200 << QByteArray("[{\"ip\":\"1.1.1.1\"}]") << "" << dashes;
        QTest::newRow("bare value") << info << 200 << QByteArray("42") << "" << dashes;
        QTest::newRow("empty body") << info << 200 << QByteArray() << "" << dashes;
        QTest::newRow("truncated") << info << 200 << QByteArray("{\"ip\":\"1.1") << "" << dashes;
        QTest::newRow("HTML page") << info << 200 << QByteArray("<html><body>502</body></html>") << "" << dashes;
        QTest::newRow("deep member") << info << 200 << QByteArray("{\"ip\":" + kDeep + "}") << "" << dashes;
        QTest::newRow("200 000 members") << info << 200 << manyKeys() << "" << dashes;
        // A present member of the wrong type is treated differently from a missing one: it gives
        // the format error and no rows at all.
        QTest::newRow("object as city") << info << 200 << QByteArray("{\"ip\":\"1.1.1.1\",\"city\":{\"a\":1}}")
                                        << "数据格式错误" << "";
        QTest::newRow("array as error message") << info << 200 << QByteArray("{\"error\":{\"message\":[1]}}")
                                                << "数据格式错误" << "";
    }
    void ipReply()
    {
        QFETCH(int, panel);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(QString, rows);
        // Status -1 stands for a call that failed without any reply, so interpret receives
        // nullopt.
        std::optional<NetReply> r;
        if (status >= 0) r = reply(status, body);
        const ip_lookup::Outcome out = ip_lookup::interpret(ip_lookup::Panel(panel), r);
        QCOMPARE(out.error, error);
        QCOMPARE(rowsText(out.rows), rows);
    }

    void dnsReply_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("declaredJson");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("records");
        // The second answer has no TTL member, which gives "none" in recordsText.
        const QByteArray two = "{\"Status\":0,\"Answer\":[{\"name\":\"example.com.\",\"type\":1,\"TTL\":300,\"data\":\"93.184.215.14\"},"
                               "{\"name\":\"example.com.\",\"type\":1,\"data\":\"93.184.215.15\"}]}";
        QTest::newRow("records in order, TTL when present") << "A" << 200 << two << true << ""
            << "93.184.215.14|example.com.|300,93.184.215.15|example.com.|none";
        // r.json is left unset here, yet the records match the declared row, so interpret decodes
        // the body itself.
        QTest::newRow("JSON declared as text") << "A" << 200 << two << false << ""
            << "93.184.215.14|example.com.|300,93.184.215.15|example.com.|none";
        // Each non-object entry in Answer still yields a record, with "-" for data and name. The
        // string data keeps its escaped quotes, as "v=spf1" in quotes.
        QTest::newRow("non-objects in Answer") << "TXT" << 200 << QByteArray("{\"Answer\":[1,\"x\",null,{\"data\":\"\\\"v=spf1\\\"\"}]}") << true << ""
            << "-|-|none,-|-|none,-|-|none,\"v=spf1\"|-|none";
        // A missing Answer, an Answer that is not an array, or a body that is not an object each
        // give the not-found message, with the record type inserted (MX, NS, A).
        QTest::newRow("no mail exchangers") << "MX" << 200 << QByteArray("{\"Status\":0}") << true << "未找到 MX 记录" << "";
        QTest::newRow("Answer not an array") << "NS" << 200 << QByteArray("{\"Answer\":{\"data\":\"x\"}}") << true << "未找到 NS 记录" << "";
        QTest::newRow("array body") << "A" << 200 << QByteArray("[]") << true << "未找到 A 记录" << "";
        // An empty, truncated or HTML body read as text gives not-found, not the format error.
        QTest::newRow("empty body") << "AAAA" << 200 << QByteArray() << false << "未找到 AAAA 记录" << "";
        QTest::newRow("truncated") << "A" << 200 << QByteArray("{\"Answer\":[{\"data\":\"1.") << false << "未找到 A 记录" << "";
        QTest::newRow("HTML") << "A" << 200 << QByteArray("<html>oops</html>") << false << "未找到 A 记录" << "";
        // A failed call and a 204 reply both give the short failure message instead of not-found.
        QTest::newRow("call failed") << "A" << -1 << QByteArray() << true << "查询失败" << "";
        // Data nested 20 000 deep is treated as unparsable, whether the body was declared JSON or
        // not.
        QTest::newRow("deep record") << "A" << 200 << QByteArray("{\"Answer\":[{\"data\":" + kDeep + "}]}") << true
                                     << "未找到 A 记录" << "";
        QTest::newRow("deep record as text") << "A" << 200 << QByteArray("{\"Answer\":[{\"data\":" + kDeep + "}]}") << false
                                             << "未找到 A 记录" << "";
        QTest::newRow("200 000 members") << "A" << 200 << manyKeys() << false << "未找到 A 记录" << "";
        // Data given as an object, or a TTL given as an array, gives the format error instead of a
        // record.
        QTest::newRow("object as data") << "TXT" << 200 << QByteArray("{\"Answer\":[{\"data\":{\"a\":[1]}}]}") << true
                                        << "数据格式错误" << "";
        QTest::newRow("array as TTL") << "A" << 200 << QByteArray("{\"Answer\":[{\"data\":\"1.1.1.1\",\"TTL\":[]}]}") << false
                                      << "数据格式错误" << "";
        QTest::newRow("204") << "A" << 204 << QByteArray() << true << "查询失败" << "";
    }
    void dnsReply()
    {
        QFETCH(QString, type);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, declaredJson);
        QFETCH(QString, error);
        QFETCH(QString, records);
        std::optional<NetReply> r;
        if (status >= 0) r = reply(status, body, declaredJson);
        const dns_query::Outcome out = dns_query::interpret(type, r);
        QCOMPARE(out.error, error);
        QCOMPARE(recordsText(out.records), records);
    }

    // The answered column is false where fromService returns nullopt. Only answered rows have a
    // verdict title and message to compare.
    void wxServiceAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // Status "blocked" and code 1 both mean blocked. The message is taken from "msg" or
        // "message".
        QTest::newRow("blocked") << 200 << QByteArray("{\"status\":\"blocked\",\"msg\":\"已拦截\"}") << true << "域名已被拦截" << "已拦截";
        QTest::newRow("code 1") << 200 << QByteArray("{\"code\":1,\"message\":\"red\"}") << true << "域名已被拦截" << "red";
        // Codes 0 and 200 mean normal. Without a message the default completion text is used.
        QTest::newRow("code 0") << 200 << QByteArray("{\"code\":0}") << true << "域名正常" << "检测完成";
        QTest::newRow("code 200") << 200 << QByteArray("{\"code\":200,\"msg\":\"ok\"}") << true << "域名正常" << "ok";
        // The status string is checked before the code, so "accessible" wins over code 1.
        QTest::newRow("status wins over code") << 200 << QByteArray("{\"status\":\"accessible\",\"code\":1}") << true << "域名正常" << "检测完成";
        QTest::newRow("other status") << 200 << QByteArray("{\"status\":\"pending\"}") << true << "状态未知" << "检测完成";
        // An unknown status, or a body that is not an object, gives the unknown verdict rather
        // than no answer.
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << true << "状态未知" << "检测完成";
        // A status other than 200, or status given as an object, gives no answer at all. That
        // leaves the caller to fall back on something else.
        QTest::newRow("500: no answer") << 500 << QByteArray("{\"code\":0}") << false << "" << "";
        QTest::newRow("204: no answer") << 204 << QByteArray() << false << "" << "";
        QTest::newRow("object as status: no answer") << 200 << QByteArray("{\"status\":{\"a\":1}}") << false << "" << "";
        // A message nested 20 000 deep still gives an answer: the unknown verdict with the default
        // message.
        QTest::newRow("deep message") << 200 << QByteArray("{\"code\":0,\"msg\":" + kDeep + "}") << true << "状态未知"
                                      << "检测完成";
    }
    void wxServiceAnswer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, answered);
        QFETCH(QString, title);
        QFETCH(QString, message);
        const auto r = wx_domain_check::fromService(reply(status, body, false));  // text bodies are decoded too
        // Every row is passed as text (declaredJson false), so the kernel must decode the body
        // itself.
        QCOMPARE(r.has_value(), answered);
        if (!r) return;
        QCOMPARE(wx_domain_check::title(r->verdict), title);
        QCOMPARE(r->message, message);
    }

    // Reaching a site says nothing about WeChat: both outcomes stay unknown.
    void wxReachabilityIsNoVerdict()
    {
        // Reachability never gives a verdict either way; only the message tells the two cases
        // apart.
        const auto up = wx_domain_check::fromReachability(true);
        const auto down = wx_domain_check::fromReachability(false);
        QCOMPARE(up.verdict, wx_domain_check::Verdict::Unknown);
        QCOMPARE(down.verdict, wx_domain_check::Verdict::Unknown);
        QCOMPARE(up.message, QString("域名可正常访问"));
        QCOMPARE(down.message, QString("域名可能被拦截或无法访问"));
        QCOMPARE(wx_domain_check::fallbackUrl("  example.com "), QString("https://example.com"));
        // Blank input is refused with the prompt to enter a domain, so no request is made.
        QCOMPARE(wx_domain_check::inputError("  "), QString("请输入域名"));
    }

    // cleanPrice reads numbers, or the digits and one dot of a text, and rounds to whole yuan.
    // priceText adds ¥, or gives "-" when there is no price.
    void priceCleaning_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("number") << QByteArray("55") << "¥55";
        // 54.5 rounds up to 55.
        QTest::newRow("fraction rounds") << QByteArray("54.5") << "¥55";
        QTest::newRow("currency and unit") << QByteArray("\"¥55/年\"") << "¥55";
        // In "¥1,299.00" the separator, symbol and .00 go, leaving 1299.
        QTest::newRow("thousands separator") << QByteArray("\"¥1,299.00\"") << "¥1299";
        // "55-69" keeps its digits together as 5569; it is not read as a range.
        QTest::newRow("a range reads as its digits") << QByteArray("\"55-69\"") << "¥5569";
        // Text with no digits, empty text, null, a boolean, or a text with two dots all give no
        // price.
        QTest::newRow("no digits") << QByteArray("\"暂无\"") << "-";
        QTest::newRow("empty text") << QByteArray("\"\"") << "-";
        QTest::newRow("null") << QByteArray("null") << "-";
        QTest::newRow("boolean") << QByteArray("true") << "-";
        QTest::newRow("two dots") << QByteArray("\"1.2.3\"") << "-";
    }
    void priceCleaning()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        // Each row's value is a JSON literal, so string rows carry their own quotes.
        QCOMPARE(domain_price::priceText(domain_price::cleanPrice(json::parse(value.toStdString()))), text);
    }

    void priceSuffix()
    {
        // normaliseSuffix trims, lowercases and adds one leading dot, and a blank suffix gives the
        // empty string. queryValue drops the dot again for the request parameter.
        QCOMPARE(domain_price::normaliseSuffix(" COM "), QString(".com"));
        QCOMPARE(domain_price::normaliseSuffix(".net"), QString(".net"));
        QCOMPARE(domain_price::normaliseSuffix("  "), QString());
        QCOMPARE(domain_price::queryValue(".com"), QString("com"));
    }

    void pricesMergedAndSorted()
    {
        // Names come from "platform" or "name". The entry with an empty platform and the bare 7
        // leave no result, so five data items give three vvhan entries. 腾讯云's price comes from
        // "register", and its "暂无" renewal price becomes "-".
        const NetReply vvhan = reply(200, "{\"success\":true,\"data\":[ {\"platform\":\"阿里云\",\"new\":\"¥55/年\",\"renew\":69,\"transfer\":\"55\",\"url\":\"https://wanwang.example/\"}, {\"name\":\"无价\",\"renew\":10}, {\"platform\":\"\",\"new\":1}, 7, {\"platform\":\"腾讯云\",\"register\":\"¥45\",\"renew\":\"暂无\"}]}", false);
        // uapis lists 阿里云 again at 1. The expected line shows vvhan's 阿里云 at ¥55, so this entry is
        // dropped in the merge.
        const NetReply uapis = reply(200, "{\"data\":[ {\"name\":\"阿里云\",\"new\":1,\"renew\":1}, {\"name\":\"西部数码\",\"new\":45,\"url\":\"javascript:alert`1`\"}, {\"name\":\"另一无价\"}]}");
        const auto merged = domain_price::merge(".com", domain_price::readVvhan(vvhan), domain_price::readUapis(uapis));
        // Cheapest first; equal prices keep their order (vvhan before uapis);
        // unpriced last in their order; the vvhan entry of a shared name wins.
        QCOMPARE(pricesText(merged.results),
                 QString("腾讯云:vvhan:¥45/-/-,西部数码:uapis:¥45/-/-,阿里云:vvhan:¥55/¥69/¥55,无价:vvhan:-/¥10/-,另一无价:uapis:-/-/-"));
        // Sources are listed in the order vvhan, uapis, and only sources that delivered are
        // listed.
        QCOMPARE(merged.sources, (QStringList{"vvhan", "uapis"}));
        QVERIFY(merged.error.isEmpty());
        QCOMPARE(domain_price::sourcesLine(merged.sources), QString("当前数据源: vvhan / uapis"));
        // Index 2 is 阿里云, and it keeps the address given by vvhan.
        QCOMPARE(merged.results.at(2).url, QString("https://wanwang.example/"));
    }

    // vvhan counts as delivered only with success true and a data array. uapis takes a "list"
    // member or a bare array. A member of the wrong type, or 20 000-level nesting, rejects the
    // whole source, even with the valid entry "a" beside it.
    void priceSourceShapes_data()
    {
        QTest::addColumn<bool>("vvhan");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("vvhan without success") << true << QByteArray("{\"data\":[{\"name\":\"a\",\"new\":1}]}") << 0 << false;
        QTest::newRow("vvhan success false") << true << QByteArray("{\"success\":false,\"data\":[{\"name\":\"a\"}]}") << 0 << false;
        QTest::newRow("vvhan data not a list") << true << QByteArray("{\"success\":true,\"data\":{\"name\":\"a\"}}") << 0 << false;
        QTest::newRow("vvhan HTML") << true << QByteArray("<html></html>") << 0 << false;
        QTest::newRow("uapis list member") << false << QByteArray("{\"list\":[{\"name\":\"a\"},{\"name\":\"b\"}]}") << 2 << true;
        QTest::newRow("uapis bare array") << false << QByteArray("[{\"name\":\"a\"}]") << 1 << true;
        // Nameless entries are dropped, but the source still counts as delivered with zero
        // entries. An empty list or a bare value does not count.
        QTest::newRow("uapis only nameless") << false << QByteArray("[{\"new\":1}]") << 0 << true;
        QTest::newRow("uapis empty") << false << QByteArray("{\"data\":[]}") << 0 << false;
        QTest::newRow("uapis bare value") << false << QByteArray("3") << 0 << false;
        QTest::newRow("uapis object as name") << false << QByteArray("[{\"name\":\"a\"},{\"name\":{\"x\":1}}]") << 0 << false;
        QTest::newRow("vvhan array as address")
            << true << QByteArray("{\"success\":true,\"data\":[{\"name\":\"a\",\"url\":[\"x\"]}]}") << 0 << false;
        QTest::newRow("uapis deep") << false << QByteArray("[{\"name\":" + kDeep + "}]") << 0 << false;
    }
    void priceSourceShapes()
    {
        QFETCH(bool, vvhan);
        QFETCH(QByteArray, body);
        QFETCH(int, entries);
        QFETCH(bool, delivered);
        // Every body is given as text, so both readers decode it themselves.
        const NetReply r = reply(200, body, false);
        const auto data = vvhan ? domain_price::readVvhan(r) : domain_price::readUapis(r);
        QCOMPARE(data.entries.size(), entries);
        QCOMPARE(data.delivered, delivered);
    }

    void noPricesSaysSo()
    {
        // vvhan is absent (nullopt) and uapis delivered nothing, so nothing is merged. The error
        // names the suffix, and sourcesLine for no sources gives the live-prices-only notice.
        const auto merged = domain_price::merge(".xyz", std::nullopt, domain_price::SourceData{});
        QVERIFY(merged.results.isEmpty());
        QCOMPARE(merged.error, QString("当前没有可用的 .xyz 实时报价。该工具不再补充硬编码价格，请稍后重试。"));
        QCOMPARE(domain_price::sourcesLine(merged.sources), QString("仅展示实时可抓取报价，不补充硬编码价格。"));
    }

    // Rows with i % 3 == 0 (i = 0, 3, …, 9999, which is 3334 rows) are unpriced. The other 6666
    // cost 10000 − i, so r9998 at 2 is cheapest, since r9999 is unpriced. Priced entries fill
    // indices 0…6665, and r9999 ends the list as the last unpriced entry in input order.
    void tenThousandPrices()
    {
        json data = json::array();
        for (int i = 0; i < 10000; ++i)
            data.push_back({{"platform", "r" + std::to_string(i)}, {"new", i % 3 == 0 ? json("暂无") : json(10000 - i)}});
        const json doc = {{"success", true}, {"data", data}};
        const QByteArray body = QByteArray::fromStdString(doc.dump());
        // This body is declared JSON, so readVvhan gets an already parsed reply. The uapis side is
        // absent.
        const auto merged = domain_price::merge(".com", domain_price::readVvhan(reply(200, body)), std::nullopt);
        QCOMPARE(merged.results.size(), 10000);
        QCOMPARE(merged.results.first().name, QString("r9998"));
        QCOMPARE(merged.results.last().name, QString("r9999"));  // unpriced, last of the unpriced
        QVERIFY(merged.results.at(6665).registerPrice.has_value());   // 6666 priced ...
        QVERIFY(!merged.results.at(6666).registerPrice.has_value());  // ... then the 3334 unpriced
    }

    // The engine column indexes smart_search::engines(). Keywords are trimmed and encoded as a URI
    // component: a blank becomes %20, "+" becomes %2B, and the marks -_.!~*'() stay as they are.
    void searchAddress_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("address");
        // Engine 0 searches with /s?wd=, while most of the others use /search?q=.
        QTest::newRow("blank is %20, plus encoded") << 0 << "c++ 模板" << "https://o/s?wd=c%2B%2B%20%E6%A8%A1%E6%9D%BF";
        QTest::newRow("component marks kept") << 1 << "a-b_c.d!~*'()" << "https://o/search?q=a-b_c.d!~*'()";
        QTest::newRow("reserved encoded") << 5 << "&x=1/#?" << "https://o/search?q=%26x%3D1%2F%23%3F";
        // Engine 4 adds type=content before the q parameter.
        QTest::newRow("trimmed") << 4 << "  qt  " << "https://o/search?type=content&q=qt";
        // Engine 7 puts the zh-CN path before /search.
        QTest::newRow("mdn") << 7 << "fetch" << "https://o/zh-CN/search?q=fetch";
    }
    void searchAddress()
    {
        QFETCH(int, engine);
        QFETCH(QString, keywords);
        QFETCH(QString, address);
        QCOMPARE(smart_search::searchAddress("https://o", smart_search::engines().at(engine), keywords), std::optional<QString>(address));
    }

    void searchEngines()
    {
        QStringList names, badges;
        // The comma operator appends to both lists in one statement. Their order is the index
        // order used by searchAddress and by the screen's engineN buttons.
        for (const auto& e : smart_search::engines()) names << e.name, badges << e.badge;
        QCOMPARE(names, (QStringList{"百度", "Google", "Bing", "搜狗", "知乎", "GitHub", "Stack Overflow", "MDN"}));
        QCOMPARE(badges, (QStringList{"B", "G", "Bi", "S", "Z", "GH", "SO", "M"}));
        // Keywords made only of blanks and a tab give no address.
        QVERIFY(!smart_search::searchAddress("https://o", smart_search::engines().first(), " \t ").has_value());
    }

    // --- the browser ---

    void addressForInput_data()
    {
        // The search prefix is passed in; keywords are appended to it encoded as a component.
        const QString search = QStringLiteral("https://s.test/search?q=");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        // A blank input gives no address.
        QTest::newRow("empty") << "  " << "";
        QTest::newRow("https kept") << "https://a.test/x?y=1" << "https://a.test/x?y=1";
        QTest::newRow("http kept") << " http://a.test " << "http://a.test";
        QTest::newRow("host name over https") << "example.com/path" << "https://example.com/path";
        // A blank makes the input a search even when a word has a dot. A word without a dot, like
        // localhost, is also a search.
        QTest::newRow("two words search") << "hello world.com" << search + "hello%20world.com";
        QTest::newRow("word without a point") << "localhost" << search + "localhost";
        QTest::newRow("component encoding") << "c++ 教程" << search + "c%2B%2B%20%E6%95%99%E7%A8%8B";
        QTest::newRow("reserved characters") << "a&b=c#d/e?f" << search + "a%26b%3Dc%23d%2Fe%3Ff";
        QTest::newRow("kept marks") << "-_!~*'()" << search + "-_!~*'()";
        // The full-width blank U+3000 also makes the input a search, and it is encoded as its
        // UTF-8 bytes E3 80 80.
        QTest::newRow("full-width blank") << QStringLiteral("a.b\u3000c") << search + "a.b%E3%80%80c";
    }

    void addressForInput()
    {
        QFETCH(QString, text);
        // QTEST compares the result with the row's "address" column.
        QTEST(safe_browser::addressForInput(text, QStringLiteral("https://s.test/search?q=")), "address");
    }

    // removed and active are tab indexes before the close, and remaining is the count after it.
    // The result is the new active index, or -1 when no tab is left.
    void activeAfterClose_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("expected");
        // Closing a tab left of the active one shifts the active index down, from 2 to 1.
        QTest::newRow("left of active") << 0 << 2 << 2 << 1;
        QTest::newRow("right of active") << 2 << 0 << 2 << 0;
        // Closing the active tab keeps the same index (the next tab), unless it was the last tab.
        // Then the index drops to the new last tab (2 → 1).
        QTest::newRow("active, not last") << 1 << 1 << 2 << 1;
        QTest::newRow("active and last") << 2 << 2 << 2 << 1;
        // With no tabs remaining, the result is -1.
        QTest::newRow("the only one") << 0 << 0 << 0 << -1;
    }

    void activeAfterClose()
    {
        QFETCH(int, removed);
        QFETCH(int, active);
        QFETCH(int, remaining);
        QTEST(safe_browser::activeAfterClose(removed, active, remaining), "expected");
    }

    // The browser goes to web pages only: no local files, no other programs.
    void mayNavigate_data()
    {
        // The scheme is compared case-insensitively. about:blank is allowed everywhere, while
        // data: and about:srcdoc are allowed only in a frame. file, mailto, custom schemes,
        // javascript, ftp and other about: pages are refused, and so is text without a scheme.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://a.test/x" << true << true;
        QTest::newRow("http upper case") << "HTTP://a.test/" << true << true;
        QTest::newRow("blank page") << "about:blank" << true << true;
        QTest::newRow("file") << "file:///etc/hostname" << true << false;
        QTest::newRow("file in a frame") << "file:///etc/hostname" << false << false;
        QTest::newRow("mail program") << "mailto:a@b.test" << true << false;
        QTest::newRow("registered app") << "tovik-test-app://open?x=1" << true << false;
        QTest::newRow("data page") << "data:text/html,<b>x</b>" << true << false;
        QTest::newRow("data frame") << "data:text/html,<b>x</b>" << false << true;
        QTest::newRow("srcdoc frame") << "about:srcdoc" << false << true;
        QTest::newRow("settings page") << "about:settings" << true << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << true << false;
        QTest::newRow("ftp") << "ftp://a.test/f" << true << false;
        QTest::newRow("no scheme") << "a.test/x" << true << false;
    }
    void mayNavigate()
    {
        QFETCH(QString, url);
        QFETCH(bool, mainFrame);
        // mainFrame separates top-level navigation from frame loads, which is why the data: rows
        // differ only in that column.
        QTEST(safe_browser::mayNavigate(QUrl(url), mainFrame), "allowed");
    }
};

QTEST_MAIN(NetLookupsTest)
#include "test_network_kernels.moc"
