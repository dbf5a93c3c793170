// The everyday-information subcommands: saved replies, the fixture server,
// unconfigured services and misuse.
#include "CliRunner.h"
#include "FixtureHttpServer.h"
#include "life_fixtures.h"
#include <QDate>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>
#include <nlohmann/json.hpp>

namespace {
// Set by initTestCase and dereferenced by runAsync, so no server test can run before it.
QTemporaryDir* configDir = nullptr;

// Runs the command line next to the fixture server of this process, with the
// service hosts of `hosts` (and no others) in its preference store.
CliResult runAsync(const QStringList& args, const QMap<QString, QString>& hosts = {}, const QByteArray& input = {})
{
    {
        // Scoped so the store is synced and closed before the command line starts and reads the
        // same file. clear() drops every key, not just hosts.
        QSettings store(configDir->path() + QStringLiteral("/TovikBox/TovikBox.ini"), QSettings::IniFormat);
        store.clear();
        for (auto it = hosts.begin(); it != hosts.end(); ++it) store.setValue(QStringLiteral("service_host_") + it.key(), it.value());
        store.sync();
    }
    // Differs from the runCli used by fromFile and misuse, which write no store.
    return runCliServing(args, input);
}

// Splits stdout at '\n' and parses each non-empty line as JSON; the empty piece after the final
// newline is skipped, and a line that is not JSON makes parse throw.
QList<nlohmann::ordered_json> lines(const CliResult& r)
{
    // ordered_json keeps the key order of each line, which keys() and the dump() comparison in
    // fromFile depend on.
    QList<nlohmann::ordered_json> out;
    for (const QByteArray& line : r.out.split('\n'))
        if (!line.isEmpty()) out << nlohmann::ordered_json::parse(line.toStdString());
    return out;
}

// Joins the top-level keys in their printed order, e.g. "kind,title,date,summary,url" for an oil
// announcement line.
QString keys(const nlohmann::ordered_json& j)
{
    QStringList k;
    for (auto it = j.begin(); it != j.end(); ++it) k << QString::fromStdString(it.key());
    return k.join(',');
}
}  // namespace

// QtTest runs initTestCase first and then each slot, once per row of its _data slot.
class TestDailyCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fromFile_data();
    void fromFile();
    void unconfiguredSendsNothing_data();
    void unconfiguredSendsNothing();
    void weatherAndQqOnServer();
    void goldOnServer();
    void oilOnServer();
    void trainOnServer();
    void listsOnServer();
    void failuresOnServer();
    void misuse_data();
    void misuse();
};

void TestDailyCli::initTestCase()
{
    // Static so the directory outlives this slot and configDir stays valid for every later test.
    static QTemporaryDir dir;
    QVERIFY(dir.isValid());
    configDir = &dir;
    // The command line reads its store under XDG_CONFIG_HOME.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
}

void TestDailyCli::fromFile_data()
{
    // Each row feeds input to the command line through --from-file - and gives the expected exit
    // code.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("firstLine");  // compact JSON of the first line, or the stderr text
    // Worked case: temp 21 comes out as the string "21", missing humidity and wind become "-", and
    // 雷阵雨 maps to icon rain.
    QTest::newRow("weather") << QStringList{"weather", "北京", "--from-file", "-"}
                             << QByteArray(R"({"city":"北京","weather":"雷阵雨","temp":21})") << 0
                             << QStringLiteral(R"({"city":"北京","weather":"雷阵雨","temperature":"21","humidity":"-","wind":"-","icon":"rain"})");
    // A code other than success in the body exits 1 and prints msg on stderr.
    QTest::newRow("weather code") << QStringList{"weather", "x", "--from-file", "-"} << QByteArray(R"({"code":400,"msg":"无此城市"})") << 1
                                  << QStringLiteral("无此城市");
    // Only the Au99.99 row is expected first; the zero-price Au(T+D) row is not what the first
    // line shows.
    QTest::newRow("gold sge") << QStringList{"gold", "--from-file", "-"} << daily::kSgePage << 0
                              << QStringLiteral(R"({"kind":"sge","date":"2024年05月01日","name":"Au99.99","latest":"550.10","high":"552.00","low":"548.30","open":"549.00"})");
    QTest::newRow("gold nothing") << QStringList{"gold", "--from-file", "-"} << QByteArray("<html></html>") << 1
                                  << QStringLiteral("未能解析黄金价格数据");
    QTest::newRow("oil region") << QStringList{"oil", "北京", "--from-file", "-"} << daily::kRetailPage << 0
                                << QStringLiteral(R"({"kind":"price","region":"北京","p92":"7.95","p95":"8.46","p98":"9.96","p0":"7.64","updated":"2024-05-01 10:00:00"})");
    QTest::newRow("oil unknown region") << QStringList{"oil", "火星", "--from-file", "-"} << daily::kRetailPage << 1
                                        << QStringLiteral("未找到地区 火星");
    // A cell but no rows exits 1 with the parse message.
    QTest::newRow("oil no rows") << QStringList{"oil", "--from-file", "-"} << QByteArray("<td class=x>") << 1
                                 << QStringLiteral("未能解析全国油价数据");
    // Fields the reply lacks come out as empty strings, and train_no is carried into note.
    QTest::newRow("train search") << QStringList{"train", "number", "g1", "--from-file", "-"}
                                  << QByteArray(R"({"data":[{"station_train_code":"G1","lishi":"04:28","train_no":"24G1"}]})") << 0
                                  << QStringLiteral(R"({"trainCode":"G1","fromStation":"","toStation":"","startTime":"","arriveTime":"","duration":"04:28","note":"24G1"})");
    // The message shows G1 upper-cased from the g1 given on the command line.
    QTest::newRow("train not found") << QStringList{"train", "number", "g1", "--from-file", "-"} << QByteArray(R"({"data":[]})") << 1
                                     << QStringLiteral("未找到车次 G1");
    QTest::newRow("train undecodable") << QStringList{"train", "between", "北京", "上海", "--from-file", "-"} << QByteArray("<html>") << 1
                                       << QStringLiteral("数据格式错误");
    // Checked field by field in fromFile: 35.24 km of depth prints as 35.2, and mag 7.2 gives
    // color red and pulse true.
    QTest::newRow("quake") << QStringList{"quake", "--from-file", "-"} << daily::kQuakeFeed << 0
                           << QStringLiteral("mag=7.2 depth=35.2km color=red pulse=true");
    // "{}" has no features, so the tool exits 1 with 无数据.
    QTest::newRow("quake no features") << QStringList{"quake", "--from-file", "-"} << QByteArray("{}") << 1 << QStringLiteral("无数据");
    QTest::newRow("history") << QStringList{"history", "--date", "05-01", "--from-file", "-"} << daily::kHistoryFeed << 0
                             << QStringLiteral(R"({"year":"2001","title":"丙","desc":"","link":"","type":"birth"})");
    // An empty day still exits 0; with stdout empty, fromFile checks the message on stderr
    // instead.
    QTest::newRow("history empty day") << QStringList{"history", "--date", "05-02", "--from-file", "-"}
                                       << QByteArray(R"({"05":{}})") << 0 << QStringLiteral("今天暂无历史事件");
    // A model with only name and price gives an empty detail.
    QTest::newRow("car") << QStringList{"car", "宝马", "--from-file", "-"} << QByteArray(R"({"data":[{"name":"X5","price":"60万"}]})") << 0
                         << QStringLiteral(R"({"name":"X5","price":"60万","detail":""})");
    // Only the fields present in the reply are listed, in this order, with sex male shown as 男.
    QTest::newRow("qq") << QStringList{"qq", "10001", "--from-file", "-"}
                                 << QByteArray(R"({"code":200,"nickname":"p","sex":"male"})") << 0
                                 << QStringLiteral(R"({"avatar":"","nickname":"p","signature":"","fields":[{"key":"nickname","label":"昵称","value":"p"},{"key":"sex","label":"性别","value":"男"}]})");
}

void TestDailyCli::fromFile()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QString, firstLine);
    const CliResult r = runCli(args, input);
    QCOMPARE(r.code, code);
    // Failures, and successes that print only a message, are checked by substring on stderr; only
    // JSON output is compared line by line.
    if (code != 0 || r.out.isEmpty()) {
        QVERIFY2(r.errText().contains(firstLine), qPrintable(r.errText()));
        return;
    }
    // Only the first output line is compared.
    const nlohmann::ordered_json first = lines(r).first();
    // Quake lines are checked as key order, then mag, depth, color and pulse, then the raw time;
    // place and ago are not compared.
    if (args.first() == QLatin1String("quake")) {
        QCOMPARE(keys(first), QStringLiteral("mag,place,time,depth,ago,color,pulse"));
        QCOMPARE(QStringLiteral("mag=%1 depth=%2 color=%3 pulse=%4")
                     .arg(QString::fromStdString(first["mag"].get<std::string>()), QString::fromStdString(first["depth"].get<std::string>()),
                          QString::fromStdString(first["color"].get<std::string>()), first["pulse"].get<bool>() ? "true" : "false"),
                 firstLine);
        // time stays the feed's integer milliseconds.
        QCOMPARE(first["time"].get<qint64>(), 1714550400000LL);
        return;
    }
    // dump() writes compact JSON with no spaces, matching the strings in the rows.
    QCOMPARE(QString::fromStdString(first.dump()), firstLine);
}

void TestDailyCli::unconfiguredSendsNothing_data()
{
    QTest::addColumn<QStringList>("args");
    // The three subcommands served by utility_api.
    QTest::newRow("weather") << QStringList{"weather", "北京"};
    QTest::newRow("car") << QStringList{"car", "宝马"};
    QTest::newRow("qq") << QStringList{"qq", "10001"};
}

void TestDailyCli::unconfiguredSendsNothing()
{
    QFETCH(QStringList, args);
    // Every public host points at a server that would record any request.
    FixtureHttpServer server;
    // utility_api is left out of hosts, so after the clear in runAsync it is absent from the
    // store.
    QMap<QString, QString> hosts;
    for (const char* name : {"earthquake", "encyclopedia", "gold_exchange", "gold_news", "oil_price", "ndrc", "railway_ticket", "railway_search"})
        hosts.insert(QString::fromLatin1(name), server.origin());
    // All eight other hosts point at a live server, so a request sent to the wrong service would
    // be counted.
    const CliResult r = runAsync(args, hosts);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.errText().contains(QStringLiteral("该服务未配置服务器地址")), qPrintable(r.errText()));
    // No request at all may reach the server, not even one to the wrong host.
    QCOMPARE(server.requestCount(), 0);
}

void TestDailyCli::weatherAndQqOnServer()
{
    FixtureHttpServer server;
    // The code comes as the string "200", and the run must still succeed; 多云 is expected to give
    // icon cloud.
    server.on("GET", "/api/v1/misc/weather", FixtureHttpServer::Reply::json(R"({"code":"200","city":"上海","weather":"多云","temperature":20})"));
    // Served as text with code 0; the avatar URL must come through unchanged.
    server.on("GET", "/api/v1/social/qq/userinfo", FixtureHttpServer::Reply::text(R"({"code":0,"nickname":"n","avatar":"https://q.test/a"})"));
    const QMap<QString, QString> hosts{{"utility_api", server.origin()}};
    const CliResult w = runAsync({"weather", "上海"}, hosts);
    QCOMPARE(w.code, 0);
    QCOMPARE(QString::fromStdString(lines(w).first()["icon"].get<std::string>()), QStringLiteral("cloud"));
    // The city reaches the server percent-encoded and decodes back to 上海.
    QCOMPARE(QUrlQuery(server.requests().first().query).queryItemValue("city", QUrl::FullyDecoded), QStringLiteral("上海"));

    // Cleared so requests().first() below is the QQ request.
    server.clearLog();
    // A number holding & and # must travel as one query value: exactly one item, with the value
    // intact, and nothing cut off as a fragment.
    const CliResult q = runAsync({"qq", "1&x=2#3"}, hosts);
    QCOMPARE(q.code, 0);
    QCOMPARE(QString::fromStdString(lines(q).first()["avatar"].get<std::string>()), QStringLiteral("https://q.test/a"));
    QCOMPARE(server.requestCount(), 1);
    const QUrlQuery sent(server.requests().first().query);
    QCOMPARE(sent.queryItems().size(), 1);
    QCOMPARE(sent.queryItemValue("qq", QUrl::FullyDecoded), QStringLiteral("1&x=2#3"));
}

void TestDailyCli::goldOnServer()
{
    FixtureHttpServer server;
    // The exchange page is GBK, declared only in its meta tag.
    QByteArray gbkPage("<meta charset=\"gbk\"><table><tr><td>\xBB\xC6\xBD\xF0</td><td>1.5</td><td>2</td><td>1</td><td>1.2</td></tr></table>");
    FixtureHttpServer::Reply exchange;
    exchange.headers = {{"Content-Type", "text/html"}};
    exchange.body = gbkPage;
    server.on("GET", "/sjzx/yshqbg", exchange);
    server.on("GET", "/home/lm70/", FixtureHttpServer::Reply::text(daily::columnPage(server.origin().toUtf8())));
    // jg108 is served too, so its absence from the request log shows it was never asked for.
    for (int n : {101, 105, 106, 107, 108}) server.on("GET", QStringLiteral("/home/jg%1.html").arg(n), FixtureHttpServer::Reply::text(daily::kArticle10));
    // jg106 fails with 404; the run still exits 0 and only that article is missing.
    server.on("GET", "/home/jg106.html", FixtureHttpServer::Reply::text("gone", 404));
    const CliResult r = runAsync({"gold"}, {{"gold_exchange", server.origin()}, {"gold_news", server.origin()}});
    QCOMPARE(r.code, 0);
    const auto out = lines(r);
    // The exchange quote plus three articles: jg101, jg105 and jg107.
    QCOMPARE(out.size(), 1 + 3);  // four articles fetched, one failed and skipped
    QCOMPARE(QString::fromStdString(out[0]["name"].get<std::string>()), QStringLiteral("黄金"));
    QCOMPARE(QString::fromStdString(out[1]["kind"].get<std::string>()), QStringLiteral("recycle"));
    QStringList paths;
    for (const auto& req : server.requests()) paths << req.path;
    // The first two requests are the exchange page and the column page. After them come exactly
    // four article requests: jg101 once despite two links, with jg106 failing, and jg108 never
    // tried in its place.
    QCOMPARE(paths.mid(2), QStringList({"/home/jg101.html", "/home/jg105.html", "/home/jg106.html", "/home/jg107.html"}));
}

void TestDailyCli::oilOnServer()
{
    FixtureHttpServer server;
    server.on("GET", "/oilprice.html", FixtureHttpServer::Reply::text(daily::kRetailPage));
    server.on("GET", "/xwdt/xwfb/", FixtureHttpServer::Reply::text(daily::kListingPage));
    server.on("GET", "/xwdt/xwfb/202405/t20240430_2.html", FixtureHttpServer::Reply::text(daily::kAnnouncementPage));
    const QMap<QString, QString> hosts{{"oil_price", server.origin()}, {"ndrc", server.origin()}};
    const CliResult r = runAsync({"oil"}, hosts);
    QCOMPARE(r.code, 0);
    auto out = lines(r);
    // The announcement line comes first and prices follow.
    QCOMPARE(out.size(), 3);
    QCOMPARE(keys(out[0]), QStringLiteral("kind,title,date,summary,url"));
    // The listing's relative ./202405/t20240430_2.html resolves against /xwdt/xwfb/ into this
    // server's URL.
    QCOMPARE(QString::fromStdString(out[0]["url"].get<std::string>()), server.url("/xwdt/xwfb/202405/t20240430_2.html"));

    // A failing commission site still gives the prices.
    FixtureHttpServer bare;
    bare.on("GET", "/oilprice.html", FixtureHttpServer::Reply::text(daily::kRetailPage));
    const CliResult b = runAsync({"oil"}, {{"oil_price", bare.origin()}, {"ndrc", bare.origin()}});
    QCOMPARE(b.code, 0);
    // One line fewer than above: the announcement is gone, and the price line is still first.
    QCOMPARE(lines(b).size(), 2);
    QCOMPARE(QString::fromStdString(lines(b)[0]["kind"].get<std::string>()), QStringLiteral("price"));
}

void TestDailyCli::trainOnServer()
{
    FixtureHttpServer server;
    server.on("GET", "/otn/resources/js/framework/station_name.js", FixtureHttpServer::Reply::text("var s='@bjn|北京南|VNP|x@shh|上海虹桥|AOH|y"));
    // 33 empty fields; only the train code, the two station codes and field 30 carry text.
    QStringList parts(33);
    parts[3] = "G1", parts[6] = "VNP", parts[7] = "AOH", parts[30] = "有";
    server.on("GET", "/otn/leftTicket/queryG",
              FixtureHttpServer::Reply::text(QByteArray(R"({"data":{"result":[")") + parts.join('|').toUtf8() +
                                             R"("],"map":{"VNP":"北京南","AOH":"上海虹桥"}}})"));
    // Three days ahead stays inside the range of dates the misuse rows check, which rejects
    // yesterday and 31 days ahead.
    const QString date = QDate::currentDate().addDays(3).toString("yyyy-MM-dd");
    // The start is a station name and the end a code: the cookie below shows 北京南 resolved to VNP,
    // while AOH is passed on as both name and code.
    const CliResult r = runAsync({"train", "between", "北京南", "AOH", "--date", date},
                                 {{"railway_ticket", server.origin()}, {"railway_search", server.origin()}});
    QCOMPARE(r.code, 0);
    // The output name comes from the reply's map, not from the argument AOH.
    QCOMPARE(QString::fromStdString(lines(r).first()["toStation"].get<std::string>()), QStringLiteral("上海虹桥"));
    // The last request is the ticket query, made after the station list.
    const FixtureHttpServer::Request q = server.requests().last();
    QCOMPARE(QUrlQuery(q.query).queryItemValue("leftTicketDTO.train_date"), date);
    QCOMPARE(QString::fromUtf8(q.header("cookie")),
             QStringLiteral("_jc_save_fromStation=北京南,VNP; _jc_save_toStation=AOH,AOH; _jc_save_fromDate=") + date +
                 QStringLiteral("; _jc_save_wfdc_flag=dc"));
    // Referer, language and user agent are all expected on the ticket query.
    QCOMPARE(q.header("referer"), (server.origin() + "/otn/leftTicket/init").toUtf8());
    QCOMPARE(q.header("accept-language"), QByteArray("zh-CN,zh;q=0.9"));
    QVERIFY(q.header("user-agent").contains("iPhone"));

    // By number: the stops of the first match.
    server.on("GET", "/search/v1/train/search", FixtureHttpServer::Reply::json(R"({"data":[{"station_train_code":"G1","train_no":"24G1"}]})"));
    server.on("GET", "/otn/queryTrainInfo/query",
              FixtureHttpServer::Reply::json(R"({"data":{"data":[{"station_name":"北京南","station_no":"01"}]}})"));
    const CliResult n = runAsync({"train", "number", "g1"}, {{"railway_ticket", server.origin()}, {"railway_search", server.origin()}});
    QCOMPARE(n.code, 0);
    // Only the first stop is served, and its station_no 01 becomes the toStation text.
    QCOMPARE(QString::fromStdString(lines(n).first()["toStation"].get<std::string>()), QStringLiteral("第 01 站"));
    const QUrlQuery stops(server.requests().last().query);
    // The stops query carries the train_no 24G1 taken from the search reply, along with a
    // rand_code.
    QCOMPARE(stops.queryItemValue("leftTicketDTO.train_no"), QStringLiteral("24G1"));
    QVERIFY(stops.hasQueryItem("rand_code"));
    // The request before the stops query is the search, with g1 upper-cased to G1.
    QCOMPARE(QUrlQuery(server.requests().at(server.requestCount() - 2).query).queryItemValue("keyword"), QStringLiteral("G1"));
}

void TestDailyCli::listsOnServer()
{
    FixtureHttpServer server;
    server.on("GET", "/fdsnws/event/1/query?format=geojson&limit=30&orderby=time", FixtureHttpServer::Reply::json(daily::kQuakeFeed));
    server.on("GET", "/cms/home/eventsOnHistory/05.json", FixtureHttpServer::Reply::text(daily::kHistoryFeed));
    const QMap<QString, QString> hosts{{"earthquake", server.origin()}, {"encyclopedia", server.origin()}};
    const CliResult q = runAsync({"quake"}, hosts);
    QCOMPARE(q.code, 0);
    // Four feed items give three lines.
    QCOMPARE(lines(q).size(), 3);
    const CliResult h = runAsync({"history", "--date", "05-01"}, hosts);
    QCOMPARE(h.code, 0);
    // Five items under 0501 give four lines.
    QCOMPARE(lines(h).size(), 4);
}

void TestDailyCli::failuresOnServer()
{
    FixtureHttpServer server;
    server.on("GET", "/fdsnws/event/1/query", FixtureHttpServer::Reply::text("down", 503));
    server.on("GET", "/sjzx/yshqbg", FixtureHttpServer::Reply::text(daily::kSgePage));
    // The exchange page is served but the column page is not, and gold still exits 1 with nothing
    // on stdout.
    server.on("GET", "/home/lm70/", FixtureHttpServer::Reply::text("nf", 404));
    // An HTML body where the station list is expected gives the format error rather than a load
    // error.
    server.on("GET", "/otn/resources/js/framework/station_name.js", FixtureHttpServer::Reply::text("<html>busy</html>"));
    const QMap<QString, QString> hosts{{"earthquake", server.origin()}, {"gold_exchange", server.origin()}, {"gold_news", server.origin()},
                                       {"railway_ticket", server.origin()}, {"encyclopedia", QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort())}};
    const CliResult q = runAsync({"quake"}, hosts);
    QCOMPARE(q.code, 1);
    QVERIFY2(q.errText().contains(QStringLiteral("加载失败: ")), qPrintable(q.errText()));
    const CliResult g = runAsync({"gold"}, hosts);
    QCOMPARE(g.code, 1);
    QVERIFY2(g.errText().contains(QStringLiteral("加载失败: ")), qPrintable(g.errText()));
    QVERIFY(g.out.isEmpty());
    const CliResult h = runAsync({"history"}, hosts);
    QCOMPARE(h.code, 1);
    QVERIFY2(h.errText().contains(QStringLiteral("加载失败: ")), qPrintable(h.errText()));
    const CliResult t = runAsync({"train", "between", "北京", "上海"}, hosts);
    QCOMPARE(t.code, 1);
    QVERIFY2(t.errText().contains(QStringLiteral("数据格式错误")), qPrintable(t.errText()));
}

void TestDailyCli::misuse_data()
{
    // Every row must exit 2, the code for misuse, unlike the 1 of failed lookups above.
    QTest::addColumn<QStringList>("args");
    // A city of only spaces counts as no city.
    QTest::newRow("weather blank") << QStringList{"weather", "   "};
    QTest::newRow("weather no city") << QStringList{"weather"};
    // Yesterday and 31 days ahead are both outside the accepted range of dates.
    QTest::newRow("train past date") << QStringList{"train", "number", "G1", "--date", QDate::currentDate().addDays(-1).toString("yyyy-MM-dd")};
    QTest::newRow("train far date") << QStringList{"train", "number", "G1", "--date", QDate::currentDate().addDays(31).toString("yyyy-MM-dd")};
    QTest::newRow("train no mode") << QStringList{"train"};
    // Month 13 is rejected as a date.
    QTest::newRow("history bad date") << QStringList{"history", "--date", "13-01"};
    // A file that does not exist is misuse too, exit 2 rather than 1.
    QTest::newRow("missing file") << QStringList{"quake", "--from-file", "/nonexistent/feed.json"};
}

void TestDailyCli::misuse()
{
    QFETCH(QStringList, args);
    QCOMPARE(runCli(args).code, 2);
}

// Runs without a GUI application; the command line runs as child processes.
QTEST_GUILESS_MAIN(TestDailyCli)
#include "test_life_cli.moc"
