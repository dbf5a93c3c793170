/*
 * Checks the fixture HTTP server itself with a plain QNetworkAccessManager. It covers routing by
 * method, path and query, HEAD handling, and chunked, delayed, truncated and hanging replies. It
 * also covers proxy-mode recording of absolute-form targets and a port that refuses connections.
 * The local fetch helper sends one request, waits for it to finish, and snapshots status, body,
 * error, lower-cased headers and elapsed time, so each test compares plain values. Tests then read
 * the server's request log to check what actually arrived.
 */
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QtTest>
#include <memory>

using Reply = FixtureHttpServer::Reply;

namespace {
// Snapshot of one finished reply. Headers are stored under lower-cased names, and header
// lower-cases its argument, so any casing finds them.
struct Result {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    QMap<QByteArray, QByteArray> headers;
    qint64 elapsedMs = 0;
};

// Sends any method, labelling a non-empty body as text/plain, and waits at most 10 s for finished.
// transferTimeoutMs makes the client itself abort a transfer that stalls for that long. The reply
// is deleted when the helper returns.
Result fetch(QNetworkAccessManager& nam, const QByteArray& method, const QString& url, const QByteArray& body = {},
             int transferTimeoutMs = 5000)
{
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(transferTimeoutMs);
    if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QNetworkReply> reply(nam.sendCustomRequest(request, method, body));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    finished.wait(10000);
    Result r;
    r.elapsedMs = clock.elapsed();
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.error = reply->error();
    for (const auto& [name, value] : reply->rawHeaderPairs()) r.headers.insert(name.toLower(), value);
    return r;
}
}  // namespace

class FixtureServerTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void routesByMethodPathAndQuery()
    {
        FixtureHttpServer server;
        QVERIFY(server.isListening());
        server.on("GET", "/a", Reply::text("any query"));
        // The exact route lists x before y while the request sends y before x, and it still
        // matches, so query parameters are compared regardless of order. A partial query falls
        // back to the route without a query.
        server.on("GET", "/a?x=1&y=2", Reply::text("exact"));
        server.on("POST", "/a", Reply::json("{\"posted\":true}", 201));
        QNetworkAccessManager nam;

        QCOMPARE(fetch(nam, "GET", server.url("/a")).body, QByteArray("any query"));
        QCOMPARE(fetch(nam, "GET", server.url("/a?y=2&x=1")).body, QByteArray("exact"));
        QCOMPARE(fetch(nam, "GET", server.url("/a?x=1")).body, QByteArray("any query"));
        const Result posted = fetch(nam, "POST", server.url("/a"), "payload");
        QCOMPARE(posted.status, 201);
        QCOMPARE(posted.header("content-type"), QByteArray("application/json; charset=utf-8"));
        // The method is part of the route: DELETE on a path with only GET and POST routes gets
        // 404, like an unknown path.
        QCOMPARE(fetch(nam, "DELETE", server.url("/a")).status, 404);
        QCOMPARE(fetch(nam, "GET", server.url("/missing")).status, 404);

        const auto log = server.requests();
        QCOMPARE(log.size(), 6);
        // The log keeps every request in arrival order, the two 404s included, with the query
        // exactly as sent.
        QCOMPARE(log[1].query, QString("y=2&x=1"));
        QCOMPARE(log[3].method, QByteArray("POST"));
        QCOMPARE(log[3].path, QString("/a"));
        QCOMPARE(log[3].body, QByteArray("payload"));
        QCOMPARE(log[3].header("Content-Type"), QByteArray("text/plain"));
        QVERIFY(!log[3].absoluteForm);
    }

    void headFromGetRouteAndHead405()
    {
        FixtureHttpServer server;
        server.on("GET", "/page", Reply::text("hello"));
        QNetworkAccessManager nam;
        // No HEAD route exists, so HEAD is answered from the GET route: status 200, Content-Length
        // 5 for hello, and no body.
        Result head = fetch(nam, "HEAD", server.url("/page"));
        QCOMPARE(head.status, 200);
        QCOMPARE(head.header("content-length"), QByteArray("5"));
        QVERIFY(head.body.isEmpty());

        // Once HEAD is refused with 405, GET on the same route is still served.
        server.setHeadNotAllowed(true);
        QCOMPARE(fetch(nam, "HEAD", server.url("/page")).status, 405);
        QCOMPARE(fetch(nam, "GET", server.url("/page")).body, QByteArray("hello"));
    }

    void chunkedDelayedAndTruncatedBodies()
    {
        FixtureHttpServer server;
        Reply chunked;
        chunked.chunks = {"ab", "cd", "ef"};
        chunked.chunked = true;
        // Three chunks 60 ms apart mean two gaps, 120 ms; the check accepts 110 to allow for timer
        // granularity.
        chunked.delayBetweenChunksMs = 60;
        server.on("GET", "/chunked", chunked);
        Reply late = Reply::text("late");
        late.delayBeforeHeadersMs = 150;
        server.on("GET", "/late", late);
        Reply cut = Reply::text(QByteArray(1000, 'x'));
        // Only 10 of the 1000 declared bytes are sent before the connection closes, so the client
        // reports an error instead of a short body.
        cut.closeAfterBodyBytes = 10;
        server.on("GET", "/cut", cut);
        QNetworkAccessManager nam;

        const Result c = fetch(nam, "GET", server.url("/chunked"));
        QCOMPARE(c.body, QByteArray("abcdef"));
        QCOMPARE(c.header("transfer-encoding"), QByteArray("chunked"));
        QVERIFY(!c.headers.contains("content-length"));
        QVERIFY2(c.elapsedMs >= 110, qPrintable(QString::number(c.elapsedMs)));

        const Result l = fetch(nam, "GET", server.url("/late"));
        QCOMPARE(l.body, QByteArray("late"));
        QVERIFY(l.elapsedMs >= 140);

        const Result t = fetch(nam, "GET", server.url("/cut"));
        QVERIFY(t.error != QNetworkReply::NoError);
    }

    void hangNeverAnswers()
    {
        FixtureHttpServer server;
        server.on("GET", "/hang", Reply::hanging());
        QNetworkAccessManager nam;
        // A 300 ms transfer time-out replaces the 5 s default; the request is still logged even
        // though no answer ever comes.
        const Result r = fetch(nam, "GET", server.url("/hang"), {}, 300);
        QCOMPARE(r.error, QNetworkReply::OperationCanceledError);  // the transfer time-out fired
        QCOMPARE(server.requestCount(), 1);
    }

    void proxyModeRecordsAbsoluteForm()
    {
        FixtureHttpServer proxy;
        // Routes given as absolute URLs match the target of a proxied request line. With the
        // client's proxy set to this server, each host is served from its own route and an
        // unrouted host gets 404.
        proxy.on("GET", "http://site-a.test/", Reply::text("A"));
        proxy.on("GET", "http://site-b.test/page?q=1", Reply::text("B"));
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
        QCOMPARE(fetch(nam, "GET", "http://site-a.test/").body, QByteArray("A"));
        QCOMPARE(fetch(nam, "GET", "http://site-b.test/page?q=1").body, QByteArray("B"));
        QCOMPARE(fetch(nam, "GET", "http://site-c.test/").status, 404);
        const auto log = proxy.requests();
        QCOMPARE(log.size(), 3);
        QVERIFY(log[0].absoluteForm);
        QCOMPARE(log[0].target, QByteArray("http://site-a.test/"));
        // Host and path are also parsed out of the absolute target.
        QCOMPARE(log[1].host, QString("site-b.test"));
        QCOMPARE(log[1].path, QString("/page"));
    }

    void closedPortRefuses()
    {
        QNetworkAccessManager nam;
        const Result r = fetch(nam, "GET", QString("http://127.0.0.1:%1/").arg(FixtureHttpServer::closedPort()));
        QCOMPARE(r.error, QNetworkReply::ConnectionRefusedError);
    }
};

QTEST_MAIN(FixtureServerTest)
#include "test_fixture_server.moc"
