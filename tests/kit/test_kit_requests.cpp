#include "AsyncWait.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "service/HttpService.h"
#include "ui/kit/RequestGuard.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

using Reply = FixtureHttpServer::Reply;

class KitRequestsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    HttpService& http = HttpService::instance();

    static Reply delayed(const QByteArray& body, int ms)
    {
        Reply r = Reply::text(body);
        r.delayBeforeHeadersMs = ms;
        return r;
    }

private slots:
    void initTestCase()
    {
        http.initialize();
        http.setTimeouts({3000, 3000}, {3000, 3000});
    }

    // Two requests from one screen whose replies come back in either order:
    // only the newer one is shown.
    void guardKeepsTheNewestReply_data()
    {
        QTest::addColumn<int>("olderDelayMs");
        QTest::addColumn<int>("newerDelayMs");
        QTest::addColumn<QStringList>("arrival");
        QTest::newRow("newer reply first") << 400 << 0 << QStringList{"new", "old"};
        QTest::newRow("older reply first") << 0 << 400 << QStringList{"old", "new"};
    }
    void guardKeepsTheNewestReply()
    {
        QFETCH(int, olderDelayMs);
        QFETCH(int, newerDelayMs);
        QFETCH(QStringList, arrival);
        FixtureHttpServer server;
        server.on("GET", "/old", delayed("old", olderDelayMs));
        server.on("GET", "/new", delayed("new", newerDelayMs));
        QObject screen;
        auto* guard = new RequestGuard(&screen);
        QStringList arrived, shown;
        auto request = [&](const QString& path) {
            auto show = guard->wrap([&shown](const HttpOutcome& o) { shown << o.response->text(); });
            http.apiGet(server.url(path), {}, guard, [&arrived, show](const HttpOutcome& o) mutable {
                arrived << (o.ok() ? o.response->text() : o.error->message);
                show(o);
            });
        };
        request("/old");
        request("/new");
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 2, 5000);
        QCOMPARE(arrived, arrival);  // the row really had this order
        QCOMPARE(shown, QStringList{"new"});
    }

    // Closing the screen aborts what the guard was context of; nothing arrives.
    void guardDropsRepliesAfterItsScreenCloses()
    {
        FixtureHttpServer server;
        server.on("GET", "/slow", delayed("slow", 200));
        server.on("GET", "/later", delayed("later", 600));
        auto* screen = new QObject;
        auto* guard = new RequestGuard(screen);
        bool called = false, wrappedCalled = false;
        http.apiGet(server.url("/slow"), {}, guard, [&](const HttpOutcome&) { called = true; });
        auto late = guard->wrap([&](const HttpOutcome&) { wrappedCalled = true; });
        QObject other;  // a reply that outlives the screen, delivered to the wrapped callback
        bool sentinel = false;
        http.apiGet(server.url("/later"), {}, &other, [&, late](const HttpOutcome& o) mutable {
            late(o);
            sentinel = true;
        });
        QTRY_COMPARE(server.requestCount(), 2);
        delete screen;
        QTRY_VERIFY_WITH_TIMEOUT(sentinel, 5000);  // by now /slow would have answered too
        QVERIFY(!called);
        QVERIFY(!wrappedCalled);
    }

    // A tool's own client that sets no time-outs still gives up on a silent
    // server; values the caller does set are kept, and 0 switches one off.
    void sendHasDefaultTimeouts_data()
    {
        QTest::addColumn<QString>("target");  // "hang": request sent, no answer; "stalled": never connects
        QTest::addColumn<int>("connectMs");   // -1: not set
        QTest::addColumn<int>("receiveMs");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        const QString receive = "接收超时，服务器响应过慢";
        const QString connect = "连接超时，请检查网络";
        // The API client's time-outs are 800 ms here.
        QTest::newRow("nothing set, no answer") << "hang" << -1 << -1 << "timeout" << receive << 700 << 4000;
        QTest::newRow("nothing set, no connection") << "stalled" << -1 << -1 << "timeout" << connect << 700 << 4000;
        QTest::newRow("own receive kept") << "hang" << -1 << 150 << "timeout" << receive << 100 << 600;
        QTest::newRow("own connect kept") << "stalled" << 150 << -1 << "timeout" << connect << 100 << 600;
        QTest::newRow("receive switched off") << "hang" << -1 << 0 << "cancel" << "请求已取消" << 1400 << 6000;
    }
    void sendHasDefaultTimeouts()
    {
        QFETCH(QString, target);
        QFETCH(int, connectMs);
        QFETCH(int, receiveMs);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        const HttpService::Timeouts before = http.apiTimeouts();
        http.setTimeouts(http.configTimeouts(), {800, 800});
        FixtureHttpServer server;
        server.on("GET", "/hang", Reply::hanging());
        FixtureHttpServer silent;  // accepts, never speaks: the TLS handshake never ends
        silent.setSilent(true);
        const QString url = target == "hang" ? server.url("/hang") : QString("https://127.0.0.1:%1/").arg(silent.port());

        HttpService::RequestOptions options;
        options.logFailures = false;
        if (connectMs >= 0) options.timeouts.connectMs = connectMs;
        if (receiveMs >= 0) options.timeouts.receiveMs = receiveMs;
        QNetworkAccessManager client;
        QObject ctx;
        qint64 elapsed = 0;
        auto outcome = awaitCallbackTimed<HttpOutcome>(
            [&](auto done) {
                HttpService::send(&client, QNetworkRequest(QUrl(url)), options, &ctx, done);
                if (kind == "cancel")  // the user gives up after 1.5 s
                    QTimer::singleShot(1500, &client, [&client] {
                        for (QNetworkReply* reply : client.findChildren<QNetworkReply*>()) reply->abort();
                    });
            },
            elapsed);
        http.setTimeouts(http.configTimeouts(), before);
        QVERIFY(outcome && !outcome->ok());
        QCOMPARE(outcome->error->kind, kind);
        QCOMPARE(outcome->error->message, message);
        QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
    }
};

QTEST_MAIN(KitRequestsTest)
#include "test_kit_requests.moc"
