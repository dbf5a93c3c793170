/*
 * Drives the remote configuration service against a local fixture server and checks the three
 * documents it keeps: update info, media types and tool status. Before each test the settings and
 * the service singleton are reset. The test then points service_host_config at a fixture server or
 * a closed port, starts a fetch and waits for its callback through awaitCallback. The parsed
 * values, the changed signal and the raw copies in the settings store are compared with what each
 * case expects. The cases cover good fetches, bad replies that must not replace a cached copy,
 * bundled defaults when neither server nor cache helps, and the parsers' strict type checks.
 */
#include "AsyncWait.h"
#include "remote_config_documents.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "service/HttpService.h"
#include "service/RemoteConfigParsers.h"
#include "service/RemoteConfigService.h"
#include "Version.h"
#include <QSettings>
#include <QtTest>
#include <memory>
#include <nlohmann/json.hpp>

using Reply = FixtureHttpServer::Reply;
using json = nlohmann::ordered_json;

namespace {
// Opens a new settings store and reads one raw value, so a test sees what the service wrote to
// persistent settings and not its in-memory state; a missing key yields an empty string.
QString cached(const QString& key)
{
    std::unique_ptr<QSettings> s(SettingsController::openStore());
    return s->value(key).toString();
}
}  // namespace

// Keeps one TestEnvironment for the whole run and a reference to the service singleton, so the
// only state carried between test functions is what init() resets.
class RemoteConfigTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    RemoteConfigService& remote = RemoteConfigService::instance();

    // Starts fetching all three documents and waits for the completion callback, which reports
    // true; ctx is the context object handed to fetchAll and lives only for this wait.
    void fetchAll()
    {
        QObject ctx;
        auto r = awaitCallback<bool>([&](auto done) { remote.fetchAll(&ctx, [done] { done(true); }); });
        // An empty result means awaitCallback returned without the callback having fired.
        QVERIFY(r.has_value());
    }

private slots:
    void initTestCase()
    {
        // The HTTP service is initialized once before any fetch, and both timeout pairs are set to
        // 1500 so the cases aimed at a closed port or a failing server finish quickly.
        HttpService::instance().initialize();
        HttpService::instance().setTimeouts({1500, 1500}, {1500, 1500});
    }
    void init()
    {
        // Runs before every test function and every data row, so each case starts from reset
        // settings and a reset service and cannot see documents fetched by an earlier case.
        env.resetSettings();
        remote.resetForTest();
    }

    void fetchesParsesAndCachesAllThree()
    {
        // Writing this server's origin as service_host_config is what makes the service request
        // its documents from it.
        FixtureHttpServer server;
        env.writeRaw("service_host_config", server.origin());
        server.on("GET", "/update-info.json", Reply::json(kUpdate));
        server.on("GET", "/media-types.json", Reply::json(kMedia));
        server.on("GET", "/tool-status.json", Reply::text(kStatus));  // text bodies are decoded too
        // One changed emission is expected per document, so a full fetch gives three.
        QSignalSpy changed(&remote, &RemoteConfigService::changed);
        fetchAll();
        // One request per document, with no retries or extra calls when every reply is good.
        QCOMPARE(server.requestCount(), 3);
        QCOMPARE(changed.count(), 3);

        // The mirror and note checks read the parsed kUpdate: mirror 0 has no enabled member and
        // still counts as enabled, mirror 1 is disabled.
        const UpdateInfo u = *remote.updateInfo();
        QCOMPARE(u.appVersion, QString("2.1.0"));
        QCOMPARE(u.downloadMirrors.size(), 2);
        QVERIFY(u.downloadMirrors[0].enabled);  // no "enabled": enabled
        QCOMPARE(u.downloadMirrors[0].sha256, QString("ab12"));
        QVERIFY(!u.downloadMirrors[1].enabled);
        QCOMPARE(u.homeNotes, QString("<b>新版本</b>"));
        QCOMPARE(u.updateNotes.size(), 2);
        QCOMPARE(u.updateNotes[1].second, QString("改进"));

        const MediaTypes m = *remote.mediaTypes();
        QCOMPARE(m.categories.size(), 1);
        QVERIFY(m.categories[0].enabled);
        QCOMPARE(m.categories[0].subcategories[0].apiUrl, QString("https://a"));

        // The tool status is read through two calls: isToolEnabled gives the flag, and
        // getToolStatus gives an optional entry with its health status and optional lock reason.
        QVERIFY(!remote.isToolEnabled("json_formatter"));
        QCOMPARE(remote.getToolStatus("json_formatter")->healthStatus, ToolHealthStatus::down);
        QCOMPARE(remote.getToolStatus("json_formatter")->lockReason.value_or(""), QString("升级中"));
        // weather_tool has an entry, but its health reads as unknown and it carries no lock
        // reason.
        QCOMPARE(remote.getToolStatus("weather_tool")->healthStatus, ToolHealthStatus::unknown);
        QVERIFY(!remote.getToolStatus("weather_tool")->lockReason.has_value());
        QVERIFY(!remote.getToolStatus("bogus"));  // not an object: skipped
        // calculator_tool reads as enabled, while json_formatter above reads as disabled.
        QVERIFY(remote.isToolEnabled("calculator_tool"));

        // Each document is kept as the bytes that came in, not written out again.
        QCOMPARE(cached("remote_config_tool-status"), QString::fromUtf8(kStatus));
        // The update info copy is also stored byte for byte.
        QCOMPARE(cached("remote_config_update-info"), QString::fromUtf8(kUpdate));
        // The fetch time is stored under the document key plus a _time suffix in ISO date form.
        QVERIFY(QDateTime::fromString(cached("remote_config_update-info_time"), Qt::ISODate).isValid());
        // For media types only the presence of a stored copy is checked.
        QVERIFY(!cached("remote_config_media-types").isEmpty());
    }

    // An empty object is a valid tool status with no entries. The callback gets an engaged but
    // empty map, and a tool that is not in the map counts as enabled and has no status entry.
    void emptyStatusEnablesEverything()
    {
        FixtureHttpServer server;
        env.writeRaw("service_host_config", server.origin());
        server.on("GET", "/tool-status.json", Reply::json("{}"));
        QObject ctx;
        // The result nests two optionals: the outer one tells whether the callback fired, the
        // inner one is the map it received.
        auto r = awaitCallback<std::optional<RemoteConfigService::ToolStatusMap>>(
            [&](auto done) { remote.fetchToolStatus(&ctx, done); });
        // *r is the optional map handed to the callback and **r the map itself, which must be
        // empty here.
        QVERIFY(r && r->has_value() && (*r)->isEmpty());
        QVERIFY(remote.isToolEnabled("json_formatter"));
        QVERIFY(!remote.getToolStatus("json_formatter"));
    }

    // Each row is a reply that must not replace the cached tool status: a flag given as text, text
    // that is not JSON, truncated JSON, an array, error statuses, very deep nesting and a very
    // wide object.
    void badDocumentKeepsCachedCopy_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // The body is valid JSON, but "enabled" holds text where a boolean is required.
        QTest::newRow("enabled as text") << QByteArray("application/json")
                                         << QByteArray(R"({"json_formatter":{"enabled":"false"}})") << 200;
        QTest::newRow("not JSON") << QByteArray("text/plain") << QByteArray("<html>oops</html>") << 200;
        QTest::newRow("declared JSON, broken") << QByteArray("application/json") << QByteArray("{\"a\":") << 200;
        // Valid JSON, but the top level is an array and not an object.
        QTest::newRow("array") << QByteArray("text/plain") << QByteArray("[]") << 200;
        QTest::newRow("404") << QByteArray("text/plain") << QByteArray("") << 404;
        QTest::newRow("503") << QByteArray("text/plain") << QByteArray("") << 503;
        // 20000 opening brackets followed by 20000 closing ones form a valid array nested 20000
        // levels deep, so the test expects refusal on depth alone.
        const QByteArray deep = QByteArray(20000, '[') + QByteArray(20000, ']');
        QTest::newRow("20 000 nested arrays") << QByteArray("application/json")
                                              << QByteArray("{\"json_formatter\":" + deep + "}") << 200;
        // The same depth under another key, sent as plain text, which is decoded as well.
        QTest::newRow("20 000 nested arrays as text") << QByteArray("text/plain") << QByteArray("{\"x\":" + deep + "}") << 200;
        // Builds {"t0":{"enabled":true},"t1":{...},...}. The first member gets no leading comma,
        // and i=1 adds ,"t1". Every member is well formed, so the row tests refusal on member
        // count alone.
        QByteArray wide = "{";
        for (int i = 0; i < 200000; ++i) wide += (i ? ",\"t" : "\"t") + QByteArray::number(i) + "\":{\"enabled\":true}";
        QTest::newRow("200 000 members") << QByteArray("application/json") << wide + "}" << 200;
    }
    // Seeds the cache with a document that disables json_formatter, then serves the row's reply.
    // The callback must still get a map, the tool must stay disabled, and the stored copy must be
    // unchanged.
    void badDocumentKeepsCachedCopy()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const QString good = R"({"json_formatter":{"enabled":false}})";
        env.writeRaw("remote_config_tool-status", good);
        FixtureHttpServer server;
        env.writeRaw("service_host_config", server.origin());
        // The reply is built field by field so the row can set any status and content type.
        Reply r;
        r.status = status;
        r.headers = {{"Content-Type", contentType}};
        r.body = body;
        server.on("GET", "/tool-status.json", r);
        QObject ctx;
        auto result = awaitCallback<std::optional<RemoteConfigService::ToolStatusMap>>(
            [&](auto done) { remote.fetchToolStatus(&ctx, done); });
        // A bad reply still ends with an engaged map, which is the cached one.
        QVERIFY(result && result->has_value());
        QVERIFY(!remote.isToolEnabled("json_formatter"));  // from the cached copy
        QCOMPARE(cached("remote_config_tool-status"), good);  // the bad document was not cached
    }

    // Without server and cache the bundled copies stand in: the running
    // version, the media types of this build, every tool enabled.
    void unreachableOnFirstStart()
    {
        // Nothing answers on this port, so no fetch gets a reply and no cached copies exist after
        // init().
        env.writeRaw("service_host_config", QString("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
        fetchAll();
        QVERIFY(remote.updateInfo() && remote.mediaTypes() && remote.toolStatus());
        // The bundled update info reports the version this build was made with and has no notes
        // and no download address.
        QCOMPARE(remote.updateInfo()->appVersion, QString(TOVIK_VERSION));
        QVERIFY(remote.updateInfo()->homeNotes.isEmpty());
        QVERIFY(remote.updateInfo()->downloadUrl.isEmpty());
        QVERIFY(remote.mediaTypes()->categories.isEmpty());
        // The bundled tool status is empty, and as in emptyStatusEnablesEverything an empty map
        // leaves every tool enabled.
        QVERIFY(remote.toolStatus()->isEmpty());
        QVERIFY(remote.isToolEnabled("json_formatter"));
    }

    // No configuration server: nothing is requested, and the cached copies
    // (or the bundled ones) are used as on any start without network.
    void unconfiguredServerUsesKeptCopies()
    {
        // No service_host_config is written, so after resetSettings the host is unconfigured. Any
        // request that still left would go through this custom proxy and be counted by it.
        FixtureHttpServer proxy;  // would see any request that leaves
        SettingsController::instance().setProxyEnabled(true);
        SettingsController::instance().setProxyMode("custom");
        SettingsController::instance().setProxyHost("127.0.0.1");
        SettingsController::instance().setProxyPort(proxy.port());
        HttpService::instance().applyProxySettings();
        // A cached tool status is seeded so the test can tell the cached copy apart from the
        // bundled one.
        env.writeRaw("remote_config_tool-status", R"({"json_formatter":{"enabled":false}})");
        QSignalSpy changed(&remote, &RemoteConfigService::changed);
        fetchAll();
        // The proxy is switched off and reapplied before the checks so HttpService does not keep
        // routing later tests through a server that is destroyed at the end of this function.
        SettingsController::instance().setProxyEnabled(false);
        HttpService::instance().applyProxySettings();
        QCOMPARE(proxy.requestCount(), 0);
        // All three documents are still announced even though nothing was requested.
        QCOMPARE(changed.count(), 3);
        QVERIFY(!remote.isToolEnabled("json_formatter"));  // the cached copy
        QCOMPARE(remote.updateInfo()->appVersion, QString(TOVIK_VERSION));  // the bundled copy
    }

    // First fills the service and its cache from good replies, then wipes the cache and answers
    // every request with 500.
    void failureWithoutCache()
    {
        FixtureHttpServer server;
        env.writeRaw("service_host_config", server.origin());
        server.on("GET", "/update-info.json", Reply::json(kUpdate));
        server.on("GET", "/media-types.json", Reply::json(kMedia));
        server.on("GET", "/tool-status.json", Reply::json(kStatus));
        fetchAll();
        QVERIFY(remote.updateInfo() && remote.toolStatus());
        env.resetSettings();  // the cached copies are gone
        // The three routes are registered again with 500 so the earlier good replies are no longer
        // served; the fallback covers any other path.
        server.setFallback(Reply::text("", 500));
        server.on("GET", "/update-info.json", Reply::text("", 500));
        server.on("GET", "/media-types.json", Reply::text("", 500));
        server.on("GET", "/tool-status.json", Reply::text("", 500));
        fetchAll();
        // Update info and media types fall back to the bundled copies.
        QCOMPARE(remote.updateInfo()->appVersion, QString(TOVIK_VERSION));  // back to the bundled copy
        QVERIFY(remote.mediaTypes()->categories.isEmpty());
        // The tool status is the exception: it keeps the value from the first fetch, where
        // json_formatter is disabled.
        QVERIFY(!remote.isToolEnabled("json_formatter"));  // the tool status keeps its previous value
    }

    // A cached update info that is not JSON, or that nests 20000 arrays, must be treated as if
    // there were no cache.
    void corruptCacheIsIgnored_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::newRow("not JSON") << QStringLiteral("{not json");
        QTest::newRow("20 000 nested arrays")
            << QStringLiteral("{\"app_version\":") + QString(20000, '[') + QString(20000, ']') + QStringLiteral("}");
    }
    // With the server unreachable, the cached copy would be the only source left, so the bundled
    // version proves it was refused.
    void corruptCacheIsIgnored()
    {
        QFETCH(QString, copy);
        env.writeRaw("remote_config_update-info", copy);
        env.writeRaw("service_host_config", QString("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
        QObject ctx;
        auto r = awaitCallback<std::optional<UpdateInfo>>([&](auto done) { remote.fetchUpdateInfo(&ctx, done); });
        QVERIFY(r && r->has_value());
        QCOMPARE((*r)->appVersion, QString(TOVIK_VERSION));  // the bundled copy, not the broken one
    }

    // Rows feed the parsers directly. An empty object and explicit nulls must parse and take
    // defaults. A member of the wrong JSON type must raise RemoteConfigFormatError: numbers in
    // place of text, text in place of lists, objects or booleans, and a fractional refresh
    // interval.
    void strictTypes_data()
    {
        QTest::addColumn<QString>("document");  // "update" or "media"
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::newRow("update: minimal") << "update" << QByteArray("{}") << true;
        QTest::newRow("update: nulls take defaults") << "update" << QByteArray(R"({"app_version":null,"download_mirrors":null})") << true;
        QTest::newRow("update: version number") << "update" << QByteArray(R"({"app_version":3})") << false;
        QTest::newRow("update: mirrors object") << "update" << QByteArray(R"({"download_mirrors":{}})") << false;
        QTest::newRow("update: mirror not object") << "update" << QByteArray(R"({"download_mirrors":["x"]})") << false;
        QTest::newRow("update: mirror enabled text") << "update" << QByteArray(R"({"download_mirrors":[{"enabled":"yes"}]})") << false;
        QTest::newRow("update: mirror id number") << "update" << QByteArray(R"({"download_mirrors":[{"id":1}]})") << false;
        QTest::newRow("update: notes value number") << "update" << QByteArray(R"({"update_notes":{"a":1}})") << false;
        QTest::newRow("update: last_updated number") << "update" << QByteArray(R"({"last_updated":5})") << false;
        QTest::newRow("update: tool_metadata member text") << "update" << QByteArray(R"({"tool_metadata":{"x":"y"}})") << false;
        QTest::newRow("update: keywords text") << "update" << QByteArray(R"({"tool_metadata":{"x":{"keywords":"a"}}})") << false;
        QTest::newRow("update: category id number") << "update" << QByteArray(R"({"category_list":[{"id":1}]})") << false;
        QTest::newRow("update: api key number") << "update" << QByteArray(R"({"api_keys":{"k":2}})") << false;
        QTest::newRow("media: minimal") << "media" << QByteArray("{}") << true;
        QTest::newRow("media: layout number") << "media" << QByteArray(R"({"layout_version":2})") << false;
        QTest::newRow("media: refresh fractional") << "media" << QByteArray(R"({"categories":[{"subcategories":[{"refresh_interval":1.5}]}]})") << false;
        QTest::newRow("media: formats text") << "media" << QByteArray(R"({"categories":[{"subcategories":[{"supported_formats":"mp4"}]}]})") << false;
        QTest::newRow("media: downloadable text") << "media" << QByteArray(R"({"categories":[{"subcategories":[{"downloadable":"true"}]}]})") << false;
        QTest::newRow("media: category enabled number") << "media" << QByteArray(R"({"categories":[{"enabled":1}]})") << false;
    }
    // Every row body is valid JSON, so json::parse succeeds and only the parser decides the
    // outcome. Only RemoteConfigFormatError is caught, so any other exception escapes and fails
    // the row.
    void strictTypes()
    {
        QFETCH(QString, document);
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        const json doc = json::parse(body.toStdString());
        bool parsed = true;
        try {
            if (document == "update")
                RemoteConfigParsers::parseUpdateInfo(doc);
            else
                RemoteConfigParsers::parseMediaTypes(doc);
        } catch (const RemoteConfigFormatError&) {
            parsed = false;
        }
        QCOMPARE(parsed, valid);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(RemoteConfigTest)
#include "test_remote_config.moc"
