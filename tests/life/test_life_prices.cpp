/*
 * Drives the gold_price and oil_price screens through ScreenHarness against a local
 * FixtureHttpServer, with TestEnvironment pointing each tool's host names at that server's origin.
 * Each test registers replies per path, some held, delayed or computed by a handler. It then
 * watches the screen's StateView move between Loading, Content and Error and reads labels by
 * object name. Taps reach UrlLauncher, whose handler init replaces so it appends to the shared
 * opened list instead of launching anything. The data-driven slots cover failing pages, a refresh
 * racing an earlier load, and which announcement links may become a tappable card.
 */
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "life_fixtures.h"
#include "platform/UrlLauncher.h"
#include "service/HttpService.h"
#include "core/AppTheme.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/StateView.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

// QtTest calls initTestCase once and init before every test function; each _data slot supplies the
// rows of the test of the same name.
class TestLifePrices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void goldLoadsListsAtOnceAndArticlesInTurn();
    void goldOneEmptyListIsNoError();
    void failures_data();
    void failures();
    void newestLoadWins_data();
    void newestLoadWins();
    void oilAnnouncement_data();
    void oilAnnouncement();
};

using Reply = FixtureHttpServer::Reply;

namespace {
// Points at the static TestEnvironment made in initTestCase, so it stays valid for the whole run
// and is shared by every test.
TestEnvironment* env = nullptr;
// URLs the screen asked to open, in order; init empties it and re-hooks the launcher, so each test
// sees only its own taps.
QList<QUrl> opened;

// The host names handed to useHosts for each tool; pointing all of a tool's names at one origin
// lets a single fixture server answer every page that tool loads.
const QStringList kGoldHosts{QStringLiteral("gold_exchange"), QStringLiteral("gold_news")};
const QStringList kOilHosts{QStringLiteral("oil_price"), QStringLiteral("ndrc")};

// The texts of the labels of that name, in creation order.
QStringList texts(ScreenHarness& h, const QString& name)
{
    QStringList out;
    for (QLabel* l : h.screen()->findChildren<QLabel*>(name)) out << l->text();
    return out;
}

// Counts GET requests whose path begins with the prefix, so "/home/jg" matches every article and
// "/xwdt/xwfb/" matches both the listing and the announcement under it.
int getsTo(const FixtureHttpServer& server, const QString& pathPrefix)
{
    int n = 0;
    for (const auto& r : server.requests())
        if (r.method == "GET" && r.path.startsWith(pathPrefix)) ++n;
    return n;
}

void clickWidget(QWidget* w)
{
    // Press and release go straight to the widget at a point 5 px inside its corner, with no hit
    // testing; the release carries no held buttons, as a real release does.
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// Serves working gold pages: the exchange page given, the column page and
// articles 101, 105, 107 and 108 (106 answers 404).
void serveGold(FixtureHttpServer& server, const QByteArray& exchange = daily::kSgePage)
{
    // Tests register some of these paths again after calling this, and rely on the later
    // registration being the one served.
    server.on("GET", "/sjzx/yshqbg", Reply::text(exchange));
    // The column page is built around the server's own origin, so its article links lead back to
    // this server.
    server.on("GET", "/home/lm70/", Reply::text(daily::columnPage(server.origin().toUtf8())));
    for (int n : {101, 105, 107, 108}) server.on("GET", QStringLiteral("/home/jg%1.html").arg(n), Reply::text(daily::kArticle10));
    server.on("GET", "/home/jg106.html", Reply::text("gone", 404));
}

void serveOil(FixtureHttpServer& server)
{
    // The retail page, the announcement listing and the one announcement the default listing links
    // to, which together make up a full oil load.
    server.on("GET", "/oilprice.html", Reply::text(daily::kRetailPage));
    server.on("GET", "/xwdt/xwfb/", Reply::text(daily::kListingPage));
    server.on("GET", "/xwdt/xwfb/202405/t20240430_2.html", Reply::text(daily::kAnnouncementPage));
}

// A loopback origin on a port with no listener, used by the rows whose host refuses connections.
QString closedOrigin() { return QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()); }
}  // namespace

void TestLifePrices::initTestCase()
{
    // Static, so the environment outlives every test function and is torn down only at process
    // exit.
    static TestEnvironment environment;
    env = &environment;
    HttpService::instance().initialize();
    HttpService::instance().setTimeouts({1500, 1500}, {1500, 1500});
}

void TestLifePrices::init()
{
    opened.clear();
    // Returning true reports the URL as opened without launching anything.
    UrlLauncher::setHandler([](const QUrl& u) {
        opened << u;
        return true;
    });
}

void TestLifePrices::goldLoadsListsAtOnceAndArticlesInTurn()
{
    FixtureHttpServer server;
    // The exchange page is GBK, declared only in its meta tag.
    QByteArray gbk("<meta charset=\"gbk\"><table><tr><td>\xBB\xC6\xBD\xF0</td><td>1.5</td><td>2</td><td>1</td><td>1.2</td></tr></table>");
    // serveGold supplies the fallbacks; the two list pages and the articles are registered again
    // below with held or timed replies.
    serveGold(server, gbk);
    // Both list pages are held unanswered: fetched one after the other, the
    // second would be asked for only after the first answered.
    for (const QString path : {QStringLiteral("/sjzx/yshqbg"), QStringLiteral("/home/lm70/")}) {
        // A hand-built Reply rather than Reply::text, so the Content-Type can be set without a
        // charset.
        Reply r;
        r.headers = {{"Content-Type", "text/html"}};  // no charset: the meta tag decides
        r.body = path.startsWith(QLatin1String("/sjzx")) ? gbk : daily::columnPage(server.origin().toUtf8());
        // A held reply is parked at the server until releaseHeld, so the test can count how many
        // requests wait at the same time.
        r.held = true;
        server.on("GET", path, r);
    }
    // One clock times every article request, so the gaps between consecutive requests can be
    // measured.
    QElapsedTimer clock;
    clock.start();
    QList<qint64> articleTimes;
    for (int n : {101, 105, 106, 107, 108})
        server.on("GET", QStringLiteral("/home/jg%1.html").arg(n), [&, n](const FixtureHttpServer::Request&) {
            articleTimes << clock.elapsed();
            Reply r = n == 106 ? Reply::text("gone", 404) : Reply::text(daily::kArticle10);
            // Every article, the 404 included, answers only after 150 ms, so fetching in turn
            // leaves at least that gap between requests; the check below allows 30 ms of slack.
            r.delayBeforeHeadersMs = 150;
            return r;
        });
    env->useHosts(kGoldHosts, server.origin());
    ScreenHarness h(QStringLiteral("gold_price"));
    auto* state = h.find<StateView>(QStringLiteral("goldState"));
    // Loading is already set when the screen is built, before any reply exists.
    QCOMPARE(state->state(), StateView::State::Loading);
    // Reaching two held requests while still Loading shows the second list page was asked for
    // before the first was answered.
    QTRY_COMPARE(server.heldCount(), 2);  // the two list pages are requested at once
    QCOMPARE(state->state(), StateView::State::Loading);
    // releaseHeld returns how many parked replies it let go.
    QCOMPARE(server.releaseHeld(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(state->state(), StateView::State::Content, 10000);

    // The first four qualifying articles, one after the other; the failed one is skipped.
    QStringList paths;
    for (const auto& r : server.requests())
        if (r.path.startsWith(QLatin1String("/home/jg"))) paths << r.path;
    // Worked case: the screen requests exactly four articles in order, 101, 105, 106 and 107; 106
    // answers 404 and is dropped, 108 is never asked for, and three recycling cards remain.
    QCOMPARE(paths, QStringList({"/home/jg101.html", "/home/jg105.html", "/home/jg106.html", "/home/jg107.html"}));
    // With parallel fetches the 150 ms delays would overlap and the gaps would be near zero.
    for (int i = 1; i < articleTimes.size(); ++i) QVERIFY2(articleTimes[i] - articleTimes[i - 1] >= 120, "articles in turn");

    // The header names no charset, so this name only comes out right if the page was decoded by
    // its meta tag.
    QCOMPARE(texts(h, QStringLiteral("quoteName")), QStringList({"黄金"}));
    QCOMPARE(h.find<QWidget>(QStringLiteral("sgeList"))->findChild<QLabel*>(QStringLiteral("sourceLine"))->text(),
             QStringLiteral("来源：上海黄金交易所延时行情"));
    // The four tiles come, in order, from the four cells after the name cell of the exchange row.
    QCOMPARE(texts(h, QStringLiteral("tileValue")), QStringList({"1.5", "2", "1", "1.2"}));
    // Three cards: four articles fetched minus the one that answered 404.
    QCOMPARE(texts(h, QStringLiteral("recycleTitle")).size(), 3);
    QCOMPARE(texts(h, QStringLiteral("recyclePrice")).value(0), QStringLiteral("520.5 元/克"));
    QCOMPARE(texts(h, QStringLiteral("recycleName")).value(0), QStringLiteral("周大福"));
    QStringList tags;
    const auto cards = h.screen()->findChildren<QWidget*>(QStringLiteral("recycleCard"));
    // Pills of the first card only, in creation order.
    for (Pill* p : cards.value(0)->findChildren<Pill*>()) tags << p->text();
    QCOMPARE(tags, QStringList({"足金", "涨跌：+1.2", "2024年5月1日）"}));
    // The amber price follows a change of theme.
    auto* price = h.find<QLabel>(QStringLiteral("recyclePrice"));
    // Dark, then light: after each apply, the label's text colour must equal toneColor for the
    // theme just applied.
    for (bool light : {false, true}) {
        const AppTheme theme = AppThemes::getAppTheme(QColor(0xFF2196F3), light, false);
        AppThemes::apply(theme);
        QCOMPARE(price->palette().color(QPalette::WindowText), toneColor(Tone::amber, theme));
    }

    // The recycling tab shows the cards; a tap opens the article.
    h.find<QTabBar>(QStringLiteral("goldTabs"))->setCurrentIndex(1);
    QVERIFY(cards.value(1)->isVisible());
    // Cards follow article order 101, 105, 107, so the second card opens article 105.
    clickWidget(cards.value(1));
    QCOMPARE(opened, QList<QUrl>({QUrl(server.url(QStringLiteral("/home/jg105.html")))}));
}

void TestLifePrices::goldOneEmptyListIsNoError()
{
    FixtureHttpServer server;
    // The exchange page has no table, so that list is empty while the column's articles still give
    // cards.
    serveGold(server, "<html>no table today</html>");
    env->useHosts(kGoldHosts, server.origin());
    ScreenHarness h(QStringLiteral("gold_price"));
    auto* state = h.find<StateView>(QStringLiteral("goldState"));
    QTRY_COMPARE(state->state(), StateView::State::Content);
    // An empty exchange list shows its own empty text inside Content rather than turning the whole
    // screen to Error.
    QCOMPARE(texts(h, QStringLiteral("emptyText")), QStringList({"暂无交易所行情数据"}));
    QCOMPARE(h.screen()->findChildren<QWidget*>(QStringLiteral("recycleCard")).size(), 3);
}

void TestLifePrices::failures_data()
{
    // tool is the screen id handed to ScreenHarness.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("path");     // the page that fails; empty: its host refuses connections
    // Status 0 belongs to the refused rows, where no HTTP reply exists.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("loadedBefore");  // a good load came first
    QTest::addColumn<QString>("message");    // empty: the earlier cards stay instead of an error

    // The refused text is shared by both tools; the nothing-parsed texts differ per tool.
    const QString refused = QStringLiteral("加载失败: 无法连接到服务器，请检查网络");
    const QString goldEmpty = QStringLiteral("未能解析黄金价格数据");
    const QString oilEmpty = QStringLiteral("未能解析全国油价数据");
    QTest::newRow("gold refused") << "gold_price" << "" << 0 << QByteArray() << false << refused;
    QTest::newRow("gold column 503") << "gold_price" << "/home/lm70/" << 503 << QByteArray("busy") << false
                                     << QStringLiteral("加载失败: 服务器返回错误 (HTTP 503)");
    QTest::newRow("gold exchange 404") << "gold_price" << "/sjzx/yshqbg" << 404 << QByteArray("nf") << false
                                       << QStringLiteral("加载失败: 服务器返回错误 (HTTP 404)");
    // Path "*" breaks both gold list pages at once with the row's status and body.
    QTest::newRow("gold empty pages") << "gold_price" << "*" << 200 << QByteArray() << false << goldEmpty;
    QTest::newRow("gold truncated pages") << "gold_price" << "*" << 200 << QByteArray("<table><tr><td>Au99.99</td><td>5") << false << goldEmpty;
    // After a good load, a failed refresh keeps the earlier cards and ends in Content, while a
    // refresh where nothing parses replaces them with the error.
    QTest::newRow("gold 503 keeps lists") << "gold_price" << "/sjzx/yshqbg" << 503 << QByteArray() << true << QString();
    QTest::newRow("gold nothing parsed replaces lists") << "gold_price" << "*" << 200 << QByteArray("<p>") << true << goldEmpty;
    QTest::newRow("oil refused") << "oil_price" << "" << 0 << QByteArray() << false << refused;
    QTest::newRow("oil 502") << "oil_price" << "/oilprice.html" << 502 << QByteArray("<html>bad gateway</html>") << false
                             << QStringLiteral("加载失败: 服务器返回错误 (HTTP 502)");
    QTest::newRow("oil empty") << "oil_price" << "/oilprice.html" << 200 << QByteArray() << false << oilEmpty;
    // The only row has a cell with an attribute; the expected empty message shows such a row
    // yields no region.
    QTest::newRow("oil cells with attributes") << "oil_price" << "/oilprice.html" << 200
                                               << QByteArray("<tr><td class=\"a\">北京</td><td>7.95</td><td>8.46</td><td>9.96</td><td>7.64</td></tr>")
                                               << false << oilEmpty;
    QTest::newRow("oil refused keeps rows") << "oil_price" << "" << 0 << QByteArray() << true << QString();
}

void TestLifePrices::failures()
{
    QFETCH(QString, tool);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, loadedBefore);
    QFETCH(QString, message);
    // Gold and oil differ here only in card name, hosts, served pages and state view name.
    const bool gold = tool == QLatin1String("gold_price");
    const QString cardName = gold ? QStringLiteral("sgeCard") : QStringLiteral("regionCard");
    FixtureHttpServer server;
    gold ? serveGold(server) : serveOil(server);
    const QStringList hosts = gold ? kGoldHosts : kOilHosts;
    // Applies the row's failure: no path points the hosts at the closed port, "*" fails both gold
    // list pages, and any other path fails that page alone.
    auto breakServer = [&] {
        if (path.isEmpty()) {
            env->useHosts(hosts, closedOrigin());
        } else if (path == QLatin1String("*")) {
            for (const char* p : {"/sjzx/yshqbg", "/home/lm70/"}) server.on("GET", QString::fromLatin1(p), Reply::text(body, status));
        } else {
            server.on("GET", path, Reply::text(body, status));
        }
    };
    // Hosts point at the working server first; rows without a prior load break it before the
    // screen exists, so even the first load fails.
    env->useHosts(hosts, server.origin());
    if (!loadedBefore) breakServer();
    ScreenHarness h(tool);
    auto* state = h.find<StateView>(gold ? QStringLiteral("goldState") : QStringLiteral("oilState"));
    if (loadedBefore) {
        QTRY_COMPARE(state->state(), StateView::State::Content);
        const int cards = h.screen()->findChildren<QWidget*>(cardName).size();
        QVERIFY(cards > 0);
        breakServer();
        h.click(QStringLiteral("refreshButton"));
        // The click switches to Loading at once, before any request is answered.
        QCOMPARE(state->state(), StateView::State::Loading);
        if (message.isEmpty()) {
            QTRY_COMPARE(state->state(), StateView::State::Content);
            // The count is compared with the one before the refresh, so a partial rebuild would
            // fail.
            QCOMPARE(h.screen()->findChildren<QWidget*>(cardName).size(), cards);
            return;
        }
    }
    // The error must come with the row's message, a visible retry button and no cards left from
    // any load.
    QTRY_COMPARE_WITH_TIMEOUT(state->state(), StateView::State::Error, 10000);
    QCOMPARE(state->stateText(), message);
    QVERIFY(state->retryButton()->isVisibleTo(h.screen()));
    QCOMPARE(h.screen()->findChildren<QWidget*>(cardName).size(), 0);

    // "重试" loads again.
    env->useHosts(hosts, server.origin());
    // useHosts above undoes the closed-port break; re-serving the pages undoes the "*" and
    // single-path breaks.
    gold ? serveGold(server) : serveOil(server);
    state->retryButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(state->state(), StateView::State::Content, 10000);
    QVERIFY(!h.screen()->findChildren<QWidget*>(cardName).isEmpty());
}

void TestLifePrices::newestLoadWins_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("path");  // the page whose first answer is stale
    QTest::newRow("gold") << "gold_price" << "/sjzx/yshqbg";
    QTest::newRow("oil") << "oil_price" << "/oilprice.html";
}

void TestLifePrices::newestLoadWins()
{
    QFETCH(QString, tool);
    QFETCH(QString, path);
    const bool gold = tool == QLatin1String("gold_price");
    const QString nameLabel = gold ? QStringLiteral("quoteName") : QStringLiteral("regionName");
    FixtureHttpServer server;
    gold ? serveGold(server) : serveOil(server);
    // The first load's page answers first, with other names; the refresh's answers later.
    int calls = 0;
    server.on("GET", path, [&](const FixtureHttpServer::Request&) {
        // calls counts requests to the path across both loads; only the first gets the stale name.
        const bool first = ++calls == 1;
        const QByteArray name = first ? "旧" : "新";
        Reply r = Reply::text("<tr><td>" + name + "</td><td>1.5</td><td>2</td><td>1</td><td>1.2</td></tr>");
        // The first answer lands at about 300 ms and the refresh's at about 900 ms, so the stale
        // reply arrives while the refresh is still waiting.
        r.delayBeforeHeadersMs = first ? 300 : 900;
        return r;
    });
    env->useHosts(gold ? kGoldHosts : kOilHosts, server.origin());
    ScreenHarness h(tool);
    auto* state = h.find<StateView>(gold ? QStringLiteral("goldState") : QStringLiteral("oilState"));
    // Waiting for the first request before refreshing makes the refresh overlap a load in flight.
    QTRY_COMPARE(calls, 1);
    h.click(QStringLiteral("refreshButton"));
    QTRY_COMPARE(calls, 2);
    // Until the refresh's answer the screen keeps loading: the first load's answer never shows.
    bool staleSeen = false;
    // The lambda runs again on each poll; staleSeen latches if the stale name ever shows, or if
    // the screen leaves Loading with no names.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 const QStringList names = texts(h, nameLabel);
                                 staleSeen = staleSeen || names.contains(QStringLiteral("旧")) ||
                                             (state->state() != StateView::State::Loading && names.isEmpty());
                                 return names == QStringList({"新"}) && state->state() == StateView::State::Content;
                             }()),
                             10000);
    QVERIFY(!staleSeen);
    // The first load was dropped with its requests: only the refresh went on.
    if (gold) QCOMPARE(getsTo(server, QStringLiteral("/home/jg")), 4);
    else QCOMPARE(getsTo(server, QStringLiteral("/xwdt/xwfb/")), 2);  // the refresh's listing and announcement
}

void TestLifePrices::oilAnnouncement_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<int>("listingStatus");
    QTest::addColumn<QString>("opens");  // path on the server opened by a tap; empty: no card

    // %1 is a byte placeholder that listing() swaps for the href with QByteArray::replace, not a
    // QString::arg slot.
    const QByteArray item = "<li><a href=\"%1\" target=\"_blank\" title=\"国家发展改革委关于成品油价格的通知\">油价</a><span>2024/04/30</span></li>";
    auto listing = [&](const char* href) { return QByteArray(item).replace("%1", href); };
    // opens is the path a tap must open on this server; the test turns it into a URL with
    // server.url.
    QTest::newRow("relative address") << daily::kListingPage << 200 << "/xwdt/xwfb/202405/t20240430_2.html";
    QTest::newRow("absolute http address") << listing("/xwdt/xwfb/202405/t20240430_2.html") << 200 << "/xwdt/xwfb/202405/t20240430_2.html";
    // A file: href must yield no card, no fetch and nothing opened.
    QTest::newRow("file address") << listing("file:///etc/passwd") << 200 << "";
    // With the keyword replaced in the title, the expected result is no notice card.
    QTest::newRow("no fuel announcement") << listing("./x.html").replace("成品油", "电") << 200 << "";
    // A 500 on the listing costs only the notice card; the retail rows still load.
    QTest::newRow("listing fails") << daily::kListingPage << 500 << "";
}

void TestLifePrices::oilAnnouncement()
{
    QFETCH(QByteArray, listing);
    QFETCH(int, listingStatus);
    QFETCH(QString, opens);
    FixtureHttpServer server;
    serveOil(server);
    // The row's listing and status replace the listing that serveOil registered.
    server.on("GET", "/xwdt/xwfb/", Reply::text(listing, listingStatus));
    env->useHosts(kOilHosts, server.origin());
    ScreenHarness h(QStringLiteral("oil_price"));
    auto* state = h.find<StateView>(QStringLiteral("oilState"));
    // Every row is expected to reach Content, including the one whose listing fails.
    QTRY_COMPARE(state->state(), StateView::State::Content);
    // The retail rows show whatever happened to the announcement.
    QCOMPARE(texts(h, QStringLiteral("regionName")), QStringList({"北京", "内蒙古&"}));
    QCOMPARE(texts(h, QStringLiteral("sourceLine")), QStringList({"零售价来源：蛙蛙工具公开页面  更新：2024-05-01 10:00:00"}));
    const auto cards = h.screen()->findChildren<QWidget*>(QStringLiteral("noticeCard"));
    if (opens.isEmpty()) {
        QVERIFY(cards.isEmpty());
        // Only the listing was asked for; nothing outside http(s) was fetched or opened.
        QCOMPARE(server.requests().size(), 2);
        QVERIFY(opened.isEmpty());
        return;
    }
    QCOMPARE(cards.size(), 1);
    QCOMPARE(texts(h, QStringLiteral("noticeTitle")), QStringList({"成品油价格&调整"}));
    QCOMPARE(texts(h, QStringLiteral("noticeSource")), QStringList({"权威来源：国家发展改革委  2024-04-30"}));
    QVERIFY(texts(h, QStringLiteral("noticeSummary")).value(0).startsWith(QStringLiteral("根据近期国际市场油价变化情况")));
    clickWidget(cards.first());
    // The tap must open the announcement's address resolved against this server.
    QCOMPARE(opened, QList<QUrl>({QUrl(server.url(opens))}));
}

QTEST_MAIN(TestLifePrices)
#include "test_life_prices.moc"
