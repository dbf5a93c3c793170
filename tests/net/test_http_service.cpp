/*
 * Drives HttpService and ServiceHosts against fixture servers. It covers query encoding, JSON
 * decoding rules, and the mapping of network and server failures to an error kind and message. It
 * also covers cancellation, answers dropped when the receiver dies, very large replies, the
 * apiGetSafe, apiPost, fetchJson and checkUrl helpers, proxy configuration from settings, proxy
 * diagnostics, and service-address validation. initTestCase sets every time-out to 1.5 s so
 * stalled cases fail quickly, and init resets settings and reapplies the proxy so changes from one
 * test do not carry into the next. Tests needing longer time-outs raise them around one call and
 * restore 1.5 s afterwards.
 */
#include "AsyncWait.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "service/HttpService.h"
#include "service/ServiceHosts.h"
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QtTest>
#include <nlohmann/json.hpp>

using Reply = FixtureHttpServer::Reply;
using Probe = HttpService::ConnectivityProbe;
using ProbeResult = HttpService::ConnectivityProbeResult;

class HttpServiceTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    HttpService& http = HttpService::instance();
    SettingsController& settings = SettingsController::instance();

    // Blocks on apiGet with a stack context object; aborts the run if the callback never comes.
    HttpOutcome get(const QString& url, const QVariantMap& params = {})
    {
        QObject ctx;
        auto r = awaitCallback<HttpOutcome>([&](auto done) { http.apiGet(url, params, &ctx, done); });
        if (!r) qFatal("apiGet did not complete");
        return *r;
    }

private slots:
    // Runs once for the class, so the service is initialised a single time for every test below.
    void initTestCase()
    {
        http.initialize();
        http.setTimeouts({1500, 1500}, {1500, 1500});
    }
    void init() { env.resetSettings(); http.applyProxySettings(); }

    // Parameter names and values reach the server exactly: nothing a server
    // reads as a space, a percent or a separator is left unencoded.
    void queryValuesEncodedInFull_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plus") << QStringLiteral("a+b");
        QTest::newRow("percent escape") << QStringLiteral("100%25");
        QTest::newRow("separators") << QStringLiteral("a b&c=d#e?f");
        QTest::newRow("chinese") << QStringLiteral("北京 天气");
        QTest::newRow("unreserved") << QStringLiteral("A-z_0.9~");
    }
    void queryValuesEncodedInFull()
    {
        QFETCH(QString, value);
        FixtureHttpServer server;
        server.on("GET", "/q", FixtureHttpServer::Reply::json("{}"));
        // The parameter name contains a plus and the URL already has a query, so both the existing
        // parameter and the added one must survive encoding.
        const HttpOutcome out = get(server.url("/q?fixed=1"), {{QStringLiteral("k+y"), value}});
        QVERIFY(out.response);
        // Read the request line the way servers read a query: split on & and
        // =, then percent-decode each part.
        const QByteArray target = server.requests().first().target;
        QMap<QString, QString> items;
        // Each pair is split at its first '=' and both sides are decoded. Exactly two items must
        // come back, so an unencoded &, = or # in the value would show up as an extra, broken or
        // missing item.
        for (const QByteArray& pair : target.mid(target.indexOf('?') + 1).split('&')) {
            const int eq = pair.indexOf('=');
            items.insert(QUrl::fromPercentEncoding(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1)));
        }
        QCOMPARE(items.value(QStringLiteral("fixed")), QStringLiteral("1"));
        QCOMPARE(items.value(QStringLiteral("k+y")), value);
        QCOMPARE(items.size(), 2);
    }

    void successDecodesJsonOnlyWhenDeclared()
    {
        FixtureHttpServer server;
        // The dump below keeps b before a, so the decoded object preserves members in the order
        // received rather than sorting them.
        server.on("GET", "/json", Reply::json(R"({"b":1,"a":[true,null]})"));
        // JSON-looking text labelled text/plain is not decoded here, unlike the data source, which
        // sniffs the body.
        server.on("GET", "/text", Reply::text(R"({"b":1})"));
        server.on("GET", "/echo", [](const FixtureHttpServer::Request& r) { return Reply::text(r.query.toUtf8()); });

        const HttpOutcome json = get(server.url("/json"));
        QVERIFY(json.ok());
        QCOMPARE(*json.response->statusCode, 200);
        QVERIFY(json.response->isJson());
        QCOMPARE(QString::fromStdString(json.response->json->dump()), QString(R"({"b":1,"a":[true,null]})"));
        QCOMPARE(json.response->url, QUrl(server.url("/json")));

        const HttpOutcome text = get(server.url("/text"));
        QVERIFY(text.ok());
        QVERIFY(!text.response->isJson());
        QCOMPARE(text.response->text(), QString(R"({"b":1})"));

        // The 302 is followed automatically, and response->url reports the address the body
        // finally came from.
        Reply moved;
        moved.status = 302;
        moved.headers = {{"Location", "/json"}};
        server.on("GET", "/old", moved);
        const HttpOutcome redirected = get(server.url("/old"));
        QVERIFY(redirected.ok());
        QCOMPARE(redirected.response->url, QUrl(server.url("/json")));  // the final address
        QVERIFY(redirected.response->isJson());

        const HttpOutcome echo = get(server.url("/echo?fixed=1"), {{"city", "北京"}});
        // The new parameter is appended after fixed=1 with &, its value percent-encoded as UTF-8.
        QCOMPARE(echo.response->text(), QString("fixed=1&city=%E5%8C%97%E4%BA%AC"));
    }

    // Each row names a fixture route, a whole address, or one of the keywords closed and
    // stalled-connect that errorMapping replaces, together with the expected kind and message. An
    // empty message means only the common failure prefix is checked.
    void errorMapping_data()
    {
        QTest::addColumn<QString>("target");  // path on the fixture, or a whole address
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString dns = "DNS 解析失败，请检查网络或代理设置";
        const QString refused = "无法连接到服务器，请检查网络";
        QTest::newRow("404") << "/status/404" << "server" << "服务器返回错误 (HTTP 404)";
        QTest::newRow("503") << "/status/503" << "server" << "服务器返回错误 (HTTP 503)";
        // Names under .invalid never resolve, which produces a DNS failure without depending on
        // the network.
        QTest::newRow("unresolvable host") << "http://x.invalid/" << "dns" << dns;
        QTest::newRow("closed port") << "closed" << "connection" << refused;
        QTest::newRow("stalled connect") << "stalled-connect" << "timeout" << "连接超时，请检查网络";
        QTest::newRow("stalled receive") << "/hang" << "timeout" << "接收超时，服务器响应过慢";
        // The first chunk arrives, then the 2 s gap exceeds the 1.5 s receive time-out, so a stall
        // mid-body also counts as a receive time-out.
        QTest::newRow("stalled between chunks") << "/slow-chunks" << "timeout" << "接收超时，服务器响应过慢";
        // A body cut short is reported with the same kind and message as a refused connection.
        QTest::newRow("truncated body") << "/cut" << "connection" << refused;
        QTest::newRow("declared JSON, not JSON") << "/bad-json" << "unknown" << "网络请求失败: 响应不是有效的 JSON";
        // The service refuses very deep or very wide documents as invalid JSON, and a small
        // document 129 levels deep is refused even though it is decoded inline rather than on the
        // worker.
        QTest::newRow("20 000 nested arrays") << "/deep-json" << "unknown" << "网络请求失败: 响应不是有效的 JSON";
        QTest::newRow("200 000 members") << "/wide-json" << "unknown" << "网络请求失败: 响应不是有效的 JSON";
        QTest::newRow("129 nested arrays, a reply decoded inline") << "/deep-small" << "unknown"
                                                                   << "网络请求失败: 响应不是有效的 JSON";
        // A redirect to a non-HTTP scheme ends with kind unknown; its message is checked only for
        // the common prefix.
        QTest::newRow("redirect to another scheme") << "/to-ftp" << "unknown" << "";
    }
    void errorMapping()
    {
        QFETCH(QString, target);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        FixtureHttpServer server;
        server.on("GET", "/status/404", Reply::text("nope", 404));
        server.on("GET", "/status/503", Reply::text("busy", 503));
        server.on("GET", "/hang", Reply::hanging());
        Reply slow = Reply::text("");
        slow.chunks = {"a", "b"};
        slow.chunked = true;
        // 2000 ms between chunks is longer than the 1.5 s receive time-out.
        slow.delayBetweenChunksMs = 2000;
        server.on("GET", "/slow-chunks", slow);
        Reply cut = Reply::text(QByteArray(5000, 'x'));
        cut.closeAfterBodyBytes = 100;
        server.on("GET", "/cut", cut);
        server.on("GET", "/bad-json", Reply::json("{\"a\": tru"));
        server.on("GET", "/deep-json", Reply::json(QByteArray(20000, '[') + QByteArray(20000, ']')));
        QByteArray wide = "{";
        for (int i = 0; i < 200000; ++i) wide += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
        server.on("GET", "/wide-json", Reply::json(wide + "}"));
        server.on("GET", "/deep-small", Reply::json(QByteArray(129, '[') + QByteArray(129, ']')));
        Reply redirect;
        redirect.status = 302;
        redirect.headers = {{"Location", "ftp://127.0.0.1/file"}};
        server.on("GET", "/to-ftp", redirect);
        // Used over https below: the connection opens but the handshake never completes, so the
        // connect time-out fires rather than the receive one.
        FixtureHttpServer silent;  // accepts but never speaks: a TLS handshake never ends
        silent.setSilent(true);

        // Targets starting with http are used as they are; the two keywords then replace the
        // fixture address with a refused port or the silent server.
        QString url = target.startsWith("http") ? target : server.url(target);
        if (target == "closed") url = QString("http://127.0.0.1:%1/").arg(FixtureHttpServer::closedPort());
        if (target == "stalled-connect") url = QString("https://127.0.0.1:%1/").arg(silent.port());

        QElapsedTimer clock;
        clock.start();
        const HttpOutcome outcome = get(url);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error->kind, kind);
        if (!message.isEmpty())
            QCOMPARE(outcome.error->message, message);
        else
            QVERIFY(outcome.error->message.startsWith("网络请求失败: "));
        // The time-outs are 1.5 s; far beyond that means one did not fire (a
        // generous bound: this runs on busy shared machines).
        QVERIFY2(clock.elapsed() < 9000, "a time-out took far longer than configured");
    }

    // Uses the static send with a client of its own so the test can find and abort the reply; an
    // abort must map to kind cancel.
    void cancelMapsToCancel()
    {
        FixtureHttpServer server;
        server.on("GET", "/hang", Reply::hanging());
        QNetworkAccessManager client;
        QObject ctx;
        auto r = awaitCallback<HttpOutcome>([&](auto done) {
            HttpService::send(&client, QNetworkRequest(QUrl(server.url("/hang"))), {}, &ctx, done);
            // The timer is parented to the client and, after 50 ms, aborts every reply the client
            // owns while the hanging route is still silent.
            QTimer::singleShot(50, &client, [&client] {
                for (QNetworkReply* reply : client.findChildren<QNetworkReply*>()) reply->abort();
            });
        });
        QVERIFY(r && !r->ok());
        QCOMPARE(r->error->kind, QString("cancel"));
        QCOMPARE(r->error->message, QString("请求已取消"));
    }

    // ctx is deleted after the request has reached the server but before the reply, which is
    // delayed 100 ms. Waiting 300 ms then shows that the callback never runs once its context is
    // gone.
    void destroyedContextDropsTheAnswer()
    {
        FixtureHttpServer server;
        Reply late = Reply::text("late");
        late.delayBeforeHeadersMs = 100;
        server.on("GET", "/late", late);
        bool called = false;
        auto* ctx = new QObject;
        http.apiGet(server.url("/late"), {}, ctx, [&](const HttpOutcome&) { called = true; });
        QTRY_COMPARE(server.requestCount(), 1);
        delete ctx;
        QTest::qWait(300);
        QVERIFY(!called);
    }

    void largeJsonDecodedOffThread()
    {
        FixtureHttpServer server;
        QByteArray big = "[";
        // 60 000 quoted numbers make the body larger than 256 KiB, which the next check confirms,
        // so decoding takes the off-thread path.
        for (int i = 0; i < 60000; ++i) big += (i ? ",\"" : "\"") + QByteArray::number(i) + "\"";
        big += "]";
        QVERIFY(big.size() > 256 * 1024);
        server.on("GET", "/big", Reply::json(big));
        // Time-outs go up to 3 s for this single call only, so decoding a large body does not race
        // the 1.5 s limit.
        http.setTimeouts({3000, 3000}, {3000, 3000});
        const HttpOutcome outcome = get(server.url("/big"));
        http.setTimeouts({1500, 1500}, {1500, 1500});
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.response->json->size(), size_t(60000));
        // The last element being 59999 shows that element order survives decoding off the thread.
        QCOMPARE(outcome.response->json->back().get<std::string>(), std::string("59999"));
    }

    // A 256 KiB response header field: the HTTP client leaves that field out,
    // and the answer itself arrives with its status and body, in time.
    void enormousHeaderStillDeliversTheAnswer()
    {
        FixtureHttpServer server;
        Reply r = Reply::text("ok");
        // A single header value of 256 KiB; status 200 and body ok must still arrive rather than
        // the whole reply failing.
        r.headers.append({"X-Huge", QByteArray(256 * 1024, 'h')});
        server.on("GET", "/huge", r);
        http.setTimeouts({3000, 3000}, {3000, 3000});
        QObject ctx;
        auto outcome = awaitCallback<HttpOutcome>([&](auto done) { http.apiGet(server.url("/huge"), {}, &ctx, done); });
        http.setTimeouts({1500, 1500}, {1500, 1500});
        QVERIFY(outcome.has_value());
        QVERIFY2(outcome->ok(), outcome->ok() ? "" : qPrintable(outcome->error->message));
        QCOMPARE(outcome->response->statusCode.value_or(0), 200);
        QCOMPARE(outcome->response->text(), QString("ok"));
    }

    void apiGetSafeAndApiPost()
    {
        FixtureHttpServer server;
        server.on("GET", "/missing", Reply::text("", 404));
        server.on("POST", "/form", Reply::json("{\"ok\":true}", 404));
        server.on("POST", "/broken", Reply::text("", 500));
        QObject ctx;

        // apiGetSafe turns a 404 into an empty optional, but the callback itself still comes,
        // hence the two separate checks.
        auto safe = awaitCallback<std::optional<HttpResponse>>(
            [&](auto done) { http.apiGetSafe(server.url("/missing"), {}, &ctx, done); });
        QVERIFY(safe.has_value());
        QVERIFY(!safe->has_value());

        auto posted = awaitCallback<std::optional<HttpResponse>>(
            [&](auto done) { http.apiPost(server.url("/form"), &ctx, done); });
        QVERIFY(posted && posted->has_value());
        QCOMPARE(*(*posted)->statusCode, 404);  // below 500: delivered as it is
        QCOMPARE(server.requests().last().method, QByteArray("POST"));
        // apiPost sends no body.
        QVERIFY(server.requests().last().body.isEmpty());

        auto broken = awaitCallback<std::optional<HttpResponse>>(
            [&](auto done) { http.apiPost(server.url("/broken"), &ctx, done); });
        // A 500 reply to apiPost gives an empty optional, unlike the 404 above.
        QVERIFY(broken && !broken->has_value());
    }

    // An object comes back only for a 200 reply whose body is a JSON object, whatever the content
    // type. 404 and 500 give neither an object nor an error. A text body that is not an object
    // gives an error, while a declared JSON array gives neither.
    void fetchJson_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasObject");
        QTest::addColumn<bool>("hasError");
        QTest::newRow("json object") << 200 << QByteArray("application/json") << QByteArray("{\"a\":1}") << true << false;
        QTest::newRow("object as text") << 200 << QByteArray("text/plain") << QByteArray("{\"a\":1}") << true << false;
        QTest::newRow("404") << 404 << QByteArray("application/json") << QByteArray("{}") << false << false;
        QTest::newRow("500") << 500 << QByteArray("text/plain") << QByteArray("") << false << false;
        QTest::newRow("not JSON text") << 200 << QByteArray("text/plain") << QByteArray("<html>") << false << true;
        QTest::newRow("array as text") << 200 << QByteArray("text/plain") << QByteArray("[1]") << false << true;
        QTest::newRow("declared JSON array") << 200 << QByteArray("application/json") << QByteArray("[1]") << false << false;
    }
    void fetchJson()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, hasObject);
        QFETCH(bool, hasError);
        FixtureHttpServer server;
        // Points the config host at the fixture so the relative path given to fetchJson resolves
        // there; the trailing slash is dropped by validation, as serviceHostOverrides shows.
        env.writeRaw("service_host_config", server.origin() + "/");
        Reply r;
        r.status = status;
        r.headers = {{"Content-Type", contentType}};
        r.body = body;
        server.on("GET", "/tool-status.json", r);
        QObject ctx;
        auto result = awaitCallback<HttpService::FetchJsonResult>(
            [&](auto done) { http.fetchJson("/tool-status.json", &ctx, done); });
        QVERIFY(result.has_value());
        QCOMPARE(result->object != nullptr, hasObject);
        QCOMPARE(!result->error.isEmpty(), hasError);
        if (hasObject) QCOMPARE(result->object->at("a").get<int>(), 1);
        // Every fetchJson request asks for JSON through the Accept header, whatever the row.
        QCOMPARE(server.requests().value(0).header("accept"), QByteArray("application/json"));
    }

    // headBehaviour selects how the fixture treats HEAD, and methodsSent is the exact method
    // sequence the server logged. A 405 ends the check without a GET even with fallback on. A hang
    // or 503 falls back to GET only when fallback is allowed. post is sent as HEAD.
    void checkUrl_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QByteArray>("headBehaviour");  // "405", "hang", "503", "ok"
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QByteArrayList>("methodsSent");
        QTest::newRow("HEAD 405, no fallback attempt") << "HEAD" << true << QByteArray("405") << false << QByteArrayList{"HEAD"};
        QTest::newRow("HEAD hangs, GET 200") << "HEAD" << true << QByteArray("hang") << true << QByteArrayList{"HEAD", "GET"};
        QTest::newRow("HEAD 503, GET 200") << "HEAD" << true << QByteArray("503") << true << QByteArrayList{"HEAD", "GET"};
        QTest::newRow("HEAD hangs, no fallback") << "HEAD" << false << QByteArray("hang") << false << QByteArrayList{"HEAD"};
        QTest::newRow("post is sent as HEAD") << "post" << true << QByteArray("ok") << true << QByteArrayList{"HEAD"};
        QTest::newRow("get") << "get" << true << QByteArray("ok") << true << QByteArrayList{"GET"};
    }
    void checkUrl()
    {
        QFETCH(QString, method);
        QFETCH(bool, fallback);
        QFETCH(QByteArray, headBehaviour);
        QFETCH(bool, expected);
        QFETCH(QByteArrayList, methodsSent);
        FixtureHttpServer server;
        server.on("GET", "/", Reply::text("home"));
        // 405 refuses every HEAD; hang and 503 add an explicit HEAD route in place of the answer
        // derived from GET.
        if (headBehaviour == "405") server.setHeadNotAllowed(true);
        if (headBehaviour == "hang") server.on("HEAD", "/", Reply::hanging());
        if (headBehaviour == "503") server.on("HEAD", "/", Reply::text("", 503));
        QObject ctx;
        HttpService::CheckOptions options;
        options.method = method;
        // 800 ms per attempt keeps the hanging HEAD rows short while still leaving time for the
        // GET fallback.
        options.timeoutMs = 800;
        options.fallbackToGet = fallback;
        auto ok = awaitCallback<bool>([&](auto done) { http.checkUrl(server.url("/"), &ctx, done, options); });
        QVERIFY(ok.has_value());
        QCOMPARE(*ok, expected);
        QByteArrayList sent;
        for (const auto& r : server.requests()) sent << r.method;
        QCOMPARE(sent, methodsSent);
    }

    // The GET of a fallback only needs the status: the page is not read. Here
    // the body never ends, so reading it would run into the receive time-out.
    void checkUrlFallbackReadsOnlyTheStatus()
    {
        FixtureHttpServer server;
        server.on("HEAD", "/", Reply::text("", 503));
        Reply endless = Reply::text("");
        endless.chunks = {"<html>", "</html>"};
        endless.chunked = true;
        // The second chunk would come a minute later, so the body never finishes within any
        // time-out used here.
        endless.delayBetweenChunksMs = 60000;
        server.on("GET", "/", endless);
        QObject ctx;
        HttpService::CheckOptions options;
        options.timeoutMs = 1000;
        auto ok = awaitCallback<bool>([&](auto done) { http.checkUrl(server.url("/"), &ctx, done, options); });
        QVERIFY(ok.has_value());
        QVERIFY(*ok);
        // The 503 HEAD and the GET, whose status alone decided the result before the body
        // finished.
        QCOMPARE(server.requestCount(), 2);

        // Reading the same page in full does run into the time-out.
        const HttpOutcome full = get(server.url("/"));
        QVERIFY(!full.ok());
        QCOMPARE(full.error->kind, QString("timeout"));
    }

    void checkUrlUnreachable()
    {
        QObject ctx;
        HttpService::CheckOptions options;
        options.timeoutMs = 800;
        auto ok = awaitCallback<bool>([&](auto done) {
            // A refused connection makes checkUrl answer false rather than never calling back.
            http.checkUrl(QString("http://127.0.0.1:%1/").arg(FixtureHttpServer::closedPort()), &ctx, done, options);
        });
        QVERIFY(ok.has_value());
        QVERIFY(!*ok);
    }

    // expected names the proxy both service clients end up with. It is custom for a usable host
    // and port, and unchanged when the host is empty, so the earlier proxy stays. It is direct for
    // port 0 or 70000, and the platform default in system mode or when proxying is disabled.
    void proxyRules_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("expected");  // "custom", "default", "direct" or "unchanged"
        QTest::newRow("custom") << true << "custom" << "127.0.0.1" << 7890 << "custom";
        QTest::newRow("custom, empty host") << true << "custom" << "" << 7890 << "unchanged";
        QTest::newRow("custom, port 0") << true << "custom" << "127.0.0.1" << 0 << "direct";
        QTest::newRow("custom, port 70000") << true << "custom" << "127.0.0.1" << 70000 << "direct";
        QTest::newRow("back to system") << true << "system" << "127.0.0.1" << 7890 << "default";
        QTest::newRow("disabled") << false << "custom" << "127.0.0.1" << 7890 << "default";
    }
    void proxyRules()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, mode);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, expected);
        // Start from a custom proxy in effect, as after the user configured one.
        settings.setProxyEnabled(true);
        settings.setProxyMode("custom");
        settings.setProxyHost("10.0.0.9");
        settings.setProxyPort(3128);
        // Applies a known custom proxy first so that unchanged can be told apart from a reset to
        // the default.
        http.applyProxySettings();
        QCOMPARE(http.apiClient()->proxy().hostName(), QString("10.0.0.9"));

        settings.setProxyEnabled(enabled);
        settings.setProxyMode(mode);
        settings.setProxyHost(host);
        settings.setProxyPort(port);
        http.applyProxySettings();
        for (QNetworkAccessManager* client : {http.apiClient(), http.configClient()}) {
            const QNetworkProxy p = client->proxy();
            if (expected == "custom") {
                QCOMPARE(p.type(), QNetworkProxy::HttpProxy);
                QCOMPARE(p.hostName(), host);
                QCOMPARE(int(p.port()), port);
            } else if (expected == "unchanged") {
                QCOMPARE(p.hostName(), QString("10.0.0.9"));
                QCOMPARE(int(p.port()), 3128);
            } else if (expected == "direct") {  // a custom proxy with an unusable port: no proxy at all
                QCOMPARE(p.type(), QNetworkProxy::NoProxy);
            } else {
                QCOMPARE(p.type(), QNetworkProxy::DefaultProxy);
            }
        }

        // A separately created client gets the same proxy type as the service clients, except that
        // an empty host, which leaves the service clients unchanged, gives the default here.
        QNetworkAccessManager own;
        HttpService::applyProxyTo(&own);
        QCOMPARE(own.proxy().type(), expected == "custom"   ? QNetworkProxy::HttpProxy
                                     : expected == "direct" ? QNetworkProxy::NoProxy
                                                            : QNetworkProxy::DefaultProxy);
    }

    void requestsGoThroughCustomProxy()
    {
        FixtureHttpServer proxy;
        // The route is the absolute URL including the parameter, so it matches only a request that
        // went through the proxy with city appended.
        proxy.on("GET", "http://weather.test/api?city=x", Reply::json("{\"via\":\"proxy\"}"));
        settings.setProxyEnabled(true);
        settings.setProxyMode("custom");
        settings.setProxyHost("127.0.0.1");
        settings.setProxyPort(proxy.port());
        http.applyProxySettings();
        const HttpOutcome outcome = get("http://weather.test/api", {{"city", "x"}});
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.response->json->at("via").get<std::string>(), std::string("proxy"));
        QVERIFY(proxy.requests().value(0).absoluteForm);

        // Back to system: the very next request goes direct again.
        settings.setProxyMode("system");
        http.applyProxySettings();
        // weather.test does not resolve without the proxy, so the failure and the unchanged count
        // show that the request went direct.
        QVERIFY(!get("http://weather.test/api").ok());
        QCOMPARE(proxy.requestCount(), 1);
    }

    void proxyDiagnosticsKeepProbeOrder()
    {
        FixtureHttpServer proxy;
        // One-second probe time-out, which the hanging probe below runs into.
        settings.setProxyTestTimeoutSeconds(1);
        QList<Probe> probes;
        for (int i = 0; i < 8; ++i) {
            const QString url = QString("http://site%1.test/").arg(i);
            probes.append({i < 4 ? "国内媒体" : "国际媒体", QString("site %1").arg(i), url});
            Reply r = Reply::text("<html>");
            // Later probes answer first; each takes a while, so probes run one
            // after another would need more than 5 s in all.
            r.delayBeforeHeadersMs = 500 + (8 - i) * 40;
            // Probe 5 answers 403 and probe 6 hangs; these are the only two expected to fail.
            if (i == 5) r.status = 403;
            if (i == 6) r = Reply::hanging();
            proxy.on("GET", url, r);
        }
        QObject ctx;
        qint64 elapsed = 0;
        auto results = awaitCallbackTimed<QList<ProbeResult>>(
            [&](auto done) { http.runProxyDiagnostics(QString("127.0.0.1"), proxy.port(), &ctx, done, probes); },
            elapsed);
        QVERIFY(results.has_value());
        QCOMPARE(results->size(), 8);
        for (int i = 0; i < 8; ++i) {
            const ProbeResult& r = results->at(i);
            QCOMPARE(r.probe.name, probes[i].name);
            QCOMPARE(r.success, i != 5 && i != 6);
            if (r.success) QVERIFY(!r.error.has_value());
        }
        QCOMPARE(results->at(5).error.value_or(""), QString("HTTP 403"));
        QCOMPARE(results->at(6).error.value_or(""), QString("接收超时，服务器响应过慢"));
        // The hanging probe fails only after its 1 s time-out, so its measured latency is at least
        // 900 ms.
        QVERIFY(results->at(6).latencyMs >= 900);
        // All at once: about 1 s (the time-out of the hanging probe); one after
        // another: over 5 s. The bound leaves room for a busy machine.
        QVERIFY2(elapsed < 4000, "probes ran one after another");

        const auto log = proxy.requests();
        QCOMPARE(log.size(), 8);
        for (const auto& r : log) {
            QVERIFY(r.absoluteForm);
            // Every probe goes through the proxy as an absolute-form GET with a fixed user agent,
            // a one-byte range and no-cache.
            QCOMPARE(r.header("user-agent"), QByteArray("Mozilla/5.0 TovikBox/2.0"));
            QCOMPARE(r.header("range"), QByteArray("bytes=0-0"));
            QCOMPARE(r.header("cache-control"), QByteArray("no-cache"));
        }
    }

    // Probe pages are plain text: a site that answers the one-byte range
    // request with a piece of JSON is reachable, not broken.
    void proxyDiagnosticsReadBodiesAsText()
    {
        FixtureHttpServer proxy;
        // A 206 partial reply labelled JSON whose one-byte body is not valid JSON on its own; it
        // must still count as success.
        Reply partial = Reply::json("{", 206);
        partial.headers.append(qMakePair(QByteArray("Content-Range"), QByteArray("bytes 0-0/120")));
        proxy.on("GET", "http://json.test/", partial);
        QObject ctx;
        auto results = awaitCallback<QList<ProbeResult>>([&](auto done) {
            http.runProxyDiagnostics(QString("127.0.0.1"), proxy.port(), &ctx, done,
                                     {{"国际媒体", "json", "http://json.test/"}});
        });
        QVERIFY(results && results->size() == 1);
        QVERIFY2(results->at(0).success, qPrintable(results->at(0).error.value_or("")));
        QVERIFY(!results->at(0).error.has_value());
    }

    void proxyDiagnosticsDefaultPort()
    {
        // Binds the fixture to 7890; runProxyDiagnostics is then given no port and must still
        // reach it, so 7890 is the port used when none is given.
        FixtureHttpServer proxy(nullptr, 7890);
        if (!proxy.isListening()) QSKIP("port 7890 is taken on this machine");
        proxy.on("GET", "http://only.test/", Reply::text("ok"));
        QObject ctx;
        auto results = awaitCallback<QList<ProbeResult>>([&](auto done) {
            http.runProxyDiagnostics(QString("127.0.0.1"), std::nullopt, &ctx, done,
                                     {{"国内媒体", "only", "http://only.test/"}});
        });
        QVERIFY(results && results->size() == 1);
        QVERIFY(results->at(0).success);
        QCOMPARE(proxy.requestCount(), 1);
    }

    void defaultProbesFollowServiceHosts()
    {
        // Overrides the host of the bbc probe; the fifth probe must use that address with a
        // trailing slash added and keep its group.
        env.writeRaw("service_host_probe_bbc", "http://127.0.0.1:9");
        const auto probes = HttpService::defaultProbes();
        QCOMPARE(probes.size(), 8);
        QStringList names;
        for (const auto& p : probes) names << p.name;
        QCOMPARE(names, (QStringList{"央视网", "人民网", "新浪新闻", "澎湃新闻", "BBC", "Reuters", "NYTimes", "Wikipedia"}));
        QCOMPARE(probes[4].url, QString("http://127.0.0.1:9/"));
        QCOMPARE(probes[4].group, QString("国际媒体"));
        // Probes without an override keep their https defaults.
        QVERIFY(probes[0].url.startsWith("https://"));
    }

    // Our own hosts at their placeholder defaults are unconfigured: every way
    // of requesting them fails at once with kind "config", and nothing leaves
    // the machine (a custom proxy would see any attempt).
    void unconfiguredHostFailsAtOnce()
    {
        FixtureHttpServer proxy;
        proxy.setFallback(Reply::text("proxied"));
        settings.setProxyEnabled(true);
        settings.setProxyMode("custom");
        settings.setProxyHost("127.0.0.1");
        settings.setProxyPort(proxy.port());
        http.applyProxySettings();
        // At their defaults config and utility_api count as unconfigured, while ipify counts as
        // configured.
        QVERIFY(!ServiceHosts::isConfigured("config"));
        QVERIFY(!ServiceHosts::isConfigured("utility_api"));
        QVERIFY(ServiceHosts::isConfigured("ipify"));

        // Fails with failure unconfigured before any network access, which the proxy's zero count
        // below confirms.
        const HttpOutcome weather = get(ServiceHosts::url("utility_api", "/api/v1/misc/weather"), {{"city", "x"}});
        QVERIFY(!weather.ok());
        QCOMPARE(weather.error->kind, QString("config"));
        QCOMPARE(weather.error->message, QString("该服务未配置服务器地址"));
        QCOMPARE(weather.error->failure, HttpFailure::unconfigured);

        QObject ctx;
        auto document = awaitCallback<HttpService::FetchJsonResult>(
            [&](auto done) { http.fetchJson("/tool-status.json", &ctx, done); });
        // fetchJson on an unconfigured host yields neither an object nor error text, and checkUrl
        // answers false.
        QVERIFY(document && !document->object && document->error.isEmpty());
        auto reachable = awaitCallback<bool>(
            [&](auto done) { http.checkUrl(ServiceHosts::url("config", "/lang"), &ctx, done); });
        QVERIFY(reachable && !*reachable);
        QCOMPARE(proxy.requestCount(), 0);

        // Once an address is set, the same request goes out.
        env.writeRaw("service_host_utility_api", "http://weather.test");
        QVERIFY(ServiceHosts::isConfigured("utility_api"));
        QVERIFY(get(ServiceHosts::url("utility_api", "/api/v1/misc/weather")).ok());
        QCOMPARE(proxy.requestCount(), 1);
    }

    // What a user may type as a service address.
    void originValidation_data()
    {
        // origin is the normalised form, trimmed, without a trailing slash and with the host
        // lower-cased, or empty when refused; message is the refusal text, empty when accepted.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("origin");  // empty: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("http with port") << " http://127.0.0.1:8080/ " << "http://127.0.0.1:8080" << "";
        QTest::newRow("https host") << "https://Config.Example.com" << "https://config.example.com" << "";
        QTest::newRow("ftp") << "ftp://x" << "" << "只支持 http 或 https 地址";
        QTest::newRow("no host") << "http://" << "" << "地址缺少有效的主机名";
        QTest::newRow("no scheme") << "127.0.0.1:8080" << "" << "地址需以 http:// 或 https:// 开头";
        QTest::newRow("with path") << "http://127.0.0.1:8080/api" << "" << "只填写协议、主机和端口，不要带路径";
        QTest::newRow("with query") << "http://h.test?x=1" << "" << "只填写协议、主机和端口，不要带路径";
        QTest::newRow("user info") << "http://u:p@h.test" << "" << "地址不能包含用户名或密码";
    }
    void originValidation()
    {
        QFETCH(QString, text);
        QFETCH(QString, origin);
        QFETCH(QString, message);
        QString normalised;
        QCOMPARE(ServiceHosts::validateOrigin(text, &normalised), message);
        QCOMPARE(normalised, origin);
        // setOverride applies the same validation, returns the same message and stores only the
        // normalised origin.
        QCOMPARE(ServiceHosts::setOverride("config", text), message);
        QCOMPARE(ServiceHosts::overrideOf("config"), origin);  // a refused text stores nothing
        QCOMPARE(ServiceHosts::isConfigured("config"), !origin.isEmpty());
        // An empty text clears the override without a message and leaves the host unconfigured
        // again.
        QCOMPARE(ServiceHosts::setOverride("config", QString()), QString());  // "恢复默认"
        QVERIFY(!ServiceHosts::isConfigured("config"));
    }

    void serviceHostOverrides_data()
    {
        // An override that fails validation is ignored and origin falls back to the built-in
        // default; a trimmed origin with a trailing slash is accepted.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QString() << "https://config.tovikbox.example";
        QTest::newRow("origin") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080";
        QTest::newRow("trailing slash") << " http://127.0.0.1:8080/ " << "http://127.0.0.1:8080";
        QTest::newRow("with path") << "http://127.0.0.1:8080/x" << "https://config.tovikbox.example";
        QTest::newRow("ftp") << "ftp://127.0.0.1" << "https://config.tovikbox.example";
        QTest::newRow("garbage") << "not a url" << "https://config.tovikbox.example";
    }
    void serviceHostOverrides()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // A null value leaves the setting unwritten, which is the absent row.
        if (!value.isNull()) env.writeRaw("service_host_config", value);
        QCOMPARE(ServiceHosts::origin("config"), expected);
        // url joins the resolved origin and the given path directly, so an ignored override also
        // changes every URL built for the service.
        QCOMPARE(ServiceHosts::url("config", "/tool-status.json"), expected + "/tool-status.json");
        // An unknown service name has an empty origin.
        QVERIFY(ServiceHosts::origin("no_such_service").isEmpty());
    }
};

QTEST_MAIN(HttpServiceTest)
#include "test_http_service.moc"
