/*
 * Tests ApiManager against a local FixtureHttpServer and a closed port: the endpoint table, calls,
 * retries with backoff, health checks, call statistics and request logging. Each test starts from
 * resetForTest. It installs a waiter that records each retry delay and runs the continuation on
 * the next event-loop turn, so backoff costs no real time. It also installs a logger that keeps
 * every request row. Bus events on three topics are collected as text lines so whole sequences can
 * be compared exactly.
 */
#include "AsyncWait.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "service/ApiHealthWatcher.h"
#include "service/ApiManager.h"
#include "service/EventBus.h"
#include "service/HttpService.h"
#include "service/LogService.h"
#include <QDate>
#include <QtTest>
#include <nlohmann/json.hpp>

using Reply = FixtureHttpServer::Reply;

namespace {
// One row handed to the request logger. status, ms and error are empty when the manager does not
// supply them; a failed call with no HTTP status still carries an error.
struct LoggedRequest {
    QString id, url;
    std::optional<int> status;
    std::optional<double> ms;
    std::optional<QString> error;
};

// Builds a test endpoint with a 500 ms check timeout. By default its health check uses HEAD and
// falls back to GET.
ApiConfig config(const QString& id, const QString& url, int retries, ApiMethod checkMethod = ApiMethod::head,
                 bool fallback = true)
{
    ApiConfig c;
    c.id = id;
    c.url = url;
    c.retries = retries;
    c.healthCheckMethod = checkMethod;
    c.fallbackToGet = fallback;
    c.healthCheckIntervalMs = 0;  // no timers unless a test asks
    c.healthCheckTimeoutMs = 500;
    c.category = "tool";
    return c;
}
}  // namespace

// Works on the ApiManager singleton, which outlives every test, so init clears its state and
// replaces its waiter and logger before each case.
class ApiManagerTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    ApiManager& api = ApiManager::instance();
    QList<int> waits;
    QList<LoggedRequest> logged;
    QStringList events;
    QList<EventBus::Unsubscribe> subscriptions;

    // Blocks until api.call reports. The outer optional from awaitCallback is empty only if the
    // callback never came, which ends the run; the returned inner optional is empty when the call
    // failed. ctx is destroyed when the helper returns, so callbacks tied to it cannot outlive the
    // wait.
    std::optional<HttpResponse> call(const QString& id, const std::optional<QString>& overrideUrl = std::nullopt,
                                     const QVariantMap& params = {})
    {
        QObject ctx;
        auto r = awaitCallback<std::optional<HttpResponse>>(
            [&](auto done) { api.call(id, overrideUrl, params, &ctx, done); });
        if (!r) qFatal("call did not complete");
        return *r;
    }

private slots:
    void initTestCase()
    {
        HttpService::instance().initialize();
        HttpService::instance().setTimeouts({1500, 1500}, {1500, 1500});
        // Each event becomes "topic id [state] [error]". For example, a failed call on ip-query
        // gives "api:call:failed ip-query Status: null", and its health change to degraded gives
        // "api:health:changed ip-query 2".
        for (const char* name : {"api:call:success", "api:call:failed", "api:health:changed"}) {
            const QString event = name;
            subscriptions << EventBus::instance().on(event, [this, event](const QVariantMap& v) {
                QString line = event + " " + v.value("id").toString();
                if (v.contains("state")) line += " " + QString::number(v.value("state").toInt());
                if (v.contains("error")) line += " " + v.value("error").toString();
                events << line;
            });
        }
    }
    void cleanupTestCase()
    {
        // Unsubscribes so the listeners, which capture this, do not outlive the test object.
        for (auto& unsubscribe : subscriptions) unsubscribe();
    }

    void init()
    {
        api.resetForTest();
        waits.clear();
        logged.clear();
        events.clear();
        // Replaces real backoff: each requested delay in ms is recorded, and the retry runs on the
        // next event-loop turn.
        api.setWaiter([this](int ms, QObject* ctx, std::function<void()> then) {
            waits << ms;
            QTimer::singleShot(0, ctx, then);
        });
        api.setRequestLogger([this](const QString& id, const QString& url, std::optional<int> status,
                                    std::optional<double> ms, const std::optional<QString>& error) {
            logged.append({id, url, status, ms, error});
        });
        // The first value is the delay before the first scheduled check, so a day keeps automatic
        // checks out of every test. The second is the deadline for a whole check, as
        // wholeCheckHasADeadline shows with 200.
        api.setHealthCheckTimings(24 * 3600 * 1000, 8000);
    }

    void endpointTable()
    {
        env.writeRaw("service_host_config", "http://127.0.0.1:9");
        QCOMPARE(api.overallHealth(), ApiHealthState::unknown);  // nothing registered
        api.initialize();
        const QStringList ids = api.registeredIds();
        // The table has 26 endpoints in a fixed order: update-service first, ip-query sixth,
        // ip-ban-list last.
        QCOMPARE(ids.size(), 26);
        QCOMPARE(ids.first(), QString("update-service"));
        QCOMPARE(ids.at(5), QString("ip-query"));
        QCOMPARE(ids.last(), QString("ip-ban-list"));
        // No endpoint has been checked yet, and unknown endpoints count as healthy.
        QCOMPARE(api.overallHealth(), ApiHealthState::healthy);  // all unknown count as healthy
        QCOMPARE(api.getConfig("remote-config-tool-status")->url, QString("http://127.0.0.1:9/tool-status.json"));
        const ApiConfig ipQuery = *api.getConfig("ip-query");
        QCOMPARE(ipQuery.retries, 1);
        QCOMPARE(ipQuery.healthCheckMethod, ApiMethod::get);
        QVERIFY(!ipQuery.fallbackToGet);
        QCOMPARE(ipQuery.url, QString("https://api.ipify.org/?format=json"));
        QCOMPARE(api.getConfig("ip-info")->description, QString("IP信息服务 (ipinfo.io)"));
        QCOMPARE(api.getConfig("smart-search")->method, ApiMethod::post);
        QCOMPARE(api.getConfig("smart-search")->healthCheckIntervalMs, 600000);
        QCOMPARE(api.getConfig("language-pack")->retries, 3);
        QCOMPARE(api.getConfig("ip-ban-list")->category, QString("security"));
        QVERIFY(!api.getConfig("nope"));
    }

    // A fresh install has no server address for our own two hosts: their 15
    // endpoints are left out of the health picture and of traffic, and come
    // to life once an address is set.
    void unconfiguredEndpointsStayOut()
    {
        // With no service host settings, the endpoints of both hosts lack an address.
        env.resetSettings();  // no service host overrides
        FixtureHttpServer server;
        server.setFallback(Reply::json("{}"));
        api.initialize();
        QStringList unconfigured;
        for (const QString& id : api.registeredIds())
            if (!api.isConfigured(id)) unconfigured << id;
        QCOMPARE(unconfigured.size(), 15);
        QVERIFY(unconfigured.contains("weather") && unconfigured.contains("remote-config-tool-status"));
        QVERIFY(api.isConfigured("ip-query") && api.isConfigured("earthquake"));

        // Not checked, not counted, not called.
        for (const QString& id : unconfigured) api.runHealthCheck(id);
        QVERIFY(!call("weather").has_value());
        QVERIFY(events.isEmpty());
        QVERIFY(waits.isEmpty());   // no retries
        QVERIFY(logged.isEmpty());  // nothing for the activity log
        QCOMPARE(api.getCallStats("weather")->totalCalls, 0);
        QCOMPARE(api.getHealthStatus("weather")->state, ApiHealthState::unknown);
        QCOMPARE(api.overallHealth(), ApiHealthState::healthy);

        // A configured endpoint still decides the overall state.
        api.registerApi(config("dead", QString("http://127.0.0.1:%1/").arg(FixtureHttpServer::closedPort()), 0));
        QVERIFY(!call("dead").has_value());
        QCOMPARE(api.overallHealth(), ApiHealthState::degraded);

        // The utility API gets an address: its endpoints move there and are checked at once.
        env.writeRaw("service_host_utility_api", server.origin());
        events.clear();
        // After the utility host is written, reloadEndpoints moves its endpoints to that origin
        // and starts their checks. Endpoints registered by hand, such as dead, keep their records.
        api.reloadEndpoints();
        QVERIFY(api.isConfigured("weather"));
        QVERIFY(!api.isConfigured("update-service"));  // the configuration server is still unset
        QCOMPARE(api.getConfig("weather")->url, server.url("/api/v1/misc/weather"));
        // The check runs asynchronously, so QTRY polls while processing events.
        QTRY_COMPARE(api.getHealthStatus("weather")->state, ApiHealthState::healthy);
        QCOMPARE(api.getHealthStatus("dead")->state, ApiHealthState::degraded);  // untouched record
        QVERIFY(call("weather").has_value());
        QVERIFY(server.requestCount() >= 2);  // checks and the call
    }

    void deadNetworkRetriesThenGivesUp()
    {
        // One retry means two attempts and a single 1000 ms wait.
        api.registerApi(config("ip-query", QString("http://127.0.0.1:%1/").arg(FixtureHttpServer::closedPort()), 1));
        QVERIFY(!call("ip-query").has_value());
        QCOMPARE(waits, QList<int>{1000});
        // Each attempt emits a failed call and then a health change to degraded. "Status: null" is
        // the error text when no HTTP status arrived.
        QCOMPARE(events, (QStringList{"api:call:failed ip-query Status: null", "api:health:changed ip-query 2",
                                      "api:call:failed ip-query Status: null", "api:health:changed ip-query 2"}));
        const ApiHealthStatus h = *api.getHealthStatus("ip-query");
        QCOMPARE(h.state, ApiHealthState::degraded);
        QCOMPARE(h.consecutiveFailures, 2);
        const ApiCallStats s = *api.getCallStats("ip-query");
        QCOMPARE(s.totalCalls, 2);
        QCOMPARE(s.failedCalls, 2);
        QCOMPARE(logged.size(), 2);
        QCOMPARE(logged[0].error.value_or(""), QString("Status: null"));
        QCOMPARE(api.overallHealth(), ApiHealthState::degraded);
    }

    void threeFailuresThenOneSuccess()
    {
        FixtureHttpServer server;
        bool up = false;
        server.on("GET", "/weather", [&](const FixtureHttpServer::Request&) {
            return up ? Reply::json("{\"ok\":1}", 203) : Reply::text("down", 404);
        });
        api.registerApi(config("weather", server.url("/weather"), 2));
        QVERIFY(!call("weather").has_value());
        // Two retries give three attempts, with waits that double: 1000, then 2000.
        QCOMPARE(waits, (QList<int>{1000, 2000}));
        // The third consecutive failure moves the state from degraded to unhealthy.
        QCOMPARE(api.getHealthStatus("weather")->state, ApiHealthState::unhealthy);
        QCOMPARE(api.getHealthStatus("weather")->consecutiveFailures, 3);
        QCOMPARE(logged.last().error.value_or(""), QString("Status: 404"));
        QCOMPARE(api.overallHealth(), ApiHealthState::unhealthy);

        up = true;
        events.clear();
        // Delaying the headers by 60 ms makes the measured time at least 50 ms, as checked below.
        Reply slow = Reply::json("{\"ok\":1}", 203);
        slow.delayBeforeHeadersMs = 60;
        server.on("GET", "/weather", slow);
        const auto response = call("weather", std::nullopt, {{"city", "上海"}});
        QVERIFY(response.has_value());
        QCOMPARE(response->json->at("ok").get<int>(), 1);
        // Params go into the query string as percent-encoded UTF-8.
        QCOMPARE(server.requests().last().query, QString("city=%E4%B8%8A%E6%B5%B7"));
        const ApiHealthStatus h = *api.getHealthStatus("weather");
        QCOMPARE(h.state, ApiHealthState::healthy);
        QCOMPARE(h.consecutiveFailures, 0);
        // A success emits the call event and then the health change back to state 1, healthy.
        QCOMPARE(events.size(), 2);
        QVERIFY(events[0].startsWith("api:call:success weather"));
        QCOMPARE(events[1], QString("api:health:changed weather 1"));
        QCOMPARE(logged.last().status.value_or(0), 203);  // the real status
        QVERIFY(logged.last().ms.value_or(0) >= 50);
        const ApiCallStats s = *api.getCallStats("weather");
        // The total counts all four attempts, 3 failed and 1 successful. Only the success added a
        // response time, so the total equals that last recorded time.
        QCOMPARE(s.totalCalls, 4);
        QCOMPARE(s.successCalls, 1);
        QCOMPARE(s.failedCalls, 3);
        QCOMPARE(s.totalResponseTime, h.responseTimes.last());
    }

    void keepsLastHundredTimes()
    {
        FixtureHttpServer server;
        server.on("GET", "/ok", Reply::json("{}"));
        api.registerApi(config("car-info", server.url("/ok"), 0));
        // 101 successful calls overflow a window of 100 times. The oldest is dropped, and the
        // average is taken over the 100 kept.
        for (int i = 0; i < 101; ++i) QVERIFY(call("car-info").has_value());
        const ApiHealthStatus h = *api.getHealthStatus("car-info");
        QCOMPARE(h.responseTimes.size(), 100);
        QCOMPARE(api.getCallStats("car-info")->successCalls, 101);
        double sum = 0;
        for (double t : h.responseTimes) sum += t;
        QCOMPARE(h.averageResponseTime, sum / 100);
    }

    void unknownIdMakesNoRequest()
    {
        FixtureHttpServer server;
        // An unknown id fails before any request, even with an override URL, and leaves no event
        // or log row.
        QVERIFY(!call("no-such-endpoint", server.url("/x")).has_value());
        QCOMPARE(server.requestCount(), 0);
        QVERIFY(events.isEmpty());
        QVERIFY(logged.isEmpty());
    }

    void overrideUrlIsRequestedButConfigUrlLogged()
    {
        FixtureHttpServer server;
        server.on("GET", "/8.8.8.8/json", Reply::json("{\"ip\":\"8.8.8.8\"}"));
        api.registerApi(config("ip-info", "https://ipinfo.example/json", 1));
        // The override URL is the one requested, but the log row keeps the configured URL.
        QVERIFY(call("ip-info", server.url("/8.8.8.8/json")).has_value());
        QCOMPARE(server.requests().value(0).path, QString("/8.8.8.8/json"));
        QCOMPARE(logged.value(0).url, QString("https://ipinfo.example/json"));
    }

    void postEndpointSendsPost()
    {
        FixtureHttpServer server;
        server.on("POST", "/search", Reply::json("{}"));
        ApiConfig c = config("smart-search", server.url("/search"), 2);
        c.method = ApiMethod::post;
        api.registerApi(c);
        // For a POST endpoint the params are not put into the query string.
        QVERIFY(call("smart-search", std::nullopt, {{"q", "ignored"}}).has_value());
        QCOMPARE(server.requests().value(0).method, QByteArray("POST"));
        QVERIFY(server.requests().value(0).query.isEmpty());
    }

    // checkMethod is stored as an int and cast back to ApiMethod in the test. With "hang", HEAD
    // requests get a reply that never arrives.
    void healthChecks_data()
    {
        QTest::addColumn<int>("checkMethod");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QByteArray>("head");  // "hang" or "ok"
        QTest::addColumn<bool>("healthy");
        QTest::addColumn<QByteArrayList>("methods");
        QTest::newRow("HEAD times out, GET answers") << int(ApiMethod::head) << true << QByteArray("hang") << true
                                                    << QByteArrayList{"HEAD", "GET"};
        QTest::newRow("GET check without fallback") << int(ApiMethod::get) << false << QByteArray("ok") << true
                                                   << QByteArrayList{"GET"};
        QTest::newRow("HEAD times out, no fallback") << int(ApiMethod::head) << false << QByteArray("hang") << false
                                                    << QByteArrayList{"HEAD"};
    }
    void healthChecks()
    {
        QFETCH(int, checkMethod);
        QFETCH(bool, fallback);
        QFETCH(QByteArray, head);
        QFETCH(bool, healthy);
        QFETCH(QByteArrayList, methods);
        FixtureHttpServer server;
        Reply page = Reply::text("ok");
        page.delayBeforeHeadersMs = 40;
        server.on("GET", "/", page);
        // A hanging HEAD can end only by the 500 ms check timeout from config. Only then can the
        // GET fallback run, if it is enabled.
        if (head == "hang") server.on("HEAD", "/", Reply::hanging());
        api.registerApi(config("svc", server.url("/"), 2, ApiMethod(checkMethod), fallback));
        api.runHealthCheck("svc");
        QTRY_COMPARE(events.size(), 1);
        // A failed check moves the state to degraded, not unhealthy, as the third row shows.
        QCOMPARE(events[0], QString("api:health:changed svc %1").arg(int(healthy ? ApiHealthState::healthy : ApiHealthState::degraded)));
        QByteArrayList sent;
        for (const auto& r : server.requests()) sent << r.method;
        QCOMPARE(sent, methods);
        const ApiHealthStatus h = *api.getHealthStatus("svc");
        // The GET page is delayed 40 ms, so a passing check that measured real time records at
        // least 30 ms.
        if (healthy) QVERIFY2(h.responseTimes.value(0) >= 30, "a passed check records its measured time");
        QCOMPARE(api.getCallStats("svc")->totalCalls, 0);  // checks are not calls
        QVERIFY(logged.isEmpty());
    }

    void wholeCheckHasADeadline()
    {
        FixtureHttpServer server;
        // "*" makes every method hang, so neither HEAD nor the GET fallback can answer.
        server.on("*", "/", Reply::hanging());
        api.setHealthCheckTimings(24 * 3600 * 1000, 200);
        ApiConfig c = config("slow", server.url("/"), 0);
        c.healthCheckTimeoutMs = 60000;  // only the 200 ms deadline can end this check in time
        api.registerApi(c);
        api.runHealthCheck("slow");
        // A generous poll timeout tolerates slow machines; the assertion is the resulting degraded
        // state.
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, 20000);
        QCOMPARE(api.getHealthStatus("slow")->state, ApiHealthState::degraded);
    }

    void callsReachTheActivityLog()
    {
        // The activity log needs an initialized LogService backed by a database file in the test
        // folder.
        QVERIFY(LogService::instance().initialize(env.path() + "/logs.db").result());
        // The logger start-up installs.
        api.setRequestLogger([](const QString& id, const QString& url, std::optional<int> status,
                                std::optional<double> ms, const std::optional<QString>& error) {
            LogService::instance().logApiRequest(id, url, status, ms, error);
        });
        FixtureHttpServer server;
        server.on("GET", "/car", Reply::json("{}", 203));
        api.registerApi(config("car-info", server.url("/car"), 0));
        api.registerApi(config("dead", QString("http://127.0.0.1:%1/").arg(FixtureHttpServer::closedPort()), 0));
        QVERIFY(call("car-info").has_value());
        QVERIFY(!call("dead").has_value());
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        std::optional<QList<LogEntry>> entries;
        // Rows are written asynchronously, so QTRY keeps querying today's API rows until both are
        // there.
        QTRY_VERIFY((entries = LogService::instance().queryLogs(today, std::nullopt, 0, "API").result()) &&
                    entries->size() == 2);
        const LogEntry failed = entries->at(0);  // newest first
        const LogEntry ok = entries->at(1);
        QCOMPARE(failed.message, QString("API请求失败: dead"));
        QCOMPARE(failed.level, LogLevel::error);
        // The failure detail holds the call's error text, the same "Status: null" string as in the
        // bus events.
        QVERIFY(failed.detail.value_or("").contains("\"error\":\"Status: null\""));
        QVERIFY(ok.message.startsWith("API请求: car-info ("));
        QCOMPARE(ok.category, QString("api"));
        QVERIFY(ok.detail.value_or("").contains("\"status_code\":203"));
    }

    void watcherFollowsOverallHealth()
    {
        FixtureHttpServer server;
        server.on("GET", "/ok", Reply::json("{}"));
        api.registerApi(config("good", server.url("/ok"), 0));
        api.registerApi(config("bad", QString("http://127.0.0.1:%1/").arg(FixtureHttpServer::closedPort()), 0));
        // Counting listeners first shows the watcher adds exactly one subscription and removes it
        // when destroyed.
        const int before = EventBus::instance().listenerCount("api:health:changed");
        QList<ApiHealthState> seen;
        {
            ApiHealthWatcher watcher;
            QCOMPARE(EventBus::instance().listenerCount("api:health:changed"), before + 1);
            connect(&watcher, &ApiHealthWatcher::overallChanged, this, [&](ApiHealthState s) { seen << s; });
            QCOMPARE(watcher.overall(), ApiHealthState::healthy);
            QVERIFY(call("good").has_value());
            QVERIFY(!call("bad").has_value());
        }
        // The watcher reports healthy after the good call and degraded after the bad one.
        QCOMPARE(seen, (QList<ApiHealthState>{ApiHealthState::healthy, ApiHealthState::degraded}));
        QCOMPARE(EventBus::instance().listenerCount("api:health:changed"), before);
        // After the watcher is destroyed, a further failure reaches nothing, so seen keeps its two
        // entries.
        QVERIFY(!call("bad").has_value());  // no watcher any more: nothing delivered to it
        QCOMPARE(seen.size(), 2);
    }

    void firstCheckAfterDelayThenPeriodic()
    {
        FixtureHttpServer server;
        server.on("GET", "/", Reply::text("ok"));
        // The first check comes 300 ms after startHealthChecks, and then one check every
        // healthCheckIntervalMs, here 1000.
        api.setHealthCheckTimings(300, 8000);
        ApiConfig c = config("timed", server.url("/"), 0);
        c.healthCheckIntervalMs = 1000;
        QElapsedTimer clock;
        QList<qint64> arrivals;
        connect(&server, &FixtureHttpServer::requestReceived, this, [&] { arrivals << clock.elapsed(); });
        clock.start();
        api.registerApi(c);
        QCOMPARE(server.requestCount(), 0);
        QSignalSpy none(&server, &FixtureHttpServer::requestReceived);
        // Registering alone starts no timer; checks wait for startHealthChecks.
        QVERIFY(!none.wait(600));  // no checks until they are started
        // The clock restarts so arrival times are measured from startHealthChecks.
        clock.start();
        api.startHealthChecks();
        // Lower bounds hold however busy the machine is; Qt's default (coarse)
        // timers may fire up to 5 % early, hence the slack.
        QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 1, 10000);  // the first check, 300 ms in
        QVERIFY2(arrivals[0] >= 280, "the first check came before its delay");
        QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 2, 10000);  // then one per period
        QVERIFY2(arrivals[1] >= 940, "the periodic check came before its period");
        QTRY_COMPARE(api.getHealthStatus("timed")->state, ApiHealthState::healthy);
        // resetForTest also stops the check timers, which the silent 1500 ms wait then confirms.
        api.resetForTest();  // stops the timers
        QSignalSpy more(&server, &FixtureHttpServer::requestReceived);
        QVERIFY(!more.wait(1500));  // longer than a period: nothing more arrives
        QCOMPARE(server.requestCount(), 2);
    }
};

QTEST_MAIN(ApiManagerTest)
#include "test_api_manager.moc"
