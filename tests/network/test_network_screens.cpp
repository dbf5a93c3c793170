// The network lookup screens driven offscreen against the fixture server:
// IP lookup and details, DNS, WeChat check, domain prices, search launcher.
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "platform/UrlLauncher.h"
#include "service/ApiManager.h"
#include "service/EventBus.h"
#include "service/HttpService.h"
#include "tools/network/lookup_common.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/ValueRow.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

using Reply = FixtureHttpServer::Reply;

// Each test opens a real screen through ScreenHarness and points service hosts at a local
// FixtureHttpServer through settings. It then checks the screen's widgets by object name. The
// fields record what the app asked to wait for and to open.
class NetToolsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // This is the process-wide ApiManager, which init resets and reinitialises before every test.
    ApiManager& api = ApiManager::instance();
    // Each entry is the delay, in milliseconds, that ApiManager asked the waiter for; it is filled
    // by init's waiter.
    QList<int> waits;
    // Every URL handed to UrlLauncher lands here instead of being opened.
    QList<QUrl> opened;

    // isVisibleTo is checked relative to the screen, so the answer does not depend on the screen
    // being shown on a display.
    static bool shown(const ScreenHarness& h, const QString& name)
    {
        QWidget* w = h.screen()->findChild<QWidget*>(name);
        return w && w->isVisibleTo(h.screen());
    }
    // A row that is not (yet) there is a state the tests look for, not a fault.
    static QString value(const ScreenHarness& h, const QString& key)
    {
        // Rows are named "value_<key>". An empty value reads as "-", and an absent row reads as
        // "<missing>", so a comparison fails instead of dereferencing null.
        auto* r = h.screen()->findChild<ValueRow*>("value_" + key);
        return r ? (r->value().isEmpty() ? QStringLiteral("-") : r->value()) : QStringLiteral("<missing>");
    }
    // The message of the status area under the form: a failure, or the notice
    // of a missing server address; "" while it shows neither.
    static QString errorText(const ScreenHarness& h)
    {
        // An absent status view reads as "<missing>".
        auto* status = h.find<StateView>("queryState");
        if (!status) return QStringLiteral("<missing>");
        // Only the Error and Empty states carry a message. A hidden status view, or a Loading one,
        // reads as "".
        const bool message = status->state() == StateView::State::Error || status->state() == StateView::State::Empty;
        return message && status->isVisibleTo(h.screen()) ? status->stateText() : QString();
    }
    // This reads the same queryState view's Loading state.
    static bool loading(const ScreenHarness& h) { return h.find<StateView>("queryState")->state() == StateView::State::Loading; }
    // Only visible labels count, so rows of an earlier query that were hidden drop out of the
    // list.
    static QStringList labelTexts(const ScreenHarness& h, const QString& name)
    {
        QStringList out;
        for (QLabel* l : h.screen()->findChildren<QLabel*>(name))
            if (l->isVisibleTo(h.screen())) out << l->text();
        return out;
    }
    // The host is written as the raw setting service_host_<host>. It is read at query time, since
    // ipInfoFailures repoints it after the screen has opened.
    void point(const QString& host, const QString& origin) { env.writeRaw("service_host_" + host, origin); }

private slots:
    void initTestCase()
    {
        // Animations are turned off, and both timeout pairs are kept at 1500 ms, so a hanging
        // server fails within the 15 s waits below. The launcher handler records each URL and
        // reports success without opening anything.
        SettingsController::instance().setAnimationsEnabled(false);
        HttpService::instance().initialize();
        HttpService::instance().setTimeouts({1500, 1500}, {1500, 1500});
        UrlLauncher::setHandler([this](const QUrl& u) {
            opened << u;
            return true;
        });
    }
    void init()
    {
        // Resetting settings drops every host pointed by the previous test. A screen that needs a
        // service must therefore point it again.
        env.resetSettings();
        api.resetForTest();
        api.initialize();
        waits.clear();
        opened.clear();
        // The waiter records each requested delay and runs the continuation on the next event-loop
        // turn. Retries therefore happen at once. Because the timer uses ctx as its context, the
        // continuation is dropped if ctx is destroyed first.
        api.setWaiter([this](int ms, QObject* ctx, std::function<void()> then) {
            waits << ms;
            QTimer::singleShot(0, ctx, then);
        });
    }

    // The lookup screen asks for its own address ("/json") as soon as it opens.
    void ipLookupQueriesOwnAddressOnOpening()
    {
        FixtureHttpServer server;
        server.on("GET", "/json", Reply::json("{\"ip\":\"203.0.113.9\",\"city\":\"杭州\",\"org\":\"AS4134 Example\",\"timezone\":\"Asia/Shanghai\"}"));
        point("ipinfo", server.origin());
        ScreenHarness h("ip_lookup");
        QTRY_COMPARE(value(h, "ip"), QString("203.0.113.9"));
        QCOMPARE(value(h, "city"), QString("杭州"));
        QCOMPARE(value(h, "region"), QString("-"));
        QCOMPARE(value(h, "org"), QString("AS4134 Example"));
        QVERIFY(!loading(h));
        QVERIFY(h.find<QPushButton>("queryButton")->isEnabled());
        // Opening the screen makes exactly one request.
        QCOMPARE(server.requestCount(), 1);

        // A typed address with blanks and a path character stays one segment.
        h.paste("ipInput", "  8.8.8.8/x ");
        h.click("queryButton");
        QVERIFY(!shown(h, "resultCard"));  // the previous rows go at once
        QVERIFY(!h.find<QPushButton>("queryButton")->isEnabled());
        // The fixture has no route for it, so the 404 is retried at once: look at
        // the first request after the opening one, however many followed.
        QTRY_VERIFY(server.requestCount() >= 2);
        // The raw request target shows the slash sent as %2F, inside the single address segment.
        QCOMPARE(QString::fromLatin1(server.requests().at(1).target), QString("/8.8.8.8%2Fx/json"));
    }

    // The attempts column shows which failures are retried. Refused connections and host lookups
    // never reach the server. A time-out, 404, 500 and malformed JSON reach it twice, while 204,
    // 304 and a service error reach it once.
    void ipInfoFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("attempts");  // requests that reach the server
        QTest::newRow("refused") << "refused" << "查询失败" << 0;
        QTest::newRow("host lookup") << "dns" << "查询失败" << 0;
        QTest::newRow("time-out") << "hang" << "查询失败" << 2;
        QTest::newRow("404") << "404" << "查询失败" << 2;
        QTest::newRow("500, retried once") << "500" << "查询失败" << 2;
        QTest::newRow("204 is no answer") << "204" << "查询失败" << 1;
        QTest::newRow("304 is no answer") << "304" << "查询失败" << 1;
        QTest::newRow("service error") << "error" << "Wrong ip" << 1;
        QTest::newRow("malformed JSON") << "malformed" << "查询失败" << 2;
    }
    // Every failure shows its message and leaves none of the earlier rows.
    void ipInfoFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QFETCH(int, attempts);
        // A first successful query fills the rows, so the failure that follows can be seen
        // removing them.
        FixtureHttpServer good;
        good.on("GET", "/json", Reply::json("{\"ip\":\"1.1.1.1\"}"));
        point("ipinfo", good.origin());
        ScreenHarness h("ip_info");
        // Unlike the lookup screen, the details screen makes no request until queried.
        QCOMPARE(good.requestCount(), 0);  // nothing on opening
        h.click("queryButton");
        QTRY_COMPARE(value(h, "ip"), QString("1.1.1.1"));

        FixtureHttpServer bad;
        // Only bad's fallback differs between rows. The refused and dns rows point elsewhere,
        // leaving bad with zero requests.
        if (kind == "hang") bad.setFallback(Reply::hanging());
        else if (kind == "error") bad.setFallback(Reply::json("{\"error\":{\"title\":\"Wrong ip\",\"message\":\"Wrong ip\"}}"));
        else if (kind == "malformed") bad.setFallback(Reply::json("{\"ip\":\"1.1"));
        else if (kind == "204" || kind == "304" || kind == "404" || kind == "500") bad.setFallback(Reply::text("", kind.toInt()));
        // closedPort gives a port with no listener. The .invalid top-level domain is reserved and
        // never resolves.
        if (kind == "refused") point("ipinfo", QString("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
        else if (kind == "dns") point("ipinfo", "http://lookup.invalid");
        else point("ipinfo", bad.origin());
        h.paste("ipInput", "9.9.9.9");
        h.click("queryButton");
        // The 15 s wait covers the hanging case, two attempts that each time out.
        QTRY_VERIFY_WITH_TIMEOUT(!errorText(h).isEmpty(), 15000);
        QCOMPARE(errorText(h), error);
        QVERIFY(!shown(h, "resultCard"));
        QVERIFY(h.find<QPushButton>("queryButton")->isEnabled());
        QCOMPARE(bad.requestCount(), attempts);
    }

    // A JSON array reply is no error: the result card shows with all nine rows as "-". Return in
    // the input starts the query like the button.
    void ipReplyNotAnObjectGivesDashes()
    {
        FixtureHttpServer server;
        server.setFallback(Reply::json("[1,2,3]"));
        point("ipinfo", server.origin());
        ScreenHarness h("ip_info");
        h.paste("ipInput", "example.com");
        h.key("ipInput", Qt::Key_Return);
        QTRY_VERIFY(shown(h, "resultCard"));
        for (const char* key : {"ip", "hostname", "city", "region", "country", "loc", "org", "postal", "timezone"})
            QCOMPARE(value(h, key), QString("-"));
        QVERIFY(errorText(h).isEmpty());
    }

    // Enter queries again while a query runs; only the newest query's rows show.
    void staleReplyDropped()
    {
        FixtureHttpServer server;
        Reply slow = Reply::json("{\"ip\":\"10.0.0.1\"}");
        // Delaying the headers by 600 ms makes the second query's reply arrive before the first
        // one.
        slow.delayBeforeHeadersMs = 600;
        server.on("GET", "/10.0.0.1/json", slow);
        server.on("GET", "/10.0.0.2/json", Reply::json("{\"ip\":\"10.0.0.2\"}"));
        point("ipinfo", server.origin());
        int successes = 0;
        // Each api:call:success event is counted. This proves the slow reply was delivered and not
        // cancelled. off() unsubscribes before the local counter goes out of scope.
        auto off = EventBus::instance().on("api:call:success", [&](const QVariantMap&) { ++successes; });
        ScreenHarness h("ip_info");
        h.paste("ipInput", "10.0.0.1");
        h.key("ipInput", Qt::Key_Return);
        h.paste("ipInput", "10.0.0.2");
        h.key("ipInput", Qt::Key_Return);
        QTRY_COMPARE(value(h, "ip"), QString("10.0.0.2"));
        QTRY_COMPARE(successes, 2);  // the slow reply has arrived too ...
        QCOMPARE(value(h, "ip"), QString("10.0.0.2"));  // ... and was dropped
        off();
    }

    void dnsRecords()
    {
        FixtureHttpServer server;
        // The body is served as text with a JavaScript content type. The records still show, so
        // the screen does not rely on the declared type.
        Reply js = Reply::text("{\"Status\":0,\"Answer\":[{\"name\":\"example.com.\",\"type\":1,\"TTL\":120,\"data\":\"192.0.2.7\"},"
                               "{\"name\":\"example.com.\",\"type\":1,\"data\":\"192.0.2.8\"}]}");
        js.headers = {{"Content-Type", "application/x-javascript; charset=UTF-8"}};
        // Routes include the query string, so each record type needs its own route.
        server.on("GET", "/resolve?name=example.com&type=A", js);
        server.on("GET", "/resolve?name=example.com&type=MX", Reply::json("{\"Status\":0}"));
        point("dns_resolver", server.origin());
        ScreenHarness h("dns_query");
        // Return on an empty input shows the prompt and sends nothing.
        h.key("domainInput", Qt::Key_Return);
        QCOMPARE(errorText(h), QString("请输入域名"));
        QCOMPARE(server.requestCount(), 0);

        h.paste("domainInput", " example.com ");
        h.click("queryButton");
        // The meta line adds " · TTL: n" only when the record has a TTL.
        QTRY_COMPARE(labelTexts(h, "recordData"), (QStringList{"192.0.2.7", "192.0.2.8"}));
        QCOMPARE(labelTexts(h, "recordMeta"), (QStringList{"example.com. · TTL: 120", "example.com."}));
        QVERIFY(errorText(h).isEmpty());

        auto* types = h.find<SegmentedChoice>("recordType");
        types->setCurrentIndex(2);  // MX: choosing only selects
        QCOMPARE(server.requestCount(), 1);
        h.click("queryButton");
        // An empty answer shows the not-found message with the chosen type and clears the earlier
        // records.
        QTRY_COMPARE(errorText(h), QString("未找到 MX 记录"));
        QTRY_VERIFY(labelTexts(h, "recordData").isEmpty());
        QCOMPARE(server.requestCount(), 2);
    }

    // init has reset the hosts and utility_api is not pointed, so the check stops at the
    // missing-address notice. The server sees nothing, and no call is counted under "ip-query".
    void wxCheckUnconfiguredSendsNothing()
    {
        FixtureHttpServer server;
        server.setFallback(Reply::json("{\"code\":0}"));
        ScreenHarness h("wx_domain_check");
        h.paste("domainInput", "example.com");
        h.click("checkButton");
        QVERIFY(errorText(h).contains("未配置服务器地址"));
        QVERIFY(!shown(h, "resultCard"));
        QCOMPARE(server.requestCount(), 0);
        QCOMPARE(api.getCallStats("ip-query")->totalCalls, 0);
    }

    void wxCheckVerdicts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("blocked") << 200 << QByteArray("{\"status\":\"blocked\",\"msg\":\"该域名已被封禁\"}") << "域名已被拦截" << "该域名已被封禁";
        QTest::newRow("normal") << 200 << QByteArray("{\"code\":0,\"message\":\"正常\"}") << "域名正常" << "正常";
        // The service fails: a reachability test of https://<domain> (here a
        // plain-HTTP port, so the TLS handshake fails) is no verdict.
        QTest::newRow("service 500, unreachable") << 500 << QByteArray("{}") << "状态未知" << "域名可能被拦截或无法访问";
    }
    void wxCheckVerdicts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, message);
        FixtureHttpServer server;
        // The service route answers with the row's status. A 500 makes the screen fall back to the
        // reachability test.
        server.on("GET", "/api/wx/check", Reply::json(body, status));
        point("utility_api", server.origin());
        ScreenHarness h("wx_domain_check");
        // The domain is the fixture server's own host and port, so the https reachability test
        // meets a plain-HTTP listener and fails.
        const QString domain = QString("127.0.0.1:%1").arg(server.port());
        h.paste("domainInput", domain);
        h.key("domainInput", Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shown(h, "resultCard"), 15000);
        QCOMPARE(h.find<QLabel>("resultTitle")->text(), title);
        QCOMPARE(h.find<QLabel>("resultMessage")->text(), message);
        // The domain is sent, fully decoded, as the url query parameter of the first request.
        QCOMPARE(QUrlQuery(server.requests().first().query).queryItemValue("url", QUrl::FullyDecoded), domain);
        // The fallback verdict is shown with the neutral tone.
        if (status != 200) QCOMPARE(h.find<TintedCard>("resultCard")->tone(), Tone::neutral);
    }

    void domainPricesMerged()
    {
        FixtureHttpServer server;
        // The vvhan-shaped body is served as text. 甲 carries a javascript: address, and 乙 has no
        // price.
        server.on("GET", "/api/domainPrice", Reply::text("{\"success\":true,\"data\":[ {\"platform\":\"甲\",\"new\":\"¥55/年\",\"renew\":69,\"transfer\":60,\"url\":\"javascript:alert`1`\"}, {\"platform\":\"乙\",\"new\":null,\"renew\":\"暂无\"}]}"));
        // The uapis body uses "list". Its 甲 at 1 is dropped in favour of vvhan's 甲, and 丙's
        // "¥1,299.00" cleans to 1299.
        server.on("GET", "/api/domain", Reply::json("{\"list\":[{\"name\":\"甲\",\"new\":1},{\"name\":\"丙\",\"new\":\"¥1,299.00\",\"url\":\"https://bing.example/\"}]}"));
        point("domain_price", server.origin());
        point("utility_api", server.origin());
        ScreenHarness h("domain_price");
        // "COM" is normalised, so both sources are asked for domain=com.
        h.paste("suffixInput", "COM");
        h.click("queryButton");
        // The order is 甲 at ¥55, then 丙 at ¥1299, then the unpriced 乙 last.
        QTRY_COMPARE(labelTexts(h, "registrarName"), (QStringList{"甲", "丙", "乙"}));
        QCOMPARE(h.find<QLabel>("sourcesLine")->text(), QString("当前数据源: vvhan / uapis"));
        QCOMPARE(labelTexts(h, "price_注册"), (QStringList{"¥55", "¥1299", "-"}));
        QCOMPARE(labelTexts(h, "price_续费"), (QStringList{"¥69", "-", "-"}));
        // Only one entry carries the cheapest badge.
        QCOMPARE(h.screen()->findChildren<QWidget*>("cheapestBadge").size(), 1);
        // Only 丙's https address gets the hint; 甲's javascript: address gets none.
        QCOMPARE(labelTexts(h, "openHint").size(), 1);  // only the https link
        QCOMPARE(server.requestCount(), 2);
        for (const auto& r : server.requests()) {
            QCOMPARE(QUrlQuery(r.query).queryItemValue("domain"), QString("com"));
            // Both sources receive the same Accept header and a browser-like User-Agent.
            QCOMPARE(r.header("accept"), QByteArray("application/json,*/*"));
            QVERIFY(r.header("user-agent").startsWith("Mozilla/5.0 (Windows NT 10.0; Win64; x64)"));
        }
        // A tap opens only an http(s) link.
        auto cards = h.screen()->findChildren<QWidget*>("registrarCard");
        // Card 0 is 甲, whose javascript: address is not opened. Card 1 is 丙, which opens its https
        // link.
        QTest::mouseClick(cards.at(0), Qt::LeftButton);
        QVERIFY(opened.isEmpty());
        QTest::mouseClick(cards.at(1), Qt::LeftButton);
        QCOMPARE(opened, (QList<QUrl>{QUrl("https://bing.example/")}));
    }

    // Only domain_price is pointed, so the uapis source on utility_api is skipped. vvhan's success
    // false leaves no prices, and the error names .xyz.
    void domainPricesWithoutUtilityApi()
    {
        FixtureHttpServer server;
        server.on("GET", "/api/domainPrice", Reply::json("{\"success\":false}"));
        point("domain_price", server.origin());
        ScreenHarness h("domain_price");
        // The chip fills the suffix field and starts the query.
        h.click("chip.xyz");
        QCOMPARE(h.find<QLineEdit>("suffixInput")->text(), QString(".xyz"));
        QTRY_VERIFY(!errorText(h).isEmpty());
        QCOMPARE(errorText(h), QString("当前没有可用的 .xyz 实时报价。该工具不再补充硬编码价格，请稍后重试。"));
        QCOMPARE(h.find<QLabel>("sourcesLine")->text(), QString("仅展示实时可抓取报价，不补充硬编码价格。"));
        QCOMPARE(server.requestCount(), 1);  // the unconfigured source was skipped
        QCOMPARE(server.requests().first().path, QString("/api/domainPrice"));
    }

    void smartSearchOpensEncodedAddress()
    {
        // Only the two engines used are pointed at local origins.
        point("baidu_search", "http://baidu.test");
        point("mdn", "http://mdn.test");
        ScreenHarness h("smart_search");
        // Blank keywords open nothing, whether from Return or from engine3.
        h.key("keywordsInput", Qt::Key_Return);
        h.click("engine3");
        QVERIFY(opened.isEmpty());  // blank keywords open nothing
        h.paste("keywordsInput", "  c++ 模板 ");
        h.key("keywordsInput", Qt::Key_Return);
        h.click("engine7");
        // Return opened engine 0's address and engine7 opened MDN's, both with the keywords
        // trimmed and encoded as a component.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).toString(QUrl::FullyEncoded), QString("http://baidu.test/s?wd=c%2B%2B%20%E6%A8%A1%E6%9D%BF"));
        QCOMPARE(opened.at(1).toString(QUrl::FullyEncoded), QString("http://mdn.test/zh-CN/search?q=c%2B%2B%20%E6%A8%A1%E6%9D%BF"));
        // Each of the eight engine buttons stays at most 160 px wide.
        for (int i = 0; i < 8; ++i) QVERIFY(h.find<QWidget>(QString("engine%1").arg(i))->width() <= 160);
    }
};

QTEST_MAIN(NetToolsTest)
#include "test_network_screens.moc"
