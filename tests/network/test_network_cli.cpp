// The lookup subcommands: ip, dns, wx, domain and search, over files and
// against the fixture server.
#include "CliRunner.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "logic/network/domain_price.h"
#include "logic/network/smart_search.h"
#include "logic/network/wx_domain_check.h"
#include "service/ServiceHosts.h"
#include <QDir>
#include <QTemporaryFile>
#include <QtTest>

using Reply = FixtureHttpServer::Reply;

// TestEnvironment keeps the settings of this run apart from the user's.
class NetCliTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    // The rows feed the ip command a saved reply. Output always lists the nine fields in the same
    // order, whatever order the input uses, with missing or null values shown as "-". A service
    // error exits with 1 and the message on stderr, and text that is not JSON still exits with 0,
    // all dashes.
    void ipCommandFromFile_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("rows in order") << QByteArray("{\"timezone\":\"Asia/Shanghai\",\"ip\":\"1.2.3.4\",\"city\":\"北京\",\"postal\":null}") << 0
            << "{\"ip\":\"1.2.3.4\",\"hostname\":\"-\",\"city\":\"北京\",\"region\":\"-\",\"country\":\"-\",\"loc\":\"-\",\"org\":\"-\",\"postal\":\"-\",\"timezone\":\"Asia/Shanghai\"}"
               "\n" << "";
        QTest::newRow("service error") << QByteArray("{\"error\":{\"message\":\"Wrong ip\"}}") << 1 << "" << "tovik: Wrong ip\n";
        QTest::newRow("text reply") << QByteArray("not json") << 0
            << "{\"ip\":\"-\",\"hostname\":\"-\",\"city\":\"-\",\"region\":\"-\",\"country\":\"-\",\"loc\":\"-\",\"org\":\"-\",\"postal\":\"-\",\"timezone\":\"-\"}"
               "\n" << "";
    }
    void ipCommandFromFile()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // A file name of "-" makes the command read the input passed to runCli.
        const CliResult r = runCli({"ip", "--from-file", "-"}, input);
        QCOMPARE(r.code, code);
        QCOMPARE(r.outText(), out);
        QCOMPARE(r.errText(), err);
    }

    // The saved reply holds one MX answer and one element that is not an object. Output keys come
    // out in alphabetical order and the TTL as text. The junk element becomes dashes with a null
    // ttl.
    void dnsCommandFromFile()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("{\"Answer\":[{\"name\":\"a.test.\",\"TTL\":60,\"data\":\"10 mx.a.test.\"},\"junk\"]}");
        file.close();
        CliResult r = runCli({"dns", "a.test", "--type", "MX", "--from-file", file.fileName()});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outText(), QString("{\"data\":\"10 mx.a.test.\",\"name\":\"a.test.\",\"ttl\":\"60\"}\n"
                                      "{\"data\":\"-\",\"name\":\"-\",\"ttl\":null}\n"));
        // Status 3 exits with 1 and a not-found message that names the requested type.
        r = runCli({"dns", "a.test", "--type", "TXT", "--from-file", "-"}, "{\"Status\":3}");
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText(), QString("tovik: 未找到 TXT 记录\n"));
        // A domain of only spaces is refused with 1 before the reply is read.
        r = runCli({"dns", " ", "--from-file", "-"}, "{}");
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText(), QString("tovik: 请输入域名\n"));
        // An unaccepted type and an unreadable file both exit with 2, while the lookup failures
        // above exit with 1.
        QCOMPARE(runCli({"dns", "a.test", "--type", "SOA"}).code, 2);
        QCOMPARE(runCli({"ip", "--from-file", QDir::tempPath() + "/no-such-file-here"}).code, 2);
    }

    void ipCommandAgainstServer()
    {
        FixtureHttpServer server;
        // Without an address argument the request goes to /json. The fallback answers every other
        // path with a different address, so the first check proves which path was used.
        server.on("GET", "/json", Reply::json("{\"ip\":\"203.0.113.7\",\"org\":\"AS64500 Example\"}"));
        server.setFallback(Reply::json("{\"ip\":\"198.51.100.1\"}"));
        setCliServiceHosts({{"ipinfo", server.origin()}});

        CliResult r = runCliServing({"ip"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.outText().startsWith("{\"ip\":\"203.0.113.7\",\"hostname\":\"-\""), qPrintable(r.outText()));
        QVERIFY(r.outText().contains("\"org\":\"AS64500 Example\""));

        // A nasty address stays one path segment: nothing climbs, nothing turns into a query.
        server.clearLog();
        // The surrounding spaces are trimmed, and each slash, question mark, equals sign and hash
        // is percent-encoded. The whole argument therefore becomes the one segment before /json,
        // and the query stays empty.
        r = runCliServing({"ip", " 1.1.1.1/../x?q=1#f "});
        QCOMPARE(r.code, 0);
        QCOMPARE(server.requestCount(), 1);
        const auto request = server.requests().first();
        QCOMPARE(QString::fromLatin1(request.target), QString("/1.1.1.1%2F..%2Fx%3Fq%3D1%23f/json"));
        QVERIFY(request.query.isEmpty());

        server.clearLog();
        // ".." is refused before any request is made: exit 1, the failure text, zero requests.
        r = runCliServing({"ip", ".."});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText(), QString("tovik: 查询失败\n"));
        QCOMPARE(server.requestCount(), 0);
    }

    // A 5xx is tried twice (one retry) before the panel's failure text.
    void ipCommandServerError()
    {
        // Every path answers 503, so both the first request and the retry fail.
        FixtureHttpServer server;
        server.setFallback(Reply::text("busy", 503));
        setCliServiceHosts({{"ipinfo", server.origin()}});
        const CliResult r = runCliServing({"ip", "8.8.8.8"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText(), QString("tovik: 查询失败\n"));
        // Two requests: the first one plus one retry.
        QCOMPARE(server.requestCount(), 2);
    }

    void dnsCommandAgainstServer()
    {
        FixtureHttpServer server;
        // The reply is served as text with a script content type and is still read as JSON; the
        // name in the output keeps the reply's trailing dot.
        Reply js = Reply::text("{\"Status\":0,\"Answer\":[{\"name\":\"例子.测试.\",\"type\":1,\"TTL\":30,\"data\":\"192.0.2.1\"}]}");
        js.headers = {{"Content-Type", "application/x-javascript; charset=UTF-8"}};
        server.on("GET", "/resolve", js);
        setCliServiceHosts({{"dns_resolver", server.origin()}});
        const CliResult r = runCliServing({"dns", "例子.测试", "--type", "AAAA"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outText(), QString("{\"data\":\"192.0.2.1\",\"name\":\"例子.测试.\",\"ttl\":\"30\"}\n"));
        QCOMPARE(server.requestCount(), 1);
        // Decoding the query in full gives back the non-ASCII name exactly as typed, and the
        // requested type is passed through as given.
        const QUrlQuery query(server.requests().first().query);
        QCOMPARE(query.queryItemValue("name", QUrl::FullyDecoded), QString("例子.测试"));
        QCOMPARE(query.queryItemValue("type"), QString("AAAA"));
    }

    void dnsCommandRefused()
    {
        // A refused connection ends in the same failure text as a 5xx reply.
        setCliServiceHosts({{"dns_resolver", QString("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort())}});
        const CliResult r = runCliServing({"dns", "example.com"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText(), QString("tovik: 查询失败\n"));
    }
    // `tovik wx`, `tovik domain` and `tovik search` without a server: saved
    // replies read as the screens read the services', and the screens' input
    // messages.
    void lookupCommandsFromFile_data()
    {
        // The err column holds "*" when any non-empty error text is acceptable.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QStringList wx{"wx", "example.com", "--from-file", "-"};
        // The wx verdict comes from the reply. A status of "blocked" gives blocked, a code of 0
        // gives normal with status "0", and a body that is not JSON gives unknown; each case exits
        // with 0.
        QTest::newRow("wx blocked") << wx << QByteArray("{\"status\":\"blocked\",\"msg\":\"已拦截\"}") << 0
                                    << "{\"verdict\":\"blocked\",\"title\":\"域名已被拦截\",\"status\":\"blocked\",\"message\":\"已拦截\"}" "\n" << "";
        QTest::newRow("wx code 0") << wx << QByteArray("{\"code\":0}") << 0
                                   << "{\"verdict\":\"normal\",\"title\":\"域名正常\",\"status\":\"0\",\"message\":\"检测完成\"}" "\n" << "";
        QTest::newRow("wx not JSON") << wx << QByteArray("<html>") << 0
                                     << "{\"verdict\":\"unknown\",\"title\":\"状态未知\",\"status\":\"unknown\",\"message\":\"检测完成\"}" "\n" << "";
        QTest::newRow("wx blank") << QStringList{"wx", " ", "--from-file", "-"} << QByteArray("{}") << 1 << "" << "tovik: 请输入域名\n";
        const QStringList domain{"domain", "COM", "--from-file", "-"};
        // Prices written as text are read as numbers, for example 55.0 from a text price and 45.5
        // from "45.5". Rows are ordered cheapest first, so 45.5 comes before 55.0 and the row with
        // no price comes last. The name comes from either "platform" or "name".
        QTest::newRow("domain prices") << domain
                                       << QByteArray("{\"success\":true,\"data\":[{\"platform\":\"甲\",\"new\":\"¥55/年\",\"renew\":69,\"url\":\"https://a.example/\"},{\"name\":\"乙\",\"register\":\"45.5\"},{\"name\":\"丙\"}]}")
                                       << 0
                                       << "{\"name\":\"乙\",\"source\":\"vvhan\",\"register\":45.5,\"renew\":null,\"transfer\":null,\"url\":null}" "\n"
                                          "{\"name\":\"甲\",\"source\":\"vvhan\",\"register\":55.0,\"renew\":69.0,\"transfer\":null,\"url\":\"https://a.example/\"}" "\n"
                                          "{\"name\":\"丙\",\"source\":\"vvhan\",\"register\":null,\"renew\":null,\"transfer\":null,\"url\":null}" "\n"
                                       << "";
        // A reply with success false counts as no list at all. The expected message is taken from
        // merge with two empty lists, so it follows whatever domain_price reports.
        QTest::newRow("domain refused by the service") << domain << QByteArray("{\"success\":false,\"data\":[{\"name\":\"甲\",\"new\":1}]}") << 1
                                                       << "" << "tovik: " + domain_price::merge(".com", {}, {}).error + "\n";
        QTest::newRow("domain blank") << QStringList{"domain", " ", "--from-file", "-"} << QByteArray("{}") << 1 << ""
                                      << "tovik: " + domain_price::inputErrorText() + "\n";
        QTest::newRow("domain unreadable file") << QStringList{"domain", "com", "--from-file", QDir::tempPath() + "/no-such-reply"}
                                                << QByteArray() << 2 << "" << "*";
        // The expected address comes from searchAddress with the first engine and the words joined
        // by one space, so "a" and "b&c" become "a b&c".
        QTest::newRow("search default engine") << QStringList{"search", "a", "b&c"} << QByteArray() << 0
                                               << smart_search::searchAddress(ServiceHosts::origin("baidu_search"), smart_search::engines().first(), "a b&c").value() + "\n"
                                               << "";
        QTest::newRow("search blank") << QStringList{"search", " "} << QByteArray() << 1 << "" << "tovik: 请输入搜索关键词\n";
        // An unknown engine is a usage error and exits with 2.
        QTest::newRow("search unknown engine") << QStringList{"search", "x", "--engine", "Altavista"} << QByteArray() << 2 << "" << "*";
    }
    void lookupCommandsFromFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const CliResult r = runCli(args, input);
        // Emptiness is compared first, so a "*" row still demands some error text while skipping
        // the exact comparison.
        QCOMPARE(r.errText().isEmpty(), err.isEmpty());
        if (err != "*") QCOMPARE(r.errText(), err);
        QCOMPARE(r.outText(), out);
        QCOMPARE(r.code, code);
    }

    // The search address is built on the configured origin of the engine
    // picked by name, case ignored.
    void searchCommandEngine()
    {
        setCliServiceHosts({{"github", "http://127.0.0.1:9"}});
        const CliResult r = runCli({"search", "--engine", "github", "qt", "widgets"});
        QCOMPARE(r.code, 0);
        // The words are joined with one space, encoded as %20, and the address is built on the
        // github origin set above.
        QCOMPARE(r.outText(), QString("http://127.0.0.1:9/search?q=qt%20widgets\n"));
        // Clearing the hosts keeps this origin from reaching later tests.
        setCliServiceHosts({});
    }

    // The check asks the utility API with the domain; a service without a
    // usable answer leaves the site's reachability, reported as unknown.
    void wxCommandAgainstServer()
    {
        FixtureHttpServer server;
        server.on("GET", "/api/wx/check", Reply::json("{\"code\":1,\"message\":\"red\"}"));
        setCliServiceHosts({{"utility_api", server.origin()}});
        // The domain is trimmed before it goes into the url query. A code of 1 with a message
        // gives blocked, with status "1".
        CliResult r = runCliServing({"wx", " example.com "});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outText(), QString("{\"verdict\":\"blocked\",\"title\":\"域名已被拦截\",\"status\":\"1\",\"message\":\"red\"}" "\n"));
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(QUrlQuery(server.requests().first().query).queryItemValue("url"), QString("example.com"));

        // 404 twice (one retry), then the reachability test of a closed local port.
        server.on("GET", "/api/wx/check", Reply::json("{}", 404));
        server.clearLog();
        const QString site = QString("127.0.0.1:%1").arg(FixtureHttpServer::closedPort());
        // After the retry fails, the closed local port cannot be reached either. The verdict stays
        // unknown with status "blocked" and the reachability message.
        r = runCliServing({"wx", site});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outText(), QString("{\"verdict\":\"unknown\",\"title\":\"状态未知\",\"status\":\"blocked\",\"message\":\"域名可能被拦截或无法访问\"}" "\n"));
        // Two requests: the first plus one retry, both answered with 404.
        QCOMPARE(server.requestCount(), 2);
    }

    void wxCommandUnconfigured()
    {
        // With no utility API host the command exits with 1 and the module's unconfigured text,
        // without any request.
        setCliServiceHosts({});
        const CliResult r = runCli({"wx", "example.com"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText(), "tovik: " + wx_domain_check::unconfiguredText() + "\n");
    }

    // Both price services are asked at once with the suffix's name and the
    // screen's headers; their lists are merged, cheapest first. The second
    // service is skipped without the utility API's address.
    void domainCommandAgainstServer()
    {
        FixtureHttpServer vvhan, uapis;
        vvhan.on("GET", "/api/domainPrice", Reply::json("{\"success\":true,\"data\":[{\"platform\":\"甲\",\"new\":55}]}"));
        uapis.on("GET", "/api/domain", Reply::json("{\"data\":[{\"name\":\"乙\",\"new\":\"¥45\"}]}"));
        setCliServiceHosts({{"domain_price", vvhan.origin()}, {"utility_api", uapis.origin()}});
        // ".NET" is sent as "net": lower case, dot dropped. The second service's text price "¥45"
        // reads as 45.0 and sorts before 55.0, and each row names its source.
        CliResult r = runCliServing({"domain", ".NET"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outText(), QString("{\"name\":\"乙\",\"source\":\"uapis\",\"register\":45.0,\"renew\":null,\"transfer\":null,\"url\":null}" "\n"
                                      "{\"name\":\"甲\",\"source\":\"vvhan\",\"register\":55.0,\"renew\":null,\"transfer\":null,\"url\":null}" "\n"));
        QCOMPARE(vvhan.requestCount(), 1);
        QCOMPARE(uapis.requestCount(), 1);
        const auto request = vvhan.requests().first();
        QCOMPARE(QUrlQuery(request.query).queryItemValue("domain"), QString("net"));
        // The price request carries the same user agent as the screen, domain_price::kUserAgent.
        QCOMPARE(request.header("user-agent"), QByteArray(domain_price::kUserAgent));
        QCOMPARE(QUrlQuery(uapis.requests().first().query).queryItemValue("domain"), QString("net"));

        setCliServiceHosts({{"domain_price", vvhan.origin()}});  // without the second source
        vvhan.clearLog();
        uapis.clearLog();
        // With only domain_price configured, the output has the single row from that one service.
        r = runCliServing({"domain", "net"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outText().count('\n'), 1);
        QCOMPARE(vvhan.requestCount(), 1);
        QCOMPARE(uapis.requestCount(), 0);

        // A source that fails is left out; none left says so.
        vvhan.on("GET", "/api/domainPrice", Reply::json("{}", 500));
        r = runCliServing({"domain", "net"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.errText(), "tovik: " + domain_price::merge(".net", {}, {}).error + "\n");
        // Clearing the hosts keeps these origins from reaching later tests.
        setCliServiceHosts({});
    }
};

// QTEST_MAIN runs every private slot; the moc include is needed for the Q_OBJECT class defined
// here.
QTEST_MAIN(NetCliTest)
#include "test_network_cli.moc"
