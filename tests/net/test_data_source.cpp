/*
 * Exercises three singletons through their public calls: DataSourceService against a local fixture
 * HTTP server, EventBus, and ConnectivityController driven by a fake provider. For the data
 * source, it checks the cache lifetime, failure handling, request method and headers, and body
 * sniffing. For the bus, it checks delivery order and unsubscription during emission. For
 * connectivity, it checks the online state and change notifications. Before each test, init clears
 * the service and installs a clock that reads the member now, so cache expiry depends only on
 * values the test assigns. Fetches are made synchronous by waiting for the completion callback.
 */
#include "AsyncWait.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "controller/ConnectivityController.h"
#include "platform/ConnectivityProvider.h"
#include "service/DataSourceService.h"
#include "service/EventBus.h"
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>
#include <nlohmann/json.hpp>
#include <stdexcept>

using Reply = FixtureHttpServer::Reply;

namespace {
// Connectivity provider whose start result is fixed at construction; the test pushes later state
// changes through report, which emits onlineChanged.
class FakeConnectivity : public ConnectivityProvider {
public:
    explicit FakeConnectivity(bool initial) : initial_(initial) {}
    bool start() override { return initial_; }
    void report(bool online) { emit onlineChanged(online); }

private:
    bool initial_;
};

// Fills only name, url, method and headers; every other field keeps the DataSourceRequest default.
DataSourceRequest makeRequest(const QString& name, const QString& url, const QString& method = "GET",
                              const QMap<QString, QString>& headers = {})
{
    DataSourceRequest r;
    r.name = name;
    r.url = url;
    r.method = method;
    r.headers = headers;
    return r;
}
}  // namespace

class DataSourceTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    DataSourceService& sources = DataSourceService::instance();
    QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(12, 0, 0));

    // Blocks until the service calls back, with a stack object as the receiving context. A fetch
    // that never completes aborts the whole run through qFatal instead of returning an empty
    // outcome.
    DataSourceOutcome fetch(QNetworkAccessManager& client, const DataSourceRequest& request, bool force = false)
    {
        QObject ctx;
        auto r = awaitCallback<DataSourceOutcome>([&](auto done) { sources.fetch(&client, request, force, &ctx, done); });
        if (!r) qFatal("fetch did not complete");
        return *r;
    }

private slots:
    // Runs before every test: drops all cached entries and makes the service take its time from
    // now, so a test moves time by assigning to that member.
    void init()
    {
        sources.clearForTest();
        sources.setClock([this] { return now; });
    }

    void cacheLifetime()
    {
        FixtureHttpServer server;
        int served = 0;
        // Each network hit returns the next counter value, so n tells which fetch actually went to
        // the server.
        server.on("GET", "/list", [&](const FixtureHttpServer::Request&) {
            return Reply::json(QByteArray("{\"n\":") + QByteArray::number(++served) + "}");
        });
        QNetworkAccessManager client;
        DataSourceRequest request = makeRequest("list", server.url("/list"));

        auto first = fetch(client, request);
        QVERIFY(first.result && first.result->isJson());
        QCOMPARE(first.result->json->at("n").get<int>(), 1);

        // 299 s after the first store the entry is still served: n stays 1 and the server has seen
        // one request.
        now = now.addSecs(299);
        auto second = fetch(client, request);
        QCOMPARE(second.result->json->at("n").get<int>(), 1);
        QCOMPARE(server.requestCount(), 1);

        auto forced = fetch(client, request, true);  // stored at 12:04:59, good until 12:09:59
        QCOMPARE(forced.result->json->at("n").get<int>(), 2);
        QCOMPARE(server.requestCount(), 2);

        // now is 599 s past the start, exactly 300 s after the forced store, so an entry whose age
        // equals its lifetime is treated as expired and fetched again.
        now = now.addSecs(300);  // exactly the expiry: no longer used
        auto stale = fetch(client, request);
        QCOMPARE(stale.result->json->at("n").get<int>(), 3);
        QCOMPARE(server.requestCount(), 3);
    }

    void failureKeepsOlderEntry()
    {
        FixtureHttpServer server;
        bool broken = false;
        // The same route serves a page first and a 404 once broken is set, so the test can show
        // that a failed refresh does not evict what is cached.
        server.on("GET", "/feed", [&](const FixtureHttpServer::Request&) {
            return broken ? Reply::text("gone", 404) : Reply::text("<html>page</html>");
        });
        QNetworkAccessManager client;
        DataSourceRequest request = makeRequest("feed", server.url("/feed"));
        auto ok = fetch(client, request);
        QVERIFY(ok.result && !ok.result->isJson());
        QCOMPARE(ok.result->text, QString("<html>page</html>"));

        broken = true;
        // Forced, so the cached page is bypassed and the 404 reaches the caller as a server error
        // with the status in its message.
        auto failed = fetch(client, request, true);
        QVERIFY(!failed.result);
        QCOMPARE(failed.error->kind, QString("server"));
        QCOMPARE(failed.error->message, QString("服务器返回错误 (HTTP 404)"));

        // Not forced: the page stored by the first fetch is still within its lifetime and is
        // served again, which is why the server counts only two requests.
        auto cached = fetch(client, request);
        QVERIFY(cached.result);
        QCOMPARE(cached.result->text, QString("<html>page</html>"));
        QCOMPARE(server.requestCount(), 2);
    }

    void jsonTextMethodAndHeaders()
    {
        FixtureHttpServer server;
        // The route is registered for POST but the request says post, and the reply is labelled
        // text. Passing shows that the method is upper-cased and that JSON is recognised from the
        // body itself.
        server.on("POST", "/api", Reply::text("[1,2,3]"));
        QNetworkAccessManager client;
        DataSourceRequest request = makeRequest("api", server.url("/api"), "post", {{"X-Token", "abc"}});
        auto r = fetch(client, request);
        QVERIFY(r.result && r.result->isJson());
        QCOMPARE(r.result->json->size(), size_t(3));
        const auto seen = server.requests().value(0);
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.header("x-token"), QByteArray("abc"));
    }

    // Bodies past the inline limit take the worker path: what is JSON comes
    // decoded whatever it declares, a page declared as JSON stays text.
    void largeBodiesSniffedLikeSmallOnes()
    {
        FixtureHttpServer server;
        // 100 000 numbers plus the closing 0 give 100 001 elements, a body far past the inline
        // limit mentioned above.
        QByteArray array = "[";
        for (int i = 0; i < 100000; ++i) array += QByteArray::number(i) + ",";
        array += "0]";
        // Over 600 KiB of markup served with a JSON content type; it must come back as text of
        // exactly the same length.
        const QByteArray page = "<html>" + QByteArray(600 * 1024, 'x') + "</html>";
        server.on("GET", "/big.json", Reply::text(array));
        server.on("GET", "/big.html", Reply::json(page));
        QNetworkAccessManager client;
        auto json = fetch(client, makeRequest("big", server.url("/big.json")));
        QVERIFY(json.result && json.result->isJson());
        QCOMPARE(json.result->json->size(), size_t(100001));
        auto html = fetch(client, makeRequest("page", server.url("/big.html")));
        QVERIFY(html.result && !html.result->isJson());
        QCOMPARE(html.result->text.size(), page.size());
    }

    void clientFailurePassesItsCategory()
    {
        QNetworkAccessManager client;
        // Nothing listens on closedPort, so the connection is refused and the outcome carries the
        // client failure category rather than an HTTP status.
        DataSourceRequest request = makeRequest("dead", QString("http://127.0.0.1:%1/").arg(FixtureHttpServer::closedPort()));
        auto r = fetch(client, request);
        QVERIFY(!r.result);
        QCOMPARE(r.error->failure, HttpFailure::connectionError);
    }

    void busDelivery()
    {
        EventBus& bus = EventBus::instance();
        bus.emitEvent("test:nobody", {{"x", 1}});  // nobody listens: nothing happens

        // b keeps its own unsubscribe handle so it can remove itself, and it registers a new
        // listener while the event is being delivered.
        QStringList calls;
        EventBus::Unsubscribe unsubscribeB;
        auto a = bus.on("test:e", [&](const QVariantMap& v) { calls << "a" + v.value("id").toString(); });
        unsubscribeB = bus.on("test:e", [&](const QVariantMap&) {
            calls << "b";
            unsubscribeB();  // removes itself mid-emission
            (void)bus.on("test:e", [&](const QVariantMap&) { calls << "late"; });
        });
        auto c = bus.on("test:e", [&](const QVariantMap&) { calls << "c"; });
        bus.emitEvent("test:e", {{"id", "1"}});
        // During the first emission b still runs once, c after it is not skipped by the removal,
        // and the listener added mid-emission does not receive the event in progress.
        QCOMPARE(calls, (QStringList{"a1", "b", "c"}));

        calls.clear();
        bus.emitEvent("test:e", {{"id", "2"}});
        // On the next emission b is gone and the late listener runs after c, in registration
        // order.
        QCOMPARE(calls, (QStringList{"a2", "c", "late"}));

        a();
        a();  // twice is harmless
        c();
        // Only the late listener remains; its handle was discarded, so it stays registered on the
        // singleton bus.
        QCOMPARE(bus.listenerCount("test:e"), 1);
    }

    void busHandlerFailurePropagates()
    {
        EventBus& bus = EventBus::instance();
        int after = 0;
        // The throwing listener is registered first, so the exception leaves emitEvent before b is
        // reached and after stays 0.
        auto a = bus.on("test:throw", [](const QVariantMap&) { throw std::runtime_error("handler failed"); });
        auto b = bus.on("test:throw", [&](const QVariantMap&) { ++after; });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, bus.emitEvent("test:throw", {}));
        QCOMPARE(after, 0);
        // Both listeners are removed so the singleton bus carries nothing into later tests.
        a();
        b();
    }

    void connectivity()
    {
        ConnectivityController& c = ConnectivityController::instance();
        auto* fake = new FakeConnectivity(false);
        c.setProvider(fake);
        QVERIFY(c.isOnline());  // online until told otherwise
        QSignalSpy spy(&c, &ConnectivityController::changed);
        // initialize starts the provider; its false result flips the state to offline and emits
        // changed once.
        c.initialize();
        QVERIFY(!c.isOnline());
        QCOMPARE(spy.count(), 1);
        // A report that changes the state emits changed exactly once; a report repeating the
        // current state emits nothing.
        fake->report(true);
        QVERIFY(c.isOnline());
        QCOMPARE(spy.count(), 2);
        fake->report(true);  // another kind of connection: still online, no notification
        QCOMPARE(spy.count(), 2);
        fake->report(false);
        QVERIFY(!c.isOnline());
        QCOMPARE(spy.count(), 3);
        c.initialize();  // second call does nothing
        QCOMPARE(spy.count(), 3);
    }
};

QTEST_MAIN(DataSourceTest)
#include "test_data_source.moc"
