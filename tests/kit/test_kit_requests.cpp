#include "AsyncWait.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "service/HttpService.h"
#include "ui/kit/LoadRunner.h"
#include <QScopeGuard>
#include <QSemaphore>
#include <atomic>
#include <memory>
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

    // A load ends when a newer one starts, when the screen cancels it and when
    // the screen closes: its request is aborted at the server and nothing of it
    // is shown, though the server answers it afterwards.
    void olderLoadIsAborted_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("newer load") << "newer" << QStringList{"parsed new"};
        QTest::newRow("cancel") << "cancel" << QStringList{};
        QTest::newRow("screen closed") << "close" << QStringList{};
    }
    void olderLoadIsAborted()
    {
        QFETCH(QString, ending);
        QFETCH(QStringList, shown);
        // Time-outs far beyond the waits below: the connection closes because
        // the load ended, not because the client gave up.
        const HttpService::Timeouts before = http.apiTimeouts();
        http.setTimeouts(http.configTimeouts(), {60000, 60000});
        const auto restore = qScopeGuard([&] { http.setTimeouts(http.configTimeouts(), before); });
        FixtureHttpServer server;
        Reply held = Reply::text("old");
        held.held = true;
        server.on("GET", "/old", held);
        server.on("GET", "/new", Reply::text("new"));
        auto* screen = new QObject;
        auto* loads = new LoadRunner(screen);
        QStringList got;
        // A fetch in the style of the fetch modules: request, then parse through the offload.
        auto load = [&](const QString& path) {
            loads->start(
                [&](QObject* scope, const LoadRunner::Offload& offload, auto done) {
                    http.apiGet(server.url(path), {}, scope, [offload, done](const HttpOutcome& o) {
                        auto parsed = std::make_shared<QString>();
                        const QString text = o.ok() ? o.response->text() : o.error->message;
                        offload([parsed, text] { *parsed = QStringLiteral("parsed ") + text; },
                                [parsed, done]() mutable { done(*parsed); });
                    });
                },
                [&got](const QString& text) { got << text; });
        };
        load("/old");
        QTRY_COMPARE(server.heldOpenCount(), 1);
        if (ending == "newer") load("/new");
        if (ending == "cancel") loads->cancel();
        if (ending == "close") delete screen;
        QTRY_COMPARE_WITH_TIMEOUT(server.heldOpenCount(), 0, 5000);  // the client closed the connection
        QCOMPARE(server.releaseHeld(), 0);
        if (!shown.isEmpty()) QTRY_COMPARE_WITH_TIMEOUT(got, shown, 5000);
        // Give a stray reply of the old load every chance to arrive.
        server.on("GET", "/probe", Reply::text("probe"));
        QObject other;
        QVERIFY(awaitCallback<HttpOutcome>([&](auto done) { http.apiGet(server.url("/probe"), {}, &other, done); }));
        QCoreApplication::processEvents();
        QCOMPARE(got, shown);
        if (ending != "close") delete screen;
    }

    // The older load's reply is in and its parse is running when a newer load
    // starts: the parse is told to stop and its result never shows. Two runs
    // of one load do not drop each other.
    void olderParseIsDropped()
    {
        FixtureHttpServer server;
        server.on("GET", "/a", Reply::text("a"));
        server.on("GET", "/b", Reply::text("b"));
        QObject screen;
        auto* loads = new LoadRunner(&screen);
        QStringList shown;
        auto release = std::make_shared<QSemaphore>();
        auto started = std::make_shared<std::atomic<bool>>(false);
        auto sawCancel = std::make_shared<std::atomic<bool>>(false);
        auto finished = std::make_shared<std::atomic<bool>>(false);

        QObject* first = loads->begin();
        http.apiGet(server.url("/a"), {}, first, [&, first](const HttpOutcome& o) {
            const QString text = o.response->text();
            loads->run(
                first,
                [=](JobContext& ctx) {
                    *started = true;
                    release->acquire();
                    *sawCancel = ctx.cancelled();
                    *finished = true;
                    return text;
                },
                [&shown](const QString& t) { shown << t; });
        });
        QTRY_VERIFY_WITH_TIMEOUT(started->load(), 5000);
        QVERIFY(loads->isBusy());

        QObject* second = loads->begin();
        http.apiGet(server.url("/b"), {}, second, [&, second](const HttpOutcome& o) {
            const QString text = o.response->text();
            loads->run(second, [text] { return text + "1"; }, [&shown](const QString& t) { shown << t; });
            loads->run(second, [text] { return text + "2"; }, [&shown](const QString& t) { shown << t; });
        });
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 5000);
        release->release();
        QTRY_VERIFY_WITH_TIMEOUT(finished->load(), 5000);
        QVERIFY(sawCancel->load());
        QTest::qWait(50);  // the finished run's delivery would be queued by now
        shown.sort();
        QCOMPARE(shown, (QStringList{"b1", "b2"}));
        QVERIFY(!loads->isBusy());  // the dropped run counts as ended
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
