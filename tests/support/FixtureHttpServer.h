#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A small scripted HTTP/1.1 server on 127.0.0.1 for network tests.
//
// Routes are matched by method, path and (optionally) query:
//   on("GET", "/a", reply)          any query
//   on("GET", "/a?x=1&y=2", reply)  exactly these query items, in any order
//   on("*",   "/a", reply)          any method
//   on("GET", "http://site.test/", reply)  absolute-form target (proxy mode)
// A HEAD without its own route is answered from the GET route, without body.
// Unmatched requests get 404. Every connection is closed after its answer.
class FixtureHttpServer : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply {
        int status = 200;
        Headers headers;        // sent as given (Content-Length is added unless chunked)
        QByteArray body;
        int delayBeforeHeadersMs = 0;
        QList<QByteArray> chunks;  // when set, the body is these pieces, sent one after another
        int delayBetweenChunksMs = 0;
        bool chunked = false;      // Transfer-Encoding: chunked, no Content-Length
        bool hang = false;         // never answer (the connection stays open)
        int closeAfterBodyBytes = -1;  // announce the whole body, send this many bytes, then close
        bool held = false;         // kept unanswered until releaseHeld()

        static Reply json(const QByteArray& body, int status = 200);
        static Reply text(const QByteArray& body, int status = 200);
        static Reply hanging();
    };

    struct Request {
        QByteArray method;
        QByteArray target;       // as written on the request line
        bool absoluteForm = false;
        QString host;            // from an absolute-form target, else the Host header
        QString path;
        QString query;           // without '?'
        QMap<QByteArray, QByteArray> headers;  // names lower-cased
        QByteArray body;
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    using Handler = std::function<Reply(const Request&)>;

    // Listens on 127.0.0.1, on `port` when given (0: any free port).
    explicit FixtureHttpServer(QObject* parent = nullptr, quint16 port = 0);
    ~FixtureHttpServer() override;

    // False when the constructor could not listen.
    bool isListening() const;
    quint16 port() const;
    QString origin() const;                 // "http://127.0.0.1:<port>"
    QString url(const QString& pathAndQuery) const;

    void on(const QByteArray& method, const QString& target, const Reply& reply);
    void on(const QByteArray& method, const QString& target, Handler handler);
    void setFallback(const Reply& reply);   // instead of 404 for unmatched requests

    // Every HEAD is answered 405 (Allow: GET).
    void setHeadNotAllowed(bool on) { headNotAllowed_ = on; }
    // Accept connections and read, but never write a byte (stalls TLS handshakes).
    void setSilent(bool on) { silent_ = on; }

    // Requests seen so far, in arrival order (complete requests only).
    QList<Request> requests() const { return log_; }
    int requestCount() const { return log_.size(); }
    void clearLog() { log_.clear(); }

    // Answers up to `count` held replies (all when negative), oldest first;
    // returns how many were sent. Replies whose client has gone are dropped.
    int releaseHeld(int count = -1);
    int heldCount() const { return int(held_.size()); }
    // Held replies whose client is still connected (a client that aborted its
    // request has closed the connection).
    int heldOpenCount() const;

    // A port on 127.0.0.1 with nothing listening on it.
    static quint16 closedPort();

signals:
    void requestReceived();

private:
    struct Route {
        QByteArray method;
        QString target;
        Handler handler;
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void dispatch(QTcpSocket* socket, const Request& request);
    void send(QTcpSocket* socket, const Request& request, const Reply& reply);
    void sendBody(QTcpSocket* socket, Reply reply, int index);
    const Route* match(const Request& request, bool headAsGet) const;

    QTcpServer* server_ = nullptr;
    QList<Route> routes_;
    Reply fallback_;
    bool hasFallback_ = false;
    bool headNotAllowed_ = false;
    bool silent_ = false;
    QList<Request> log_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    struct Held {
        QPointer<QTcpSocket> socket;
        Request request;
        Reply reply;
    };
    QList<Held> held_;
};
