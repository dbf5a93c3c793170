/*
 * Tests the weather, earthquake, history-today, BMI and shelf-life screens, each built by
 * ScreenHarness from its tool id. The network screens read from a local FixtureHttpServer.
 * useHosts points the chosen host names at it and rebuilds ApiManager's endpoint table with a
 * waiter that logs each requested delay in waits and continues on the next event-loop turn instead
 * of sleeping. Tests then check StateView states, label texts and the server's request log, while
 * clock, date and picker hooks on the tool classes keep time-based output fixed. The BMI and
 * shelf-life tests make no requests.
 */
#include <QTabWidget>
#include <QComboBox>
#include "tools/life/shelf_life.h"
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "life_fixtures.h"
#include "platform/UrlLauncher.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "tools/life/earthquake_info.h"
#include "tools/life/history_today.h"
#include "ui/kit/StateView.h"
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>
#include <memory>

// QtTest calls initTestCase first and init before each test whatever the declaration order, so bmi
// and the shelf-life slots listed above them still run after that setup.
class TestLifeScreens : public QObject {
    Q_OBJECT
private slots:
    void bmi();
    void shelfLifeSearch();
    void shelfLifeCalculator();
    void initTestCase();
    void init();
    void weatherUnconfigured();
    void weatherCard();
    void weatherFailures_data();
    void weatherFailures();
    void weatherNewestQueryWins();
    void quakeList();
    void quakeErrorAndRetry();
    void quakeStopsWithScreen();
    void historyList();
    void historyErrors_data();
    void historyErrors();
};

using Reply = FixtureHttpServer::Reply;

namespace {
// Points at the static TestEnvironment created in initTestCase, shared by every test in this file.
TestEnvironment* env = nullptr;
// Every delay ApiManager asked the waiter for, in order; init clears it before each test.
QList<int> waits;

// Points the named hosts at the server and rebuilds the endpoint table.
void useHosts(const QStringList& names, const QString& origin)
{
    env->useHosts(names, origin);
    // Reset, waiter, then initialize: the table is built fresh for the hosts just set, with the
    // fake waiter already in place.
    ApiManager::instance().resetForTest();
    ApiManager::instance().setWaiter([](int ms, QObject* ctx, std::function<void()> then) {
        waits << ms;
        // A zero timer keeps retries asynchronous but removes their real delay; with ctx as the
        // timer's context, the call is dropped if ctx is destroyed first.
        QTimer::singleShot(0, ctx, then);
    });
    ApiManager::instance().initialize();
}

// Unlike the prefix match in the price tests, this counts only GETs to exactly this path.
int getsTo(const FixtureHttpServer& server, const QString& path)
{
    int n = 0;
    for (const auto& r : server.requests())
        if (r.method == "GET" && r.path == path) ++n;
    return n;
}

bool visible(ScreenHarness& h, const QString& name)
{
    // A missing widget counts as not visible; isVisibleTo judges visibility relative to the
    // screen, not the desktop.
    QWidget* w = h.find<QWidget>(name);
    return w && w->isVisibleTo(h.screen());
}

// The failure the status area under a query form shows, "" while it shows none.
QString queryError(ScreenHarness& h)
{
    auto* status = h.find<StateView>(QStringLiteral("queryState"));
    return status->state() == StateView::State::Error && status->isVisibleTo(h.screen()) ? status->stateText() : QString();
}

void clickWidget(QWidget* w)
{
    // The same synthetic tap as in the price tests: press and release go straight to the widget at
    // (5, 5).
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}
}  // namespace

void TestLifeScreens::initTestCase()
{
    static TestEnvironment environment;
    env = &environment;
    HttpService::instance().initialize();
    HttpService::instance().setTimeouts({1500, 1500}, {1500, 1500});
}

void TestLifeScreens::init()
{
    waits.clear();
    // historyList installs a handler that captures its local list by reference; clearing the
    // handler here keeps later tests from calling into that ended frame.
    UrlLauncher::setHandler(nullptr);
}

void TestLifeScreens::weatherUnconfigured()
{
    FixtureHttpServer server;
    // With no host names the weather endpoint stays unconfigured, so the screen shows Empty and
    // Enter sends nothing.
    useHosts({}, server.origin());
    ScreenHarness h(QStringLiteral("weather"));
    auto* state = h.find<StateView>(QStringLiteral("weatherState"));
    QCOMPARE(state->state(), StateView::State::Empty);
    QVERIFY(state->stateText().contains(QStringLiteral("天气查询服务")));
    h.paste(QStringLiteral("cityInput"), QStringLiteral("北京"));
    h.key(QStringLiteral("cityInput"), Qt::Key_Return);
    // waitIdle lets any queued work finish before the request count is checked.
    QVERIFY(h.waitIdle());
    QCOMPARE(server.requestCount(), 0);
}

void TestLifeScreens::weatherCard()
{
    FixtureHttpServer server;
    server.on("GET", "/api/v1/misc/weather",
              Reply::json(R"({"code":200,"city":"北京","weather":"多云转晴","temperature":25,"humidity":40,"wind":"北风","windPower":"3级"})"));
    useHosts({QStringLiteral("utility_api")}, server.origin());
    ScreenHarness h(QStringLiteral("weather"));
    // Blank input: a message, no request.
    h.paste(QStringLiteral("cityInput"), QStringLiteral("   "));
    h.click(QStringLiteral("queryButton"));
    QCOMPARE(queryError(h), QStringLiteral("请输入城市名称"));
    // Surrounding spaces are trimmed: the query carries the bare city name, as checked below.
    h.paste(QStringLiteral("cityInput"), QStringLiteral(" 北京 "));
    h.key(QStringLiteral("cityInput"), Qt::Key_Return);
    QTRY_VERIFY(visible(h, QStringLiteral("weatherCard")));
    QVERIFY(queryError(h).isEmpty());
    QCOMPARE(h.text(QStringLiteral("cityName")), QStringLiteral("北京"));
    QCOMPARE(h.text(QStringLiteral("conditions")), QStringLiteral("多云转晴"));
    // The button is enabled again once the reply is shown.
    QVERIFY(h.find<QPushButton>(QStringLiteral("queryButton"))->isEnabled());
    QCOMPARE(getsTo(server, QStringLiteral("/api/v1/misc/weather")), 1);
    QCOMPARE(QUrlQuery(server.requests().last().query).queryItemValue("city", QUrl::FullyDecoded), QStringLiteral("北京"));
}

void TestLifeScreens::weatherFailures_data()
{
    QTest::addColumn<int>("kind");  // 0 reply, 1 refused, 2 dns
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");  // empty: a card of "-"
    // attempts counts GETs the server saw for the new query; -1 skips the check, and 0 means no
    // request reached the server.
    QTest::addColumn<int>("attempts");
    const QString fail = QStringLiteral("查询失败，请检查网络连接或城市名称是否正确");
    // Worked: 503 and 404 both lead to three attempts, while an error code inside a 200 reply
    // stops after one.
    QTest::newRow("5xx with retries") << 0 << 503 << QByteArray("busy") << fail << 3;
    QTest::newRow("4xx") << 0 << 404 << QByteArray("{}") << fail << 3;
    QTest::newRow("reply code") << 0 << 200 << QByteArray(R"({"code":"404","msg":"城市不存在"})") << QStringLiteral("城市不存在") << 1;
    // Same truncated body as the next row: served as text it yields a card of "-", served as JSON
    // it is an error; the test tells the two apart by "text" in the data tag.
    QTest::newRow("json declared as text") << 0 << 200 << QByteArray(R"({"city":)") << QString() << 1;
    QTest::newRow("malformed json") << 0 << 200 << QByteArray(R"({"city":)") << fail << -1;
    QTest::newRow("empty") << 0 << 200 << QByteArray() << QString() << 1;
    QTest::newRow("refused") << 1 << 0 << QByteArray() << fail << 0;
    QTest::newRow("dns") << 2 << 0 << QByteArray() << fail << 0;
}

void TestLifeScreens::weatherFailures()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QFETCH(int, attempts);
    FixtureHttpServer server;
    server.on("GET", "/api/v1/misc/weather", Reply::json(R"({"city":"旧城"})"));
    useHosts({QStringLiteral("utility_api")}, server.origin());
    ScreenHarness h(QStringLiteral("weather"));
    h.paste(QStringLiteral("cityInput"), QStringLiteral("旧城"));
    h.click(QStringLiteral("queryButton"));
    QTRY_COMPARE(h.text(QStringLiteral("cityName")), QStringLiteral("旧城"));

    // Kinds 1 and 2 repoint the host at a refused port or at an unresolvable .invalid name; kind 0
    // keeps the host and replaces the reply.
    if (kind == 1) useHosts({QStringLiteral("utility_api")}, QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
    else if (kind == 2) useHosts({QStringLiteral("utility_api")}, QStringLiteral("http://no-such-host.invalid"));
    else if (QByteArray(QTest::currentDataTag()).contains("text")) server.on("GET", "/api/v1/misc/weather", Reply::text(body, status));
    else server.on("GET", "/api/v1/misc/weather", Reply::json(body, status));
    // Dropping the first query's request from the log makes attempts count the new query only.
    server.clearLog();
    h.paste(QStringLiteral("cityInput"), QStringLiteral("新城"));
    h.click(QStringLiteral("queryButton"));
    // The earlier card goes at once; nothing of it comes back.
    QVERIFY(!visible(h, QStringLiteral("weatherCard")));
    if (error.isEmpty()) {
        QTRY_VERIFY(visible(h, QStringLiteral("weatherCard")));
        QCOMPARE(h.text(QStringLiteral("cityName")), QStringLiteral("-"));
    } else {
        // The long wait covers up to three attempts, each bounded by the 1500 ms timeouts set in
        // initTestCase.
        QTRY_VERIFY_WITH_TIMEOUT(!queryError(h).isEmpty(), 15000);
        QCOMPARE(queryError(h), error);
        QVERIFY(!visible(h, QStringLiteral("weatherCard")));
    }
    if (attempts >= 0) QCOMPARE(getsTo(server, QStringLiteral("/api/v1/misc/weather")), attempts);
}

void TestLifeScreens::weatherNewestQueryWins()
{
    FixtureHttpServer server;
    // Replies echo the queried city; only the one for 慢城 is held, so it could arrive only if
    // released.
    server.on("GET", "/api/v1/misc/weather", [](const FixtureHttpServer::Request& r) {
        const QString city = QUrlQuery(r.query).queryItemValue("city", QUrl::FullyDecoded);
        Reply reply = Reply::json(QStringLiteral("{\"city\":\"%1\"}").arg(city).toUtf8());
        reply.held = city == QStringLiteral("慢城");
        return reply;
    });
    useHosts({QStringLiteral("utility_api")}, server.origin());
    ScreenHarness h(QStringLiteral("weather"));
    h.paste(QStringLiteral("cityInput"), QStringLiteral("慢城"));
    h.key(QStringLiteral("cityInput"), Qt::Key_Return);
    // The button is disabled as soon as a query starts.
    QVERIFY(!h.find<QPushButton>(QStringLiteral("queryButton"))->isEnabled());
    // Enter still queries while the first one runs.
    h.paste(QStringLiteral("cityInput"), QStringLiteral("快城"));
    h.key(QStringLiteral("cityInput"), Qt::Key_Return);
    QTRY_COMPARE(h.text(QStringLiteral("cityName")), QStringLiteral("快城"));
    // Exactly two requests: the held one and the newer one.
    QCOMPARE(server.requestCount(), 2);
    // The newer query aborted the older one at the server: its reply cannot arrive.
    QTRY_COMPARE(server.heldOpenCount(), 0);
    // With nothing left to release, the held connection was closed from the client side.
    QCOMPARE(server.releaseHeld(), 0);
    QVERIFY(h.waitIdle());
    QCOMPARE(h.text(QStringLiteral("cityName")), QStringLiteral("快城"));
}

void TestLifeScreens::quakeList()
{
    FixtureHttpServer server;
    server.on("GET", "/fdsnws/event/1/query", Reply::text(daily::kQuakeFeed));
    useHosts({QStringLiteral("earthquake")}, server.origin());
    ScreenHarness h(QStringLiteral("earthquake_info"));
    auto* tool = qobject_cast<EarthquakeInfoTool*>(h.screen());
    QVERIFY(tool);
    // A fixed clock, ninety minutes past a base instant, makes the relative age labels repeatable.
    tool->setClock([] { return 1714550400000LL + 90 * 60000; });
    QTRY_COMPARE(h.text(QStringLiteral("quakeTitle")), QStringLiteral("全球地震 · 3 条"));
    QCOMPARE(h.screen()->findChildren<QWidget*>(QStringLiteral("quakeCard")).size(), 3);
    // Reloading after the clock is fixed rebuilds the age labels with it; the first load may have
    // used the real time.
    tool->reload();
    // Two GETs: the load made at construction and this reload.
    QTRY_COMPARE(getsTo(server, QStringLiteral("/fdsnws/event/1/query")), 2);
    QTRY_COMPARE(h.screen()->findChildren<QLabel*>(QStringLiteral("quakeAgo")).value(0) ?
                     h.screen()->findChildren<QLabel*>(QStringLiteral("quakeAgo")).value(0)->text() : QString(),
                 QStringLiteral("1小时前"));
    // The feed query asks for at most 30 events through its limit parameter.
    QCOMPARE(QUrlQuery(server.requests().first().query).queryItemValue("limit"), QStringLiteral("30"));
    // The automatic refresh runs every 300000 ms, which is five minutes.
    QCOMPARE(tool->refreshTimer()->interval(), 300000);
}

void TestLifeScreens::quakeErrorAndRetry()
{
    FixtureHttpServer server;
    // The feed is served as text in quakeList and as JSON after this failure; both are expected to
    // parse.
    server.on("GET", "/fdsnws/event/1/query", Reply::text("<html>down</html>", 502));
    useHosts({QStringLiteral("earthquake")}, server.origin());
    ScreenHarness h(QStringLiteral("earthquake_info"));
    auto* state = h.find<StateView>(QStringLiteral("quakeState"));
    QTRY_COMPARE(state->state(), StateView::State::Error);
    QVERIFY(state->stateText().startsWith(QStringLiteral("加载失败: ")));
    server.on("GET", "/fdsnws/event/1/query", Reply::json(daily::kQuakeFeed));
    state->retryButton()->click();
    QTRY_COMPARE(state->state(), StateView::State::Content);
    QCOMPARE(h.text(QStringLiteral("quakeTitle")), QStringLiteral("全球地震 · 3 条"));
    // A later failure keeps the list.
    server.on("GET", "/fdsnws/event/1/query", Reply::json("[]"));
    qobject_cast<EarthquakeInfoTool*>(h.screen())->reload();
    // Three GETs: the failed first load, the retry, and this reload.
    QTRY_COMPARE(getsTo(server, QStringLiteral("/fdsnws/event/1/query")), 3);
    QVERIFY(h.waitIdle());
    // An empty array after a good load leaves Content and the three cards in place.
    QCOMPARE(state->state(), StateView::State::Content);
    QCOMPARE(h.screen()->findChildren<QWidget*>(QStringLiteral("quakeCard")).size(), 3);
}

void TestLifeScreens::quakeStopsWithScreen()
{
    FixtureHttpServer server;
    server.on("GET", "/fdsnws/event/1/query", Reply::json(daily::kQuakeFeed));
    useHosts({QStringLiteral("earthquake")}, server.origin());
    auto h = std::make_unique<ScreenHarness>(QStringLiteral("earthquake_info"));
    auto* tool = qobject_cast<EarthquakeInfoTool*>(h->screen());
    QTRY_COMPARE(h->text(QStringLiteral("quakeTitle")), QStringLiteral("全球地震 · 3 条"));
    // A 30 ms interval makes automatic refreshes happen within the test.
    tool->refreshTimer()->setInterval(30);
    tool->refreshTimer()->start();
    QTRY_VERIFY(getsTo(server, QStringLiteral("/fdsnws/event/1/query")) >= 2);
    // QPointer nulls itself when the timer is deleted, which shows the timer was destroyed along
    // with the screen.
    const QPointer<QTimer> timer = tool->refreshTimer();
    h.reset();
    // The timer went with the screen, so nothing can ask again.
    QVERIFY(timer.isNull());
    const int seen = server.requestCount();
    // One pass of the event loop after teardown must add no request.
    QCoreApplication::processEvents();
    QCOMPARE(server.requestCount(), seen);
}

void TestLifeScreens::historyList()
{
    FixtureHttpServer server;
    // For the fixed date in May, the screen requests the month file 05.json.
    server.on("GET", "/cms/home/eventsOnHistory/05.json", Reply::text(daily::kHistoryFeed));
    useHosts({QStringLiteral("encyclopedia")}, server.origin());
    QList<QUrl> opened;
    UrlLauncher::setHandler([&](const QUrl& u) {
        opened << u;
        return true;
    });
    ScreenHarness h(QStringLiteral("history_today"));
    auto* tool = qobject_cast<HistoryTodayTool*>(h.screen());
    tool->setClock([] { return QDate(2024, 5, 1); });
    // Reloading after setClock builds the list for 2024-05-01 rather than for the real date.
    tool->reload();
    QTRY_COMPARE(h.text(QStringLiteral("historyTitle")), QStringLiteral("5月1日 · 共 4 件大事"));
    QStringList titles;
    for (QLabel* l : h.screen()->findChildren<QLabel*>(QStringLiteral("eventTitle"))) titles << l->text();
    QCOMPARE(titles, QStringList({"丙", "甲", "丁", "乙"}));
    // Only the http(s) link shows an icon and opens; the file: link neither.
    QCOMPARE(h.screen()->findChildren<QWidget*>(QStringLiteral("linkIcon")).size(), 1);
    const auto cards = h.screen()->findChildren<QWidget*>(QStringLiteral("eventCard"));
    // Every card is clicked, yet only one URL is opened, so clicking the file: card does nothing.
    for (QWidget* card : cards) clickWidget(card);
    QCOMPARE(opened, QList<QUrl>({QUrl("https://baike.test/1")}));
    QVERIFY(!visible(h, QStringLiteral("emptyText")));
}

void TestLifeScreens::historyErrors_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");  // error text, or the empty-day text
    QTest::newRow("not an object") << QByteArray("[]") << 200 << QStringLiteral("数据格式错误");
    QTest::newRow("html error page") << QByteArray("<html>error</html>") << 200 << QStringLiteral("数据格式错误");
    QTest::newRow("month missing") << QByteArray(R"({"06":{}})") << 200 << QStringLiteral("未找到当月数据");
    // The 404 message is only a prefix; historyErrors matches it with startsWith.
    QTest::newRow("404") << QByteArray("nf") << 404 << QStringLiteral("加载失败: ");
    QTest::newRow("day missing") << QByteArray(R"({"05":{}})") << 200 << QStringLiteral("今天暂无历史事件");
}

void TestLifeScreens::historyErrors()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);
    FixtureHttpServer server;
    server.on("GET", "/cms/home/eventsOnHistory/05.json", Reply::text(body, status));
    useHosts({QStringLiteral("encyclopedia")}, server.origin());
    ScreenHarness h(QStringLiteral("history_today"));
    auto* tool = qobject_cast<HistoryTodayTool*>(h.screen());
    tool->setClock([] { return QDate(2024, 5, 1); });
    tool->reload();
    auto* state = h.find<StateView>(QStringLiteral("historyState"));
    // Waiting for the request and then for idle makes the state checked the one after the reply.
    QTRY_VERIFY(getsTo(server, QStringLiteral("/cms/home/eventsOnHistory/05.json")) >= 1);
    QVERIFY(h.waitIdle());
    // The missing-day row is not an error: it ends in Content with the empty text and a count of
    // zero.
    if (message == QStringLiteral("今天暂无历史事件")) {
        QTRY_COMPARE(state->state(), StateView::State::Content);
        QVERIFY(visible(h, QStringLiteral("emptyText")));
        QCOMPARE(h.text(QStringLiteral("historyTitle")), QStringLiteral("5月1日 · 共 0 件大事"));
    } else {
        QTRY_COMPARE(state->state(), StateView::State::Error);
        // On failure the actual text is printed.
        QVERIFY2(state->stateText().startsWith(message), qPrintable(state->stateText()));
        QVERIFY(state->retryButton()->isVisible());
    }
}

void TestLifeScreens::bmi()
{
    ScreenHarness h(QStringLiteral("bmi_calculator"));
    // No result is shown until both inputs hold a valid number.
    QVERIFY(!h.find("resultCard")->isVisible());
    h.type("heightInput", "170");
    h.type("weightInput", "65");
    QVERIFY(h.find("resultCard")->isVisible());
    // Worked: 65 / 1.70² = 65 / 2.89 ≈ 22.49, shown as 22.5 in the normal band; 70 / 2.89 ≈ 24.22
    // gives 24.2, overweight.
    QCOMPARE(h.text("bmiValue"), "22.5");
    QCOMPARE(h.text("bmiCategory"), "正常");
    h.type("weightInput", "70");
    QCOMPARE(h.text("bmiValue"), "24.2");
    QCOMPARE(h.text("bmiCategory"), "超重");
    // Full-width digits from a Chinese input method count like ASCII ones.
    h.paste("weightInput", QStringLiteral("６５"));
    QVERIFY(h.find("resultCard")->isVisible());
    QCOMPARE(h.text("bmiValue"), "22.5");
    // Zero, empty text, a value too large for a double, and non-numeric text each hide the result
    // card.
    for (const char* bad : {"0", "", "1e400", "abc"}) {
        h.type("weightInput", QLatin1String(bad));
        QVERIFY2(!h.find("resultCard")->isVisible(), bad);
    }
}

void TestLifeScreens::shelfLifeSearch()
{
    ScreenHarness h(QStringLiteral("shelf_life"));
    // The full list holds 45 items; the search text is trimmed before matching.
    QCOMPARE(h.text("foodCount"), "共 45 项");
    h.paste("foodSearch", " 面包 ");
    QCOMPARE(h.text("foodCount"), "共 2 项");
    h.paste("foodSearch", "不存在");
    QCOMPARE(h.text("foodCount"), "共 0 项");
}

void TestLifeScreens::shelfLifeCalculator()
{
    ScreenHarness h(QStringLiteral("shelf_life"));
    auto* tool = static_cast<ShelfLifeTool*>(h.screen());
    // Tab 1 holds the expiry calculator.
    h.find<QTabWidget>("tabs")->setCurrentIndex(1);
    const QDate today(2024, 3, 10);
    // today and the date picker are injected: the picker records the maximum date it was offered
    // and returns answer, or nothing for a cancel.
    tool->setToday([today] { return today; });
    std::optional<QDate> answer = today;
    QDate shownMax;
    tool->setDatePicker([&](QWidget*, QDate, QDate, QDate max) {
        shownMax = max;
        return answer;
    });
    QCOMPARE(h.text("producedDate"), "点击选择日期");
    h.type("amountInput", "1");
    QVERIFY(!h.find("resultCard")->isVisible());  // no date yet
    h.click("producedDate");
    // The picker must not offer a production date later than today.
    QCOMPARE(shownMax, today);
    QCOMPARE(h.text("producedDate"), "2024-03-10");
    QVERIFY(h.find("resultCard")->isVisible());
    // Worked: produced 2024-03-10 plus one unit of the first unit choice gives 2024-03-11, one day
    // after today.
    QCOMPARE(h.text("resultHeadline"), "未过期");
    QCOMPARE(h.text("resultExpiry"), "到期日期: 2024-03-11");
    QCOMPARE(h.text("resultDays"), "距离过期还有 1 天");

    answer = QDate(2024, 1, 31);
    h.click("producedDate");
    h.find<QComboBox>("unitChoice")->setCurrentIndex(1);  // 月
    // Produced 2024-01-31 plus one month gives 2024-03-02; today, 2024-03-10, is 8 days past it.
    QCOMPARE(h.text("resultExpiry"), "到期日期: 2024-03-02");
    QCOMPARE(h.text("resultHeadline"), "已过期");
    QCOMPARE(h.text("resultDays"), "已过期 8 天");

    h.type("amountInput", "abc");
    QVERIFY(!h.find("resultCard")->isVisible());
    h.type("amountInput", "100000");
    h.find<QComboBox>("unitChoice")->setCurrentIndex(2);  // 年
    // 100000 years from 2024-01-31 lands in year 102024, which QDate can still hold.
    QCOMPARE(h.text("resultExpiry"), "到期日期: 102024-01-31");

    answer.reset();  // cancelled
    h.click("producedDate");
    // A cancelled pick keeps the previous production date.
    QCOMPARE(tool->producedDate(), QDate(2024, 1, 31));
}

QTEST_MAIN(TestLifeScreens)
#include "test_life_screens.moc"
