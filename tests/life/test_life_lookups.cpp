/*
 * Drives the train, car and QQ lookup screens end to end against a local FixtureHttpServer, and
 * checks both what each screen shows and what it sent. Each test registers canned replies per path
 * and points the named hosts at that server through useHosts, which also rebuilds ApiManager and
 * makes retry waits fire on the next event-loop turn. It then opens a screen in a ScreenHarness
 * and types, pastes, presses keys and clicks by object name. The helpers in the anonymous
 * namespaces read the results back: visible cards, their labels, the queryState error text and the
 * server's request log. initTestCase must run before any test, because useHosts dereferences the
 * env pointer it sets.
 */
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "logic/life/train_query.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "tools/life/train_query.h"
#include "ui/kit/Chip.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/StateView.h"
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

// QtTest runs these slots in declaration order, so initTestCase comes first; each *_data slot
// feeds rows to the slot of the same name without the suffix.
class TestLifeLookups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void trainBetweenStations();
    void trainByNumber_data();
    void trainByNumber();
    void trainStationTableRetried_data();
    void trainStationTableRetried();
    void trainNewestQueryWins();
    void trainDate();
    void trainLargeStationTable();
    void unconfigured_data();
    void unconfigured();
    void carResults();
    void qqProfile();
    void qqAvatarPlaceholder_data();
    void qqAvatarPlaceholder();
    void qqNewestQueryWins();
    void lookupFailures_data();
    void lookupFailures();
};

using Reply = FixtureHttpServer::Reply;

namespace {
// Stays null until initTestCase points it at a function-static TestEnvironment, so every helper
// that reaches env depends on initTestCase having run.
TestEnvironment* env = nullptr;

// Request paths the fixture server answers; getsTo and lastTo compare them exactly, so each must
// equal the path the screen actually requests.
const QString kTablePath = QStringLiteral("/otn/resources/js/framework/station_name.js");
const QString kLeftTicketPath = QStringLiteral("/otn/leftTicket/queryG");
const QString kSearchPath = QStringLiteral("/search/v1/train/search");
const QString kStopsPath = QStringLiteral("/otn/queryTrainInfo/query");
const QString kCarPath = QStringLiteral("/api/car");
const QString kQqPath = QStringLiteral("/api/v1/social/qq/userinfo");
// Records are separated by '@' and fields by '|': the second field is the display name and the
// third is the telegraph code the left-ticket query sends, e.g. 北京南 goes out as VNP.
const QByteArray kStationTable = "var station_names ='@bjn|北京南|VNP|beijingnan|bjn|0@shh|上海虹桥|AOH|shanghaihongqiao|shhq|1";

// Points the named hosts at an origin and rebuilds the endpoint table; retries wait no time.
void useHosts(const QStringList& names, const QString& origin)
{
    env->useHosts(names, origin);
    // The reset comes before the new waiter and initialize, so both apply to a freshly reset
    // manager rather than to the previous test's state.
    ApiManager::instance().resetForTest();
    // Whatever delay the int asks for is ignored, and the continuation is queued with zero time on
    // ctx; Qt drops a single shot whose context object is gone, so a retry never runs after its
    // receiver is destroyed.
    ApiManager::instance().setWaiter([](int, QObject* ctx, std::function<void()> then) { QTimer::singleShot(0, ctx, then); });
    ApiManager::instance().initialize();
}

// The refused-connection rows point a host here; the tests expect connections to this port to
// fail.
QString closedOrigin() { return QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()); }

// Only GET requests whose path matches exactly are counted; the query string lives in r.query, so
// requests to one path with different parameters all count.
int getsTo(const FixtureHttpServer& server, const QString& path)
{
    int n = 0;
    for (const auto& r : server.requests())
        if (r.method == "GET" && r.path == path) ++n;
    return n;
}

// Walks the log from the newest end, so the most recent request to the path wins; any method
// matches here, unlike getsTo, and nothing found gives a default-constructed Request.
FixtureHttpServer::Request lastTo(const FixtureHttpServer& server, const QString& path)
{
    const auto all = server.requests();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (it->path == path) return *it;
    return {};
}

bool visible(ScreenHarness& h, const QString& name)
{
    QWidget* w = h.screen()->findChild<QWidget*>(name);
    // isVisibleTo the screen rather than isVisible, so the answer does not depend on whether the
    // harness has shown its top-level window; a missing widget counts as hidden.
    return w && w->isVisibleTo(h.screen());
}

QList<QWidget*> cards(ScreenHarness& h, const QString& name)
{
    // Hidden copies with the same name are skipped, so a count reflects only what the user would
    // see; the order is findChildren order, which the list comparisons in the tests rely on.
    QList<QWidget*> shown;
    for (QWidget* w : h.screen()->findChildren<QWidget*>(name))
        if (w->isVisibleTo(h.screen())) shown << w;
    return shown;
}

// A label's text inside a card, or "<none>" when the card has no such label.
QString part(QWidget* card, const QString& name)
{
    auto* l = card ? card->findChild<QLabel*>(name) : nullptr;
    return l ? l->text() : QStringLiteral("<none>");
}

QStringList parts(const QList<QWidget*>& list, const QString& name)
{
    QStringList out;
    for (QWidget* c : list) out << part(c, name);
    return out;
}

// The failure the status area under the form shows, "" while it shows none.
QString errorText(ScreenHarness& h)
{
    auto* status = h.find<StateView>(QStringLiteral("queryState"));
    // Both conditions are required, so Loading or Empty text and a hidden status never count as a
    // failure message.
    return status->state() == StateView::State::Error && status->isVisibleTo(h.screen()) ? status->stateText() : QString();
}

// Unlike errorText this ignores visibility and looks only at the state.
bool loading(ScreenHarness& h) { return h.find<StateView>(QStringLiteral("queryState"))->state() == StateView::State::Loading; }

// yyyy-MM-dd is the form the train requests are checked against; today(3) is the day three days
// ahead, used by trainDate.
QString today(int plusDays = 0) { return QDate::currentDate().addDays(plusDays).toString(QStringLiteral("yyyy-MM-dd")); }

// A left-ticket reply: each record is its parts by index.
QByteArray leftTickets(const QList<QStringList>& records, const QByteArray& map)
{
    // Each record's parts are joined by '|' and wrapped in quotes, empty parts kept as empty
    // fields; nothing is escaped, so parts must contain no '"' or '|'.
    QStringList texts;
    for (const QStringList& r : records) texts << QLatin1Char('"') + r.join(QLatin1Char('|')) + QLatin1Char('"');
    // The map is pasted in raw, so it must already be a JSON object, e.g. "{}" when no codes need
    // names.
    return "{\"data\":{\"result\":[" + texts.join(QLatin1Char(',')).toUtf8() + "],\"map\":" + map + "}}";
}

// Builds size empty parts with the train code at index 3 and the departure and arrival codes at 6
// and 7; size must be at least 8, and the default 33 leaves room for the seat fields up to index
// 32.
QStringList record(const QString& code, const QString& from, const QString& to, int size = 33)
{
    QStringList p(size);
    p[3] = code;
    p[6] = from;
    p[7] = to;
    return p;
}
}  // namespace

void TestLifeLookups::initTestCase()
{
    // Function-static so it lives until the program exits and outlasts every test; env only points
    // at it.
    static TestEnvironment environment;
    env = &environment;
    HttpService::instance().initialize();
    // Both timeout pairs are 1500 ms, so a slow or refused request fails well inside QTRY's
    // default five-second wait.
    HttpService::instance().setTimeouts({1500, 1500}, {1500, 1500});
}

// ---- trains ----

void TestLifeLookups::trainBetweenStations()
{
    FixtureHttpServer server;
    Reply table = Reply::text(kStationTable);
    // The table reply sets a cookie so the test can check later that neither request sends it
    // back.
    table.headers << qMakePair(QByteArray("Set-Cookie"), QByteArray("JSESSIONID=abc; Path=/"));
    server.on("GET", kTablePath, table);
    QStringList full = record(QStringLiteral("G1"), QStringLiteral("VNP"), QStringLiteral("AOH"));
    // Departure, arrival and duration go at indexes 8, 9 and 10.
    full[8] = QStringLiteral("09:00"), full[9] = QStringLiteral("13:28"), full[10] = QStringLiteral("04:28");
    // The expected note shows index 32 under the first caption and index 30 under the second; the
    // fields at 31 and 26 hold 无 and do not appear.
    full[32] = QStringLiteral("3"), full[31] = QStringLiteral("无"), full[30] = QStringLiteral("有"), full[26] = QStringLiteral("无");
    // Fewer parts than 33, no seats, and an arrival code the map does not know.
    QStringList shortRecord = record(QStringLiteral("D2"), QStringLiteral("VNP"), QStringLiteral("XXX"), 11);
    // The map knows only VNP and AOH, so the short record's arrival XXX is expected to show as the
    // raw code.
    server.on("GET", kLeftTicketPath, Reply::text(leftTickets({full, shortRecord}, R"({"VNP":"北京南","AOH":"上海虹桥"})")));
    // Both railway hosts point at this one server, so every request below lands in its log.
    useHosts({QStringLiteral("railway_ticket"), QStringLiteral("railway_search")}, server.origin());

    ScreenHarness h(QStringLiteral("train_query"));
    // The hint shows before any query and is expected to be gone once results arrive.
    QVERIFY(visible(h, QStringLiteral("hintText")));
    // Index 1 is the tab holding fromInput and toInput; the station tests rely on that tab order.
    h.find<QTabBar>(QStringLiteral("trainTabs"))->setCurrentIndex(1);
    h.paste(QStringLiteral("fromInput"), QStringLiteral("北京南"));
    h.paste(QStringLiteral("toInput"), QStringLiteral(" AOH "));  // a telegraph code works as a name
    // Return in the arrival field is expected to start the query just as the button does.
    h.key(QStringLiteral("toInput"), Qt::Key_Return);
    // QTRY because the table and train replies arrive asynchronously after the key press.
    QTRY_COMPARE(cards(h, QStringLiteral("trainCard")).size(), 2);
    QVERIFY(!visible(h, QStringLiteral("hintText")));
    QVERIFY(errorText(h).isEmpty());

    const auto list = cards(h, QStringLiteral("trainCard"));
    QCOMPARE(parts(list, QStringLiteral("trainCode")), QStringList({"G1", "D2"}));
    QCOMPARE(parts(list, QStringLiteral("fromStation")), QStringList({"北京南", "北京南"}));
    QCOMPARE(parts(list, QStringLiteral("toStation")), QStringList({"上海虹桥", "XXX"}));
    QCOMPARE(part(list[0], QStringLiteral("startTime")), QStringLiteral("09:00"));
    QCOMPARE(part(list[0], QStringLiteral("arriveTime")), QStringLiteral("13:28"));
    // D2's record has only 11 parts, so its duration at index 10 is empty and no duration label is
    // made; with no seat fields it gets no note either.
    QCOMPARE(parts(list, QStringLiteral("trainDuration")), QStringList({"历时 04:28", "<none>"}));
    QCOMPARE(parts(list, QStringLiteral("trainNote")), QStringList({"商务:3  二等:有", "<none>"}));

    const FixtureHttpServer::Request q = lastTo(server, kLeftTicketPath);
    const QUrlQuery query(q.query);
    // No date was picked, so the query is expected to carry today's date.
    QCOMPARE(query.queryItemValue(QStringLiteral("leftTicketDTO.train_date")), today());
    QCOMPARE(query.queryItemValue(QStringLiteral("leftTicketDTO.from_station")), QStringLiteral("VNP"));
    QCOMPARE(query.queryItemValue(QStringLiteral("leftTicketDTO.to_station")), QStringLiteral("AOH"));
    QCOMPARE(query.queryItemValue(QStringLiteral("purpose_codes")), QStringLiteral("ADULT"));
    // Only the query's own cookie: the table's Set-Cookie was not kept.
    QCOMPARE(QString::fromUtf8(q.header("cookie")), QStringLiteral("_jc_save_fromStation=北京南,VNP; _jc_save_toStation=AOH,AOH; _jc_save_fromDate=") +
                                                       today() + QStringLiteral("; _jc_save_wfdc_flag=dc"));
    // Every request, the table fetch included, is expected to carry the same browser-like headers,
    // with the referer built from the server's own origin.
    for (const FixtureHttpServer::Request& r : server.requests()) {
        QCOMPARE(r.header("referer"), (server.origin() + QStringLiteral("/otn/leftTicket/init")).toUtf8());
        QCOMPARE(r.header("accept"), QByteArray("application/json, text/javascript, */*; q=0.01"));
        QCOMPARE(r.header("accept-language"), QByteArray("zh-CN,zh;q=0.9"));
        QVERIFY(r.header("user-agent").startsWith("Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X)"));
    }
    // The table fetch sends no cookie at all.
    QVERIFY(lastTo(server, kTablePath).header("cookie").isEmpty());

    // The table is loaded once: the next query asks for trains only.
    h.click(QStringLiteral("stationQueryButton"));
    // Waiting for the second train GET first means the table count below is read after the second
    // query has run.
    QTRY_COMPARE(getsTo(server, kLeftTicketPath), 2);
    QTRY_COMPARE(cards(h, QStringLiteral("trainCard")).size(), 2);
    QCOMPARE(getsTo(server, kTablePath), 1);
}

void TestLifeLookups::trainByNumber_data()
{
    // Per row: the search and stops replies, the expected code, toStation and trainNote of each
    // card, the status error, and how many stops requests are expected.
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<QByteArray>("stops");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("arrivals");  // toStation per card
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("stopRequests");

    // Two matches: the first has full fields and train_no 24G1, the second only a code and
    // train_no; a stops request is expected to use the first match's train_no.
    const QByteArray twoMatches =
        R"({"data":[{"station_train_code":"G1","from_station_name":"北京南","to_station_name":"上海虹桥","lishi":"04:28","train_no":"24G1"},)"
        R"({"station_train_code":"G11","train_no":"24G11"}]})";
    // Each stop becomes a card: station_no fills toStation as 第 NN 站, isEnabled false gives the
    // note 不办理客运, an object holding only station_name still gives a blank card, and the bare 7 is
    // dropped.
    QTest::newRow("stops of the first match")
        << twoMatches
        << QByteArray(R"({"data":{"data":[{"station_train_code":"G1","station_name":"北京南","station_no":"01","start_time":"09:00"},)"
                      R"({"station_train_code":"G1","station_name":"济南西","station_no":"03","isEnabled":"false"},{"station_name":"x"},7]}})")
        << QStringList{"G1", "G1", ""} << QStringList{"第 01 站", "第 03 站", ""} << QStringList{"<none>", "不办理客运", "<none>"}
        << QString() << 1;
    // An empty stops list shows the matches instead, with train_no as the note and a missing
    // to_station as empty text.
    QTest::newRow("matches when there are no stops")
        << twoMatches << QByteArray(R"({"data":{"data":[]}})") << QStringList{"G1", "G11"} << QStringList{"上海虹桥", ""}
        << QStringList{"24G1", "24G11"} << QString() << 1;
    // A match keyed train_code still counts, the string entry is skipped, and without train_no no
    // stops request is made.
    QTest::newRow("matches without a train number")
        << QByteArray(R"({"data":[{"train_code":"G1","lishi":"04:28"},"skip"]})") << QByteArray() << QStringList{"G1"}
        << QStringList{""} << QStringList{"<none>"} << QString() << 0;
    QTest::newRow("not found") << QByteArray(R"({"data":[]})") << QByteArray() << QStringList() << QStringList() << QStringList()
                               << QStringLiteral("未找到车次 G1") << 0;
    // Stops that do not decode give a format error and no cards, although two matches were found.
    QTest::newRow("undecodable stops") << twoMatches << QByteArray("<html>busy</html>") << QStringList() << QStringList()
                                       << QStringList() << QStringLiteral("数据格式错误") << 1;
}

void TestLifeLookups::trainByNumber()
{
    QFETCH(QByteArray, search);
    QFETCH(QByteArray, stops);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, arrivals);
    QFETCH(QStringList, notes);
    QFETCH(QString, error);
    QFETCH(int, stopRequests);
    FixtureHttpServer server;
    server.on("GET", kSearchPath, Reply::json(search));
    server.on("GET", kStopsPath, Reply::json(stops));
    useHosts({QStringLiteral("railway_ticket"), QStringLiteral("railway_search")}, server.origin());

    ScreenHarness h(QStringLiteral("train_query"));
    h.type(QStringLiteral("trainInput"), QStringLiteral("g1"));
    // Lowercase typing is expected to show in capitals, and the capitalised text is what gets
    // sent.
    QCOMPARE(h.text(QStringLiteral("trainInput")), QStringLiteral("G1"));  // capitals as typed
    h.key(QStringLiteral("trainInput"), Qt::Key_Return);
    // The test takes the button coming back as the sign that the whole query has finished, so the
    // checks below run after it.
    QTRY_VERIFY(h.find<QPushButton>(QStringLiteral("numberQueryButton"))->isEnabled());
    const auto list = cards(h, QStringLiteral("trainCard"));
    QCOMPARE(parts(list, QStringLiteral("trainCode")), codes);
    QCOMPARE(parts(list, QStringLiteral("toStation")), arrivals);
    QCOMPARE(parts(list, QStringLiteral("trainNote")), notes);
    QCOMPARE(errorText(h), error);

    const QUrlQuery sent(lastTo(server, kSearchPath).query);
    QCOMPARE(sent.queryItemValue(QStringLiteral("keyword")), QStringLiteral("G1"));
    QCOMPARE(sent.queryItemValue(QStringLiteral("date")), today());
    QCOMPARE(getsTo(server, kStopsPath), stopRequests);
    // The stops request is expected to use the first match's train_no, today's date, and a
    // rand_code item that is present but empty.
    if (stopRequests) {
        const QUrlQuery s(lastTo(server, kStopsPath).query);
        QCOMPARE(s.queryItemValue(QStringLiteral("leftTicketDTO.train_no")), QStringLiteral("24G1"));
        QCOMPARE(s.queryItemValue(QStringLiteral("leftTicketDTO.train_date")), today());
        QVERIFY(s.hasQueryItem(QStringLiteral("rand_code")));
        QVERIFY(s.queryItemValue(QStringLiteral("rand_code")).isEmpty());
    }
}

void TestLifeLookups::trainStationTableRetried_data()
{
    // The 404 body begins like a real table, so that row shows the table is rejected by its status
    // alone.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("4xx") << 404 << QByteArray("var station_names ='@bjn|北京南|VNP|x") << QStringLiteral("服务器返回错误 (HTTP 404)");
    QTest::newRow("5xx") << 502 << QByteArray("bad gateway") << QStringLiteral("服务器返回错误 (HTTP 502)");
    QTest::newRow("no stations") << 200 << QByteArray("<html>busy</html>") << QStringLiteral("数据格式错误");
}

void TestLifeLookups::trainStationTableRetried()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    FixtureHttpServer server;
    server.on("GET", kTablePath, Reply::text(body, status));
    server.on("GET", kLeftTicketPath,
              Reply::json(leftTickets({record(QStringLiteral("G1"), QStringLiteral("VNP"), QStringLiteral("AOH"))}, "{}")));
    useHosts({QStringLiteral("railway_ticket")}, server.origin());
    ScreenHarness h(QStringLiteral("train_query"));
    h.find<QTabBar>(QStringLiteral("trainTabs"))->setCurrentIndex(1);

    h.paste(QStringLiteral("toInput"), QStringLiteral("上海虹桥"));
    h.click(QStringLiteral("stationQueryButton"));
    // Only the arrival is filled, so the form rejects the query before anything reaches the
    // server.
    QCOMPARE(errorText(h), QStringLiteral("请输入出发站和到达站"));
    QCOMPARE(server.requestCount(), 0);

    h.paste(QStringLiteral("fromInput"), QStringLiteral("北京南"));
    h.click(QStringLiteral("stationQueryButton"));
    QTRY_COMPARE(errorText(h), error);
    // With the table failing, the train query never runs.
    QCOMPARE(getsTo(server, kLeftTicketPath), 0);

    // The failed table was not kept: the next query loads it again.
    server.on("GET", kTablePath, Reply::text(kStationTable));
    h.click(QStringLiteral("stationQueryButton"));
    QTRY_COMPARE(cards(h, QStringLiteral("trainCard")).size(), 1);
    // Two table GETs: the failed one and this reload.
    QCOMPARE(getsTo(server, kTablePath), 2);
    QVERIFY(errorText(h).isEmpty());

    // 上海 is neither a name nor a code in the loaded table, so the query is expected to stop there:
    // no third table fetch and no second train request.
    h.paste(QStringLiteral("toInput"), QStringLiteral("上海"));
    h.click(QStringLiteral("stationQueryButton"));
    QTRY_COMPARE(errorText(h), QString::fromUtf8(train_query::kUnknownStation));
    QVERIFY(cards(h, QStringLiteral("trainCard")).isEmpty());
    QCOMPARE(getsTo(server, kTablePath), 2);
    QCOMPARE(getsTo(server, kLeftTicketPath), 1);
}

void TestLifeLookups::trainNewestQueryWins()
{
    FixtureHttpServer server;
    server.on("GET", kSearchPath, [](const FixtureHttpServer::Request& r) {
        const QString code = QUrlQuery(r.query).queryItemValue(QStringLiteral("keyword"));
        Reply reply = Reply::json(QStringLiteral(R"({"data":[{"station_train_code":"%1"}]})").arg(code).toUtf8());
        // G1's reply is held 400 ms, so G2's reply, though requested second, arrives first.
        if (code == QLatin1String("G1")) reply.delayBeforeHeadersMs = 400;
        return reply;
    });
    useHosts({QStringLiteral("railway_search")}, server.origin());
    ScreenHarness h(QStringLiteral("train_query"));
    h.paste(QStringLiteral("trainInput"), QStringLiteral("G1"));
    h.key(QStringLiteral("trainInput"), Qt::Key_Return);
    // The button is expected to be disabled while the query runs.
    QVERIFY(!h.find<QPushButton>(QStringLiteral("numberQueryButton"))->isEnabled());
    // The second query starts only after G1's request has reached the server, so both are in
    // flight at once.
    QTRY_COMPARE(getsTo(server, kSearchPath), 1);
    // Enter still queries while the first query runs.
    h.paste(QStringLiteral("trainInput"), QStringLiteral("G2"));
    h.key(QStringLiteral("trainInput"), Qt::Key_Return);
    QTRY_COMPARE(parts(cards(h, QStringLiteral("trainCard")), QStringLiteral("trainCode")), QStringList{"G2"});
    QTRY_COMPARE(getsTo(server, kSearchPath), 2);
    // The slow first reply would replace this card; it must not.
    QSignalSpy replaced(cards(h, QStringLiteral("trainCard")).first(), &QObject::destroyed);
    // 1200 ms covers G1's 400 ms delay with margin; the G2 card being destroyed in that time would
    // mean the stale reply rebuilt the list.
    QVERIFY(!replaced.wait(1200));
    // The button is expected to be usable again once the newest query has finished.
    QVERIFY(h.find<QPushButton>(QStringLiteral("numberQueryButton"))->isEnabled());
}

void TestLifeLookups::trainDate()
{
    FixtureHttpServer server;
    server.on("GET", kSearchPath, Reply::json(R"({"data":[{"station_train_code":"G1"}]})"));
    useHosts({QStringLiteral("railway_search")}, server.origin());
    ScreenHarness h(QStringLiteral("train_query"));
    // setDatePicker belongs to TrainQueryTool, so the screen must be of that type.
    auto* tool = qobject_cast<TrainQueryTool*>(h.screen());
    QVERIFY(tool);
    auto* chip = h.find<Chip>(QStringLiteral("dateChip"));
    const QDate now = QDate::currentDate();
    QCOMPARE(chip->text(), train_query::dateChipText(now));

    QDate shown, first, last;
    std::optional<QDate> answer;
    // The stub records the dates the tool passes and returns answer; an empty optional is the
    // cancel case.
    tool->setDatePicker([&](QWidget*, QDate current, QDate minimum, QDate maximum) {
        shown = current, first = minimum, last = maximum;
        return answer;
    });
    answer = now.addDays(3);
    h.click(QStringLiteral("dateChip"));
    // The allowed range is expected to run from today to today plus 30, and the picker to open on
    // the current date.
    QCOMPARE(first, now);
    QCOMPARE(last, now.addDays(30));
    QCOMPARE(shown, now);
    QCOMPARE(chip->text(), train_query::dateChipText(now.addDays(3)));
    // Cancelling, or a day outside the range, keeps the date.
    for (const std::optional<QDate>& a : {std::optional<QDate>(), std::optional<QDate>(now.addDays(31)), std::optional<QDate>(now.addDays(-1))}) {
        answer = a;
        h.click(QStringLiteral("dateChip"));
        // shown proves the picker reopened on the kept date each time.
        QCOMPARE(shown, now.addDays(3));
        QCOMPARE(tool->date(), now.addDays(3));
    }
    h.paste(QStringLiteral("trainInput"), QStringLiteral("G1"));
    h.click(QStringLiteral("numberQueryButton"));
    QTRY_COMPARE(getsTo(server, kSearchPath), 1);
    // The number search is expected to send the picked date.
    QCOMPARE(QUrlQuery(lastTo(server, kSearchPath).query).queryItemValue(QStringLiteral("date")), today(3));
}

void TestLifeLookups::trainLargeStationTable()
{
    QByteArray table = "var station_names ='";
    table.reserve(3'000'000);
    // 100000 records of at most about 29 bytes each come to roughly 3 MB, matching the reserve;
    // the queried stations are the first record and the last.
    for (int i = 0; i < 100000; ++i) table += "@s" + QByteArray::number(i) + "|站" + QByteArray::number(i) + "|C" + QByteArray::number(i) + "|x|y|0";
    FixtureHttpServer server;
    server.on("GET", kTablePath, Reply::text(table));
    server.on("GET", kLeftTicketPath, Reply::json(leftTickets({record(QStringLiteral("G9"), QStringLiteral("C0"), QStringLiteral("C99999"))}, "{}")));
    useHosts({QStringLiteral("railway_ticket")}, server.origin());
    ScreenHarness h(QStringLiteral("train_query"));
    // Found by type, since the test assumes the screen owns a LoadRunner.
    auto* loads = h.screen()->findChild<LoadRunner*>();
    QVERIFY(loads);
    QSignalSpy busy(loads, &LoadRunner::busyChanged);
    h.find<QTabBar>(QStringLiteral("trainTabs"))->setCurrentIndex(1);
    h.paste(QStringLiteral("fromInput"), QStringLiteral("站0"));
    h.paste(QStringLiteral("toInput"), QStringLiteral("站99999"));
    h.click(QStringLiteral("stationQueryButton"));
    // A 20 s limit allows for reading the 3 MB table before the train query runs.
    QTRY_COMPARE_WITH_TIMEOUT(cards(h, QStringLiteral("trainCard")).size(), 1, 20000);
    const QUrlQuery q(lastTo(server, kLeftTicketPath).query);
    QCOMPARE(q.queryItemValue(QStringLiteral("leftTicketDTO.to_station")), QStringLiteral("C99999"));
    // The table was read by the screen's worker, not on the UI thread.
    QVERIFY(busy.size() >= 2);
    // At least one busy change, with the first being on, shows the table was handed to the
    // LoadRunner.
    QCOMPARE(busy.first().first().toBool(), true);
}

// ---- car and QQ ----

void TestLifeLookups::unconfigured_data()
{
    // Each row names a tool, the StateView that shows its not-configured state, and the service
    // name that message begins with.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("stateName");
    QTest::addColumn<QString>("service");
    QTest::newRow("car") << QStringLiteral("car_info") << QStringLiteral("carState") << QStringLiteral("车辆信息查询");
    QTest::newRow("qq") << QStringLiteral("qq_avatar") << QStringLiteral("qqState") << QStringLiteral("QQ头像查询");
}

void TestLifeLookups::unconfigured()
{
    QFETCH(QString, tool);
    QFETCH(QString, stateName);
    QFETCH(QString, service);
    FixtureHttpServer server;
    // An empty host list leaves the tool without a server address.
    useHosts({}, server.origin());
    ScreenHarness h(tool);
    auto* state = h.find<StateView>(stateName);
    QCOMPARE(state->state(), StateView::State::Empty);
    QCOMPARE(state->stateText(), service + QStringLiteral("未配置服务器地址"));
    // The message shows whole: its label is as wide as the text, not cut after a guessed width.
    QLabel* message = nullptr;
    for (QLabel* l : state->findChildren<QLabel*>())
        if (l->text() == state->stateText()) message = l;
    QVERIFY(message);
    // QTRY because the label gets its final width only after layout runs.
    QTRY_VERIFY(message->width() >= message->fontMetrics().horizontalAdvance(message->text()));
    h.paste(QStringLiteral("queryInput"), QStringLiteral("10001"));
    h.key(QStringLiteral("queryInput"), Qt::Key_Return);
    // After a query with no server the state stays Empty, the button stays usable, the queryState
    // status stays hidden, and nothing reaches the server.
    QVERIFY(h.waitIdle());
    QCOMPARE(state->state(), StateView::State::Empty);
    QVERIFY(h.find<QPushButton>(QStringLiteral("queryButton"))->isEnabled());
    QVERIFY(!h.find<StateView>(QStringLiteral("queryState"))->isVisibleTo(h.screen()));
    QCOMPARE(server.requestCount(), 0);
}

void TestLifeLookups::carResults()
{
    FixtureHttpServer server;
    server.on("GET", kCarPath, [](const FixtureHttpServer::Request& r) {
        // Only the decoded keyword 宝马 gets the object reply; any other keyword gets a bare JSON
        // list.
        if (QUrlQuery(r.query).queryItemValue(QStringLiteral("keyword"), QUrl::FullyDecoded) == QStringLiteral("宝马"))
            return Reply::json(R"({"code":200,"data":[{"name":"宝马X5","img":"a.png","price":"60万","level":"SUV","year":2024,"seats":5},)"
                               R"({"title":"宝马3系","price":"30万"},"bad"]})");
        return Reply::json(R"([{"name":"Model 3","price":"25万"}])");
    });
    useHosts({QStringLiteral("utility_api")}, server.origin());
    ScreenHarness h(QStringLiteral("car_info"));
    // The spaces around the keyword are trimmed before sending, as the keyword check below shows.
    h.paste(QStringLiteral("queryInput"), QStringLiteral(" 宝马 "));
    h.click(QStringLiteral("queryButton"));
    QTRY_COMPARE(cards(h, QStringLiteral("carCard")).size(), 3);
    const auto list = cards(h, QStringLiteral("carCard"));
    QCOMPARE(parts(list, QStringLiteral("carName")), QStringList({"宝马X5", "宝马3系", "-"}));
    QCOMPARE(parts(list, QStringLiteral("carPrice")), QStringList({"60万", "30万", "-"}));
    // The X5 entry also has img and seats, but only level and year are expected in carDetail;
    // entries without them get no carDetail label.
    QCOMPARE(parts(list, QStringLiteral("carDetail")), QStringList({"level: SUV · year: 2024", "<none>", "<none>"}));
    QCOMPARE(QUrlQuery(lastTo(server, kCarPath).query).queryItemValue(QStringLiteral("keyword"), QUrl::FullyDecoded), QStringLiteral("宝马"));

    // A bare list is a result too; the earlier cards go.
    h.paste(QStringLiteral("queryInput"), QStringLiteral("特斯拉"));
    h.key(QStringLiteral("queryInput"), Qt::Key_Return);
    QTRY_COMPARE(parts(cards(h, QStringLiteral("carCard")), QStringLiteral("carName")), QStringList{"Model 3"});

    // Blank input is rejected before any request: the error shows, the old cards go, and the count
    // of car requests stays at 2.
    h.paste(QStringLiteral("queryInput"), QStringLiteral("   "));
    h.click(QStringLiteral("queryButton"));
    QCOMPARE(errorText(h), QStringLiteral("请输入车辆品牌或型号"));
    QVERIFY(cards(h, QStringLiteral("carCard")).isEmpty());
    QCOMPARE(getsTo(server, kCarPath), 2);
}

namespace {
// A real 40x20 red PNG encoded in memory, so it decodes as an avatar.
QByteArray pngBytes()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
}  // namespace

void TestLifeLookups::qqProfile()
{
    FixtureHttpServer server;
    Reply picture;
    picture.headers << qMakePair(QByteArray("Content-Type"), QByteArray("image/png"));
    picture.body = pngBytes();
    server.on("GET", QStringLiteral("/a.png"), picture);
    // code 0 counts as success here; the empty email and the null qid are expected to get no field
    // card.
    server.on("GET", kQqPath,
              Reply::json(QStringLiteral(R"({"code":0,"reg_time":"2010-05-01T08:00:00","nickname":"小企鹅","qq":"10001","long_nick":"你好",)"
                                         R"("age":18,"sex":"female","email":"","qid":null,"is_vip":"true","location":"广东 深圳",)"
                                         R"("avatar_url":"%1/a.png"})")
                              .arg(server.origin())
                              .toUtf8()));
    useHosts({QStringLiteral("utility_api")}, server.origin());
    ScreenHarness h(QStringLiteral("qq_avatar"));
    // Characters that would add or cut query items stay inside the one value.
    h.paste(QStringLiteral("queryInput"), QStringLiteral(" 10001&x=2#3+ "));
    h.key(QStringLiteral("queryInput"), Qt::Key_Return);
    QTRY_VERIFY(visible(h, QStringLiteral("profile")));
    const QUrlQuery sent(lastTo(server, kQqPath).query);
    // One query item after full decoding shows '&', '#' and '+' were percent-encoded, and the
    // outer spaces were trimmed.
    QCOMPARE(sent.queryItems(QUrl::FullyDecoded).size(), 1);
    QCOMPARE(sent.queryItemValue(QStringLiteral("qq"), QUrl::FullyDecoded), QStringLiteral("10001&x=2#3+"));

    QCOMPARE(h.text(QStringLiteral("nickname")), QStringLiteral("小企鹅"));
    QCOMPARE(h.text(QStringLiteral("signature")), QStringLiteral("你好"));
    const auto fields = cards(h, QStringLiteral("fieldCard"));
    // Eight fields in this fixed order; email and qid are absent.
    QCOMPARE(parts(fields, QStringLiteral("fieldCaption")),
             QStringList({"QQ号", "昵称", "个性签名", "年龄", "性别", "所在地", "会员", "注册时间"}));
    // sex "female" is expected to show as 女, and reg_time keeps only its date part.
    QCOMPARE(parts(fields, QStringLiteral("fieldValue")),
             QStringList({"10001", "小企鹅", "你好", "18", "女", "广东 深圳", "否", "2010-05-01"}));
    // QTRY because the picture is fetched only after the profile has been shown.
    QTRY_VERIFY(h.find<QWidget>(QStringLiteral("avatar"))->property("hasPicture").toBool());
    QCOMPARE(getsTo(server, QStringLiteral("/a.png")), 1);

    // fields[4] is the 性别 card; its copy button puts that field's value on the clipboard.
    fields[4]->findChild<QToolButton*>(QStringLiteral("copyButton"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("女"));
}

void TestLifeLookups::qqAvatarPlaceholder_data()
{
    QTest::addColumn<QString>("avatar");  // %1: the server's origin; null: no avatar key
    QTest::addColumn<bool>("fetched");
    // Only an absolute address on the server is expected to be fetched; the file, script and
    // relative rows make no request beyond the profile.
    QTest::newRow("no avatar") << QString() << false;
    QTest::newRow("file address") << QStringLiteral("file:///etc/hosts") << false;
    QTest::newRow("script address") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("relative address") << QStringLiteral("/a.png") << false;
    // This address is fetched, but its HTML body does not decode, so the placeholder stays.
    QTest::newRow("not a picture") << QStringLiteral("%1/bad.png") << true;
}

void TestLifeLookups::qqAvatarPlaceholder()
{
    QFETCH(QString, avatar);
    QFETCH(bool, fetched);
    FixtureHttpServer server;
    server.on("GET", QStringLiteral("/bad.png"), Reply::text("<html>not a picture</html>"));
    const QString address = avatar.contains(QLatin1String("%1")) ? avatar.arg(server.origin()) : avatar;
    // A null avatar leaves the key out entirely rather than sending an empty value.
    const QByteArray key = avatar.isNull() ? QByteArray() : ",\"avatar\":\"" + address.toUtf8() + "\"";
    // code 200 here and code 0 in qqProfile are both expected to count as success.
    server.on("GET", kQqPath, Reply::json("{\"code\":200,\"nickname\":\"n\"" + key + "}"));
    useHosts({QStringLiteral("utility_api")}, server.origin());
    ScreenHarness h(QStringLiteral("qq_avatar"));
    QSignalSpy busy(h.screen()->findChild<LoadRunner*>(), &LoadRunner::busyChanged);
    h.paste(QStringLiteral("queryInput"), QStringLiteral("10001"));
    h.click(QStringLiteral("queryButton"));
    QTRY_VERIFY(visible(h, QStringLiteral("profile")));
    QWidget* view = h.find<QWidget>(QStringLiteral("avatar"));
    // source is expected to be set only for an address that was fetched.
    QCOMPARE(view->property("source").toString(), fetched ? address : QString());
    if (fetched) {
        // The reply was read in the worker (on, off), then the bytes failed to decode there.
        QTRY_COMPARE(busy.size(), 4);
        QCOMPARE(getsTo(server, QStringLiteral("/bad.png")), 1);
    } else {
        // Only the profile request was made.
        QCOMPARE(server.requestCount(), 1);
    }
    QVERIFY(!view->property("hasPicture").toBool());
}

void TestLifeLookups::qqNewestQueryWins()
{
    FixtureHttpServer server;
    Reply slowPicture;
    slowPicture.headers << qMakePair(QByteArray("Content-Type"), QByteArray("image/png"));
    slowPicture.body = pngBytes();
    // The picture is held 300 ms, so it is still in flight when the second query runs.
    slowPicture.delayBeforeHeadersMs = 300;
    server.on("GET", QStringLiteral("/slow.png"), slowPicture);
    // The origin is captured by value; only qq "1" gets the slow avatar, and any other number gets
    // a profile without one.
    server.on("GET", kQqPath, [origin = server.origin()](const FixtureHttpServer::Request& r) {
        if (QUrlQuery(r.query).queryItemValue(QStringLiteral("qq")) == QLatin1String("1"))
            return Reply::json(QStringLiteral(R"({"code":200,"nickname":"一号","avatar":"%1/slow.png"})").arg(origin).toUtf8());
        return Reply::json(R"({"code":200,"nickname":"二号"})");
    });
    useHosts({QStringLiteral("utility_api")}, server.origin());
    ScreenHarness h(QStringLiteral("qq_avatar"));
    h.paste(QStringLiteral("queryInput"), QStringLiteral("1"));
    h.click(QStringLiteral("queryButton"));
    // Waiting for the picture request ensures it started before the second query.
    QTRY_COMPARE(getsTo(server, QStringLiteral("/slow.png")), 1);
    h.paste(QStringLiteral("queryInput"), QStringLiteral("2"));
    h.click(QStringLiteral("queryButton"));
    QTRY_COMPARE(h.text(QStringLiteral("nickname")), QStringLiteral("二号"));
    // The first profile's picture arrives later and must not land on the second profile.
    QWidget* avatar = h.find<QWidget>(QStringLiteral("avatar"));
    // 1200 ms covers the 300 ms delay; hasPicture turning true would mean the first profile's
    // picture landed on the second.
    QVERIFY(!QTest::qWaitFor([avatar] { return avatar->property("hasPicture").toBool(); }, 1200));
    QCOMPARE(h.text(QStringLiteral("nickname")), QStringLiteral("二号"));
}

// ---- failures of the three lookups ----

namespace {
// How a lookup screen is driven: the host and path it asks, a good first
// answer, where a query is typed and run, and the object whose visible copies
// show a result.
struct Lookup {
    QString host;
    QString path;
    // The reply for firstQuery, so the screen has one result before the failing query.
    QByteArray goodReply;
    QString input;
    QString button;
    QString firstQuery;
    // Sent after the reply is swapped, so this is the query expected to fail.
    QString secondQuery;
    // An object name whose visible copies are counted: one card, or the shown profile, makes 1.
    QString result;
};

Lookup lookupOf(const QString& tool)
{
    // Any name other than the two checked here falls through to the QQ settings.
    if (tool == QLatin1String("train_query"))
        return {QStringLiteral("railway_search"), kSearchPath, R"({"data":[{"station_train_code":"G1"}]})",
                QStringLiteral("trainInput"), QStringLiteral("numberQueryButton"), QStringLiteral("G1"), QStringLiteral("G2"),
                QStringLiteral("trainCard")};
    if (tool == QLatin1String("car_info"))
        return {QStringLiteral("utility_api"), kCarPath, R"({"data":[{"name":"旧车","price":"1万"}]})", QStringLiteral("queryInput"),
                QStringLiteral("queryButton"), QStringLiteral("旧车"), QStringLiteral("新车"), QStringLiteral("carCard")};
    return {QStringLiteral("utility_api"), kQqPath, R"({"code":200,"nickname":"旧号"})", QStringLiteral("queryInput"),
            QStringLiteral("queryButton"), QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("profile")};
}
}  // namespace

void TestLifeLookups::lookupFailures_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("kind");  // 0 JSON reply, 1 text reply, 2 refused
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");  // empty: no error, and no result either
    QTest::addColumn<int>("attempts");   // requests the failing query makes; -1: not counted
    const QString train = QStringLiteral("train_query"), car = QStringLiteral("car_info"), qq = QStringLiteral("qq_avatar");

    // Train rows pass -1, so their request counts are not checked.
    QTest::newRow("train 5xx") << train << 1 << 503 << QByteArray("busy") << QStringLiteral("服务器返回错误 (HTTP 503)") << -1;
    // A 404 HTML page is expected to give a format error, not the HTTP error the 503 row gives.
    QTest::newRow("train 4xx page read as a reply") << train << 1 << 404 << QByteArray("<html>not found</html>")
                                                    << QStringLiteral("数据格式错误") << -1;
    QTest::newRow("train truncated") << train << 1 << 200 << QByteArray(R"({"data":[{"station_train_code")")
                                     << QStringLiteral("数据格式错误") << -1;
    QTest::newRow("train empty") << train << 1 << 200 << QByteArray() << QStringLiteral("数据格式错误") << -1;
    // A bare list decodes but holds no matches, so the message names the second query's code, G2.
    QTest::newRow("train bare list") << train << 1 << 200 << QByteArray("[1,2]") << QStringLiteral("未找到车次 G2") << -1;
    QTest::newRow("train refused") << train << 2 << 0 << QByteArray() << QStringLiteral("无法连接到服务器，请检查网络") << -1;

    // Both car HTTP errors, 4xx included, are expected to take 3 attempts and end in the same
    // generic message.
    QTest::newRow("car 5xx with retries") << car << 0 << 503 << QByteArray("{}") << QStringLiteral("查询失败") << 3;
    QTest::newRow("car 4xx") << car << 0 << 404 << QByteArray("{}") << QStringLiteral("查询失败") << 3;
    QTest::newRow("car truncated json") << car << 0 << 200 << QByteArray(R"({"data":[)") << QStringLiteral("查询失败") << -1;
    // These car replies end with neither a message nor cards after a single request.
    QTest::newRow("car html page") << car << 1 << 200 << QByteArray("<html>down</html>") << QString() << 1;
    QTest::newRow("car empty") << car << 1 << 200 << QByteArray() << QString() << 1;
    QTest::newRow("car data not a list") << car << 0 << 200 << QByteArray(R"({"data":{"name":"x"}})") << QString() << 1;
    // Zero because the host now points at the closed port, so nothing reaches the fixture server's
    // log.
    QTest::newRow("car refused") << car << 2 << 0 << QByteArray() << QStringLiteral("查询失败") << 0;

    // A nonzero code with msg or message shows that text, whether the code is a number or a
    // string; a nickname beside it does not make it a success.
    QTest::newRow("qq code with msg") << qq << 0 << 200 << QByteArray(R"({"code":404,"msg":"用户不存在","nickname":"x"})")
                                      << QStringLiteral("用户不存在") << -1;
    QTest::newRow("qq text code with message") << qq << 0 << 200 << QByteArray(R"({"code":"500","message":"服务繁忙"})")
                                               << QStringLiteral("服务繁忙") << -1;
    QTest::newRow("qq code alone") << qq << 0 << 200 << QByteArray(R"({"code":1})") << QStringLiteral("查询失败") << -1;
    // A list where an object is expected gives a format error.
    QTest::newRow("qq list") << qq << 0 << 200 << QByteArray(R"([{"nickname":"x"}])") << QStringLiteral("数据格式错误") << -1;
    QTest::newRow("qq html page") << qq << 1 << 200 << QByteArray("<html>down</html>") << QStringLiteral("数据格式错误") << -1;
    QTest::newRow("qq empty") << qq << 1 << 200 << QByteArray() << QStringLiteral("数据格式错误") << -1;
    // A truncated JSON reply goes through the request layer and gets its 请求异常 prefix, unlike the
    // HTML and empty text rows.
    QTest::newRow("qq truncated json") << qq << 0 << 200 << QByteArray(R"({"code":0,"nick)")
                                       << QStringLiteral("请求异常: 网络请求失败: 响应不是有效的 JSON") << -1;
    QTest::newRow("qq 5xx") << qq << 0 << 502 << QByteArray("{}") << QStringLiteral("请求异常: 服务器返回错误 (HTTP 502)") << -1;
    QTest::newRow("qq 4xx") << qq << 1 << 404 << QByteArray("nf") << QStringLiteral("请求异常: 服务器返回错误 (HTTP 404)") << -1;
    QTest::newRow("qq refused") << qq << 2 << 0 << QByteArray() << QStringLiteral("请求异常: 无法连接到服务器，请检查网络") << -1;
}

// A failed query clears the earlier result at once, shows it is loading while it
// runs and then its message (or nothing), and leaves the screen ready for the
// next query.
void TestLifeLookups::lookupFailures()
{
    QFETCH(QString, tool);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QFETCH(int, attempts);
    const Lookup lookup = lookupOf(tool);
    FixtureHttpServer server;
    // The good reply first, so there is an earlier result for the failing query to clear.
    server.on("GET", lookup.path, Reply::json(lookup.goodReply));
    useHosts({lookup.host}, server.origin());
    ScreenHarness h(tool);
    h.paste(lookup.input, lookup.firstQuery);
    h.click(lookup.button);
    QTRY_COMPARE(cards(h, lookup.result).size(), 1);

    // Kind 2 calls useHosts again, which also rebuilds ApiManager; the other kinds swap the reply
    // on the same path.
    if (kind == 2) useHosts({lookup.host}, closedOrigin());
    else server.on("GET", lookup.path, kind == 1 ? Reply::text(body, status) : Reply::json(body, status));
    // Clearing the log leaves only the failing query's requests for the attempts check.
    server.clearLog();
    h.paste(lookup.input, lookup.secondQuery);
    h.click(lookup.button);
    QVERIFY(cards(h, lookup.result).isEmpty());  // the earlier result goes at once
    // Checked straight after the click, before the event loop can deliver a reply.
    QVERIFY(loading(h));
    QTRY_VERIFY(!loading(h));
    QCOMPARE(errorText(h), error);
    QVERIFY(cards(h, lookup.result).isEmpty());
    QVERIFY(h.find<QPushButton>(lookup.button)->isEnabled());
    // Only screens that have hintText are checked; where present it stays hidden after a failure.
    if (h.has(QStringLiteral("hintText"))) QVERIFY(!visible(h, QStringLiteral("hintText")));
    // Rows with -1 skip this count.
    if (attempts >= 0) QCOMPARE(getsTo(server, lookup.path), attempts);
}

// Creates the application object the widgets and clipboard need, then runs the slots.
QTEST_MAIN(TestLifeLookups)
#include "test_life_lookups.moc"
