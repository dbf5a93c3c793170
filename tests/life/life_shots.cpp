// Renders the everyday-information screens against a fixture server, with
// results and with an error, to PNG files for a visual check:
//   QT_QPA_PLATFORM=offscreen build/test/tests/daily_shots OUT_DIR [light|dark|black]
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "life_fixtures.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "tools/life/earthquake_info.h"
#include "tools/life/history_today.h"
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QDateTime>
#include <QTabBar>
#include <QTest>
#include <functional>

namespace {
// The train, car and QQ screens with results and with an error.
void shootLookups(const ShotSetup& shots, TestEnvironment& env)
{
    // A second server, separate from the one in main, which stays up while this runs; the railway
    // and utility hosts are pointed here below.
    FixtureHttpServer server;
    // Two stations, each starting with '@' and split by '|'; their third fields, VNP and AOH, are
    // the codes the ticket rows and the map in the query reply use.
    server.on("GET", "/otn/resources/js/framework/station_name.js",
              FixtureHttpServer::Reply::text("var s='@bjn|北京南|VNP|a|b|0@shh|上海虹桥|AOH|c|d|1"));
    QStringList records;
    // One train per row; D311 has empty strings for both seat fields.
    const struct {
        const char *code, *start, *arrive, *duration, *first, *second;
    } trains[] = {{"G1", "07:00", "11:29", "04:29", "有", "有"},
                  {"G3", "08:00", "12:32", "04:32", "5", "有"},
                  {"G13", "09:00", "13:48", "04:48", "无", "21"},
                  {"D311", "19:16", "07:20", "12:04", "", ""}};
    for (const auto& t : trains) {
        // 33 empty fields, of which only the indexes set below carry text.
        QStringList p(33);
        p[3] = QString::fromUtf8(t.code), p[6] = QStringLiteral("VNP"), p[7] = QStringLiteral("AOH");
        p[8] = QString::fromUtf8(t.start), p[9] = QString::fromUtf8(t.arrive), p[10] = QString::fromUtf8(t.duration);
        // The field called first goes to index 31 and second to index 30.
        p[31] = QString::fromUtf8(t.first), p[30] = QString::fromUtf8(t.second);
        // Only D311 starts with D, so it alone also gets fields 28 and 26.
        if (QByteArray(t.code).startsWith('D')) p[28] = QStringLiteral("有"), p[26] = QStringLiteral("无");
        // Quoting each pipe-joined record makes the comma join below a JSON array of strings.
        records << QLatin1Char('"') + p.join(QLatin1Char('|')) + QLatin1Char('"');
    }
    server.on("GET", "/otn/leftTicket/queryG",
              FixtureHttpServer::Reply::text("{\"data\":{\"result\":[" + records.join(QLatin1Char(',')).toUtf8() +
                                             "],\"map\":{\"VNP\":\"北京南\",\"AOH\":\"上海虹桥\"}}}"));
    // Any query containing this percent-encoded text gets a 503; every other query gets the list
    // of three models.
    server.on("GET", "/api/car", [](const FixtureHttpServer::Request& r) {
        if (r.query.contains("%E7%81%AB")) return FixtureHttpServer::Reply::text("busy", 503);
        // The third model has only a name and a price, so the screen shows an entry with the other
        // fields missing.
        return FixtureHttpServer::Reply::json(
            R"({"data":[{"name":"宝马X5 xDrive30Li","price":"61.50万","level":"中大型SUV","engine":"2.0T"},)"
            R"({"name":"宝马3系 325Li","price":"34.99万","level":"中型车","engine":"2.0T"},{"name":"宝马iX3","price":"39.99万"}]})");
    });
    // A 120×120 blue square with a yellow circle, served as the QQ avatar so the screen has a real
    // image to load.
    QImage avatar(120, 120, QImage::Format_ARGB32);
    avatar.fill(QColor(0x4a, 0x90, 0xd9));
    {
        // Scoped so the painter ends before the image is saved.
        QPainter p(&avatar);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xd5, 0x4f));
        p.drawEllipse(QRect(30, 26, 60, 60));
    }
    QByteArray png;
    // The buffer writes the PNG straight into png.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    avatar.save(&buffer, "PNG");
    // Built by hand rather than with text() or json() so its Content-Type is image/png.
    FixtureHttpServer::Reply picture;
    picture.headers << qMakePair(QByteArray("Content-Type"), QByteArray("image/png"));
    picture.body = png;
    server.on("GET", "/avatar.png", picture);
    // Captures the origin so avatar_url points back at this server's /avatar.png route.
    server.on("GET", "/api/v1/social/qq/userinfo", [origin = server.origin()](const FixtureHttpServer::Request& r) {
        // An unknown number still gets an HTTP 200 JSON body, with code 404 and a message inside
        // it.
        if (r.query.contains("qq=0")) return FixtureHttpServer::Reply::json(R"({"code":404,"msg":"该QQ号不存在"})");
        return FixtureHttpServer::Reply::json(
            QStringLiteral(R"({"code":200,"qq":"10001","nickname":"小企鹅","long_nick":"每天进步一点点","age":24,"sex":"female",)"
                           R"("qq_level":48,"location":"广东 深圳","is_vip":true,"vip_level":7,"reg_time":"2008-05-01T08:00:00",)"
                           R"("avatar_url":"%1/avatar.png"})")
                .arg(origin)
                .toUtf8());
    });
    // Only these three hosts move to this server; the other services keep the hosts main wrote.
    for (const char* name : {"utility_api", "railway_ticket", "railway_search"})
        env.writeRaw(QStringLiteral("service_host_") + QString::fromLatin1(name), server.origin());
    // main already initialized ApiManager with the earlier hosts, so it is reloaded after the
    // writes.
    ApiManager::instance().reloadEndpoints();

    // Each shot opens a fresh screen harness at width×640, lets it settle 50 ms, runs the fill,
    // waits up to 10 s for idle plus 300 ms, then saves to shots.file(name).
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill, int width = 900) {
        ScreenHarness h(id, QSize(width, 640));
        QTest::qWait(50);
        fill(h);
        h.waitIdle(10000);
        QTest::qWait(300);
        h.grab().save(shots.file(name));
    };
    // Returns a fill that switches trainTabs to its second tab, enters the two station names and
    // starts the query, giving it 400 ms to answer.
    auto stations = [](const QString& to) {
        return [to](ScreenHarness& h) {
            h.find<QTabBar>(QStringLiteral("trainTabs"))->setCurrentIndex(1);
            h.paste(QStringLiteral("fromInput"), QStringLiteral("北京南"));
            h.paste(QStringLiteral("toInput"), to);
            h.click(QStringLiteral("stationQueryButton"));
            QTest::qWait(400);
        };
    };
    shot(QStringLiteral("train_query"), QStringLiteral("train_query"), stations(QStringLiteral("上海虹桥")));
    // 上海 is not a full name in the station list above, where 上海虹桥 is, so this shot captures the
    // error.
    shot(QStringLiteral("train_query-error"), QStringLiteral("train_query"), stations(QStringLiteral("上海")));
    shot(QStringLiteral("train_query-narrow"), QStringLiteral("train_query"), stations(QStringLiteral("上海虹桥")), 480);
    // An empty fill captures the screen as it first opens.
    shot(QStringLiteral("train_query-empty"), QStringLiteral("train_query"), [](ScreenHarness&) {});
    // Returns a fill that enters text, presses the query button and then waits up to 15 s for that
    // button to be enabled again.
    auto lookup = [](const QString& text) {
        return [text](ScreenHarness& h) {
            h.paste(QStringLiteral("queryInput"), text);
            h.click(QStringLiteral("queryButton"));
            // A failing car query waits for its retries.
            QTest::qWaitFor([&h] { return h.find<QPushButton>(QStringLiteral("queryButton"))->isEnabled(); }, 15000);
        };
    };
    shot(QStringLiteral("car_info"), QStringLiteral("car_info"), lookup(QStringLiteral("宝马")));
    // This model name's encoded query gets the 503 from the car route above.
    shot(QStringLiteral("car_info-error"), QStringLiteral("car_info"), lookup(QStringLiteral("火星车")));
    shot(QStringLiteral("qq_avatar"), QStringLiteral("qq_avatar"), lookup(QStringLiteral("10001")));
    // qq=0 gets the code 404 reply from the userinfo route.
    shot(QStringLiteral("qq_avatar-error"), QStringLiteral("qq_avatar"), lookup(QStringLiteral("0")));
    // Clearing utility_api and reloading leaves the QQ screen with no host for its last shot.
    env.writeRaw(QStringLiteral("service_host_utility_api"), QString());
    ApiManager::instance().reloadEndpoints();
    shot(QStringLiteral("qq_avatar-unconfigured"), QStringLiteral("qq_avatar"), [](ScreenHarness&) {});
}
}  // namespace

int main(int argc, char** argv)
{
    // No exec() follows; the screens get their events from the QTest waits inside each shot.
    QApplication app(argc, argv);
    TestEnvironment env;
    // Takes the output directory and theme from the command line.
    const ShotSetup shots(argc, argv);
    FixtureHttpServer server;
    // A city whose encoded query contains this text gets code 404 with a message in the body; any
    // other city gets the 北京 reply.
    server.on("GET", "/api/v1/misc/weather", [](const FixtureHttpServer::Request& r) {
        if (r.query.contains("%E7%81%AB")) return FixtureHttpServer::Reply::json(R"({"code":404,"msg":"未找到该城市的天气信息"})");
        return FixtureHttpServer::Reply::json(
            R"({"code":200,"city":"北京","weather":"多云转晴","temperature":25,"humidity":40,"wind":"西北风","windPower":"3级"})");
    });
    server.on("GET", "/fdsnws/event/1/query", FixtureHttpServer::Reply::json(daily::kQuakeFeed));
    server.on("GET", "/cms/home/eventsOnHistory/05.json", FixtureHttpServer::Reply::json(daily::kHistoryFeed));
    // Gold and oil pages: a longer retail table than the tests use, so the list scrolls.
    server.on("GET", "/sjzx/yshqbg", FixtureHttpServer::Reply::text(daily::kSgePage));
    // The column links carry this server's origin, so the article requests come back to it.
    server.on("GET", "/home/lm70/", FixtureHttpServer::Reply::text(daily::columnPage(server.origin().toUtf8())));
    // The four article pages that goldOnServer expects to be requested all get kArticle10.
    for (int n : {101, 105, 106, 107}) server.on("GET", QStringLiteral("/home/jg%1.html").arg(n), FixtureHttpServer::Reply::text(daily::kArticle10));
    // jg106 is registered again after the loop with a page of its own, whose table has four cells
    // per row and no brand column.
    server.on("GET", "/home/jg106.html", FixtureHttpServer::Reply::text(
        "<h1>老凤祥黄金回收价格今日多少一克</h1><table><tr><td>价格</td><td>单位</td><td>类型</td><td>涨跌</td></tr>"
        "<tr><td>485.00</td><td>元/克</td><td>足金饰品</td><td>-2.0</td></tr></table>"));
    // Six regions with the same prices, more than the three rows of kRetailPage.
    QByteArray retail = "<p>数据最后更新时间：2024-05-01 10:00:00</p><table>";
    for (const char* region : {"北京", "上海", "天津", "重庆", "广东", "内蒙古"})
        retail += QByteArray("<tr><td>") + region + "</td><td>7.95</td><td>8.46</td><td>9.96</td><td>7.64</td></tr>";
    server.on("GET", "/oilprice.html", FixtureHttpServer::Reply::text(retail + "</table>"));
    server.on("GET", "/xwdt/xwfb/", FixtureHttpServer::Reply::text(daily::kListingPage));
    server.on("GET", "/xwdt/xwfb/202405/t20240430_2.html", FixtureHttpServer::Reply::text(daily::kAnnouncementPage));
    // Seven service hosts point at this server; they are written before the two initialize calls
    // below read them.
    for (const char* name : {"utility_api", "earthquake", "encyclopedia", "gold_exchange", "gold_news", "oil_price", "ndrc"})
        env.writeRaw(QStringLiteral("service_host_") + QString::fromLatin1(name), server.origin());
    HttpService::instance().initialize();
    ApiManager::instance().initialize();

    // Same steps as the shot in shootLookups, but with a full size parameter and a 150 ms final
    // wait.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill, QSize size = QSize(900, 640)) {
        ScreenHarness h(id, size);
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
    // This city's encoded query gets the code 404 reply from the weather route.
    shot(QStringLiteral("weather-error"), QStringLiteral("weather"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("cityInput"), QStringLiteral("火星"));
        h.click(QStringLiteral("queryButton"));
        QTest::qWait(400);
    });
    // 95 minutes after the 7.2 quake's time of 1714550400000 ms: 95 × 60000 = 5,700,000 ms later.
    // The 3.9 quake, 3,600,000 ms earlier, is then 155 minutes old.
    const qint64 now = 1714550400000LL + 95 * 60000;
    // The clock is fixed and the list reloaded, so the ages on screen do not depend on when the
    // shots run.
    shot(QStringLiteral("earthquake_info"), QStringLiteral("earthquake_info"), [now](ScreenHarness& h) {
        if (auto* t = qobject_cast<EarthquakeInfoTool*>(h.screen())) {
            t->setClock([now] { return now; });
            t->reload();
        }
        QTest::qWait(400);
    });
    shot(QStringLiteral("history_today"), QStringLiteral("history_today"), [](ScreenHarness& h) {
        if (auto* t = qobject_cast<HistoryTodayTool*>(h.screen())) {
            // Fixing the date at 1 May selects month 05 and day 0501, the day the feed holds.
            t->setClock([] { return QDate(2024, 5, 1); });
            t->reload();
        }
        QTest::qWait(400);
    });
    // The gold and oil screens load on their own when opened, so the fill only waits.
    shot(QStringLiteral("gold_price"), QStringLiteral("gold_price"), [](ScreenHarness&) { QTest::qWait(600); });
    // The second tab of goldTabs shows the recycle list.
    shot(QStringLiteral("gold_price-recycle"), QStringLiteral("gold_price"), [](ScreenHarness& h) {
        QTest::qWait(600);
        if (auto* tabs = h.find<QTabBar>(QStringLiteral("goldTabs"))) tabs->setCurrentIndex(1);
    });
    shot(QStringLiteral("oil_price"), QStringLiteral("oil_price"), [](ScreenHarness&) { QTest::qWait(600); });
    shot(QStringLiteral("oil_price-narrow"), QStringLiteral("oil_price"), [](ScreenHarness&) { QTest::qWait(600); }, QSize(480, 640));
    shot(QStringLiteral("gold_price-narrow"), QStringLiteral("gold_price"), [](ScreenHarness& h) {
        QTest::qWait(600);
        if (auto* tabs = h.find<QTabBar>(QStringLiteral("goldTabs"))) tabs->setCurrentIndex(1);
    }, QSize(480, 640));
    // The retail route now answers 503, for the oil error shot only; every earlier oil shot got
    // the table.
    server.on("GET", "/oilprice.html", FixtureHttpServer::Reply::text("busy", 503));
    shot(QStringLiteral("oil_price-error"), QStringLiteral("oil_price"), [](ScreenHarness&) { QTest::qWait(600); });
    // A port where nothing listens, so the exchange request fails to connect.
    env.writeRaw(QStringLiteral("service_host_gold_exchange"), QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
    shot(QStringLiteral("gold_price-error"), QStringLiteral("gold_price"), [](ScreenHarness&) { QTest::qWait(600); });
    // The .invalid top-level domain is reserved and never resolves, so this shot shows a
    // name-lookup failure.
    env.writeRaw(QStringLiteral("service_host_gold_exchange"), QStringLiteral("http://no-such-host.invalid"));
    shot(QStringLiteral("gold_price-dns"), QStringLiteral("gold_price"), [](ScreenHarness&) { QTest::qWait(600); });
    // The quake host also moves to the closed port for its error shot.
    env.writeRaw(QStringLiteral("service_host_earthquake"), QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
    shot(QStringLiteral("earthquake-error"), QStringLiteral("earthquake_info"), [](ScreenHarness&) { QTest::qWait(600); });
    // Clearing utility_api and reloading endpoints leaves the weather screen unconfigured.
    env.writeRaw(QStringLiteral("service_host_utility_api"), QString());
    ApiManager::instance().reloadEndpoints();
    shot(QStringLiteral("weather-unconfigured"), QStringLiteral("weather"), [](ScreenHarness&) {});
    // Runs while main's server and env are still alive.
    shootLookups(shots, env);
    return 0;
}
