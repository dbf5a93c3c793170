// Renders the everyday-information screens against a fixture server, with
// results and with an error, to PNG files for a visual check:
//   QT_QPA_PLATFORM=offscreen build/test/tests/daily_shots OUT_DIR [light|dark|black]
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "daily_fixtures.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "tools/earthquake_info.h"
#include "tools/history_today.h"
#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <functional>

// Every shot runs in sequence, and the process returns 0 whether or not each PNG was written.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);
    FixtureHttpServer server;
    server.on("GET", "/api/v1/misc/weather", [](const FixtureHttpServer::Request& r) {
        // A query containing this encoded marker gets a code 404 body; any other query gets the
        // fixed forecast.
        if (r.query.contains("%E7%81%AB")) return FixtureHttpServer::Reply::json(R"({"code":404,"msg":"未找到该城市的天气信息"})");
        return FixtureHttpServer::Reply::json(
            R"({"code":200,"city":"北京","weather":"多云转晴","temperature":25,"humidity":40,"wind":"西北风","windPower":"3级"})");
    });
    server.on("GET", "/fdsnws/event/1/query", FixtureHttpServer::Reply::json(daily::kQuakeFeed));
    server.on("GET", "/cms/home/eventsOnHistory/05.json", FixtureHttpServer::Reply::json(daily::kHistoryFeed));
    // The host keys point at the fixture server and are written before the services are
    // initialized, so the fixture origin is already in place when they start.
    for (const char* name : {"utility_api", "earthquake", "encyclopedia"})
        env.writeRaw(QStringLiteral("service_host_") + QString::fromLatin1(name), server.origin());
    HttpService::instance().initialize();
    ApiManager::instance().initialize();

    // Each shot builds a fresh 900×640 screen and waits briefly before filling it. It then waits
    // up to 10 s for the screen to go idle, pauses again to let painting settle, and saves a PNG
    // under the given name.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill) {
        ScreenHarness h(id, QSize(900, 640));
        QTest::qWait(50);
        fill(h);
        h.waitIdle(10000);
        QTest::qWait(150);
        h.grab().save(shots.file(name));
    };
    shot(QStringLiteral("weather"), QStringLiteral("weather"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("cityInput"), QStringLiteral("北京"));
        h.click(QStringLiteral("queryButton"));
        QTest::qWait(400);
    });
    shot(QStringLiteral("weather-error"), QStringLiteral("weather"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("cityInput"), QStringLiteral("火星"));
        h.click(QStringLiteral("queryButton"));
        QTest::qWait(400);
    });
    // A fixed instant 95 minutes (5,700,000 ms) past a base time, so the quake list renders the
    // same on every run.
    const qint64 now = 1714550400000LL + 95 * 60000;
    shot(QStringLiteral("earthquake_info"), QStringLiteral("earthquake_info"), [now](ScreenHarness& h) {
        // If the screen is not this type, no clock is set and only the wait runs.
        if (auto* t = qobject_cast<EarthquakeInfoTool*>(h.screen())) {
            t->setClock([now] { return now; });
            t->reload();
        }
        QTest::qWait(400);
    });
    shot(QStringLiteral("history_today"), QStringLiteral("history_today"), [](ScreenHarness& h) {
        if (auto* t = qobject_cast<HistoryTodayTool*>(h.screen())) {
            t->setClock([] { return QDate(2024, 5, 1); });
            t->reload();
        }
        QTest::qWait(400);
    });
    // Pointing the earthquake host at a closed port makes its request fail, so the shot captures
    // the error state.
    env.writeRaw(QStringLiteral("service_host_earthquake"), QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
    shot(QStringLiteral("earthquake-error"), QStringLiteral("earthquake_info"), [](ScreenHarness&) { QTest::qWait(600); });
    env.writeRaw(QStringLiteral("service_host_utility_api"), QString());
    // With the utility host emptied and the endpoints reloaded, the weather screen renders without
    // a configured service.
    ApiManager::instance().reloadEndpoints();
    shot(QStringLiteral("weather-unconfigured"), QStringLiteral("weather"), [](ScreenHarness&) {});
    return 0;
}
