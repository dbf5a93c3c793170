/*
 * Scripted HTTP/1.1 test server. Each accepted socket gets a byte buffer; onReadyRead parses one
 * complete request from it, logs it and hands it to dispatch. dispatch picks the newest matching
 * route, the fallback or a 404, then answers at once, after a delay, later through releaseHeld, or
 * never. send writes the status line and headers, and sendBody streams the body piece by piece,
 * possibly chunked, delayed or cut short. The routes, the request log and the held replies are
 * shared by all connections.
 */
#include "FixtureHttpServer.h"
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace {
// Any status not listed still gets a well-formed status line, with the phrase "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Items are decoded and sorted, so queries compare equal whatever their item order; duplicates are
// kept, so "x=1&x=1" does not equal "x=1".
QList<QPair<QString, QString>> sortedItems(const QString& query)
{
    auto items = QUrlQuery(query).queryItems(QUrl::FullyDecoded);
    std::sort(items.begin(), items.end());
    return items;
}
}  // namespace

FixtureHttpServer::Reply FixtureHttpServer::Reply::json(const QByteArray& body, int status)
{
    Reply r;
    r.status = status;
    r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    r.body = body;
    return r;
}

FixtureHttpServer::Reply FixtureHttpServer::Reply::text(const QByteArray& body, int status)
{
    Reply r;
    r.status = status;
    r.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    r.body = body;
    return r;
}

// Only hang is set; dispatch returns before writing anything for such a reply.
FixtureHttpServer::Reply FixtureHttpServer::Reply::hanging()
{
    Reply r;
    r.hang = true;
    return r;
}

// Entries are taken from the front even when their socket has gone; those are dropped without
// counting, so releaseHeld(1) may discard several dead entries before it sends one.
int FixtureHttpServer::releaseHeld(int count)
{
    int sent = 0;
    while (!held_.isEmpty() && (count < 0 || sent < count)) {
        Held h = held_.takeFirst();
        if (!h.socket || h.socket->state() != QAbstractSocket::ConnectedState) continue;
        h.reply.held = false;
        send(h.socket, h.request, h.reply);
        ++sent;
    }
    return sent;
}

int FixtureHttpServer::heldOpenCount() const
{
    return int(std::count_if(held_.begin(), held_.end(), [](const Held& h) {
        return h.socket && h.socket->state() == QAbstractSocket::ConnectedState;
    }));
}

// A failed listen is not reported here; callers check isListening().
FixtureHttpServer::FixtureHttpServer(QObject* parent, quint16 port) : QObject(parent), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &FixtureHttpServer::onNewConnection);
    server_->listen(QHostAddress::LocalHost, port);
}

FixtureHttpServer::~FixtureHttpServer() = default;

bool FixtureHttpServer::isListening() const { return server_->isListening(); }
quint16 FixtureHttpServer::port() const { return server_->serverPort(); }
// While not listening the port reads 0, so the origin then ends in ":0".
QString FixtureHttpServer::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
QString FixtureHttpServer::url(const QString& pathAndQuery) const { return origin() + pathAndQuery; }

void FixtureHttpServer::on(const QByteArray& method, const QString& target, const Reply& reply)
{
    // The fixed reply is captured once and copied out on every request.
    on(method, target, [reply](const Request&) { return reply; });
}

void FixtureHttpServer::on(const QByteArray& method, const QString& target, Handler handler)
{
    // A later route for the same method and target replaces the earlier one.
    routes_.erase(std::remove_if(routes_.begin(), routes_.end(),
                                 [&](const Route& r) { return r.method == method && r.target == target; }),
                  routes_.end());
    // The method is stored upper-cased, and match compares it with the request method byte for
    // byte.
    routes_.append({method.toUpper(), target, std::move(handler)});
}

void FixtureHttpServer::setFallback(const Reply& reply)
{
    fallback_ = reply;
    hasFallback_ = true;
}

// Listening on port 0 lets the system pick a free port, and after close nothing listens there; if
// even that bind fails, port 1 is returned.
quint16 FixtureHttpServer::closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 1;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void FixtureHttpServer::onNewConnection()
{
    // One newConnection signal can stand for several sockets, so every pending socket is taken.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        buffers_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The socket is deleted later, not at once, because this runs inside the socket's own
        // signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void FixtureHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    // In silent mode bytes are still read and buffered, but nothing is parsed or answered, so
    // clients wait forever.
    if (silent_) return;
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;

    Request request;
    // Lines are split on LF alone; trimming removes each line's trailing CR.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        // A repeated header keeps only its last value, since insert replaces.
        if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing or unparsable length gives 0. With headers ending at offset 100 and length 10, the
    // request is complete only once the buffer holds 114 bytes.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length) return;  // body still arriving
    request.body = buffer.mid(headerEnd + 4, length);
    // Bytes beyond this body are dropped with the buffer.
    buffer.clear();

    const QUrl target = QUrl::fromEncoded(request.target);
    request.absoluteForm = request.target.startsWith("http://") || request.target.startsWith("https://");
    if (request.absoluteForm) {
        request.host = target.host();
    } else if (request.method == "CONNECT") {
        request.absoluteForm = true;  // authority form, seen only by proxies
        // A CONNECT target is host:port, so the host is the text before the first colon.
        request.host = QString::fromLatin1(request.target.split(':').value(0));
    } else {
        request.host = QString::fromLatin1(request.headers.value("host").split(':').value(0));
    }
    // The path stays percent-encoded, and a CONNECT has none.
    request.path = request.method == "CONNECT" ? QString() : target.path(QUrl::FullyEncoded);
    request.query = target.query(QUrl::FullyEncoded);
    // The request is logged and announced before any answer is written.
    log_.append(request);
    emit requestReceived();
    dispatch(socket, request);
}

// Routes are tried newest first. After on("GET","/a") and then on("GET","/a?x=1"), a request for
// /a?x=1 gets the second route and /a?y=2 gets the first; a route without '?' accepts any query.
const FixtureHttpServer::Route* FixtureHttpServer::match(const Request& request, bool headAsGet) const
{
    const QByteArray method = headAsGet ? QByteArray("GET") : request.method;
    for (auto it = routes_.crbegin(); it != routes_.crend(); ++it) {
        const Route& r = *it;
        if (r.method != "*" && r.method != method) continue;
        QString routePath = r.target;
        // Absolute route targets match only absolute-form requests for the same host; they are
        // reduced to path and query, with an empty path read as "/", and then compared like the
        // others.
        if (routePath.startsWith(QLatin1String("http://")) || routePath.startsWith(QLatin1String("https://"))) {
            if (!request.absoluteForm) continue;
            const QUrl u(routePath);
            if (u.host() != request.host) continue;
            routePath = u.path().isEmpty() ? QStringLiteral("/") : u.path();
            if (u.hasQuery()) routePath += QLatin1Char('?') + u.query();
        }
        const int q = routePath.indexOf(QLatin1Char('?'));
        const QString path = q < 0 ? routePath : routePath.left(q);
        if (path != request.path) continue;
        if (q >= 0 && sortedItems(routePath.mid(q + 1)) != sortedItems(request.query)) continue;
        return &r;
    }
    return nullptr;
}

void FixtureHttpServer::dispatch(QTcpSocket* socket, const Request& request)
{
    const bool isHead = request.method == "HEAD";
    if (isHead && headNotAllowed_) {
        Reply r;
        r.status = 405;
        r.headers = {{"Allow", "GET"}};
        send(socket, request, r);
        return;
    }
    const Route* route = match(request, false);
    // HEAD falls back to GET routes only when no HEAD or "*" route matched.
    if (!route && isHead) route = match(request, true);
    Reply reply;
    if (route)
        reply = route->handler(request);
    else if (hasFallback_)
        reply = fallback_;
    else
        reply = Reply::text("not found", 404);
    // A hanging reply writes nothing; the socket stays open until the client closes it.
    if (reply.hang) return;
    if (reply.held) {
        // The held socket pointer becomes null once a disconnected socket is deleted, and
        // releaseHeld then skips that entry.
        held_.append({QPointer<QTcpSocket>(socket), request, reply});
        return;
    }
    if (reply.delayBeforeHeadersMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        // The guard skips the delayed send when the client disconnected and its socket was deleted
        // in the meantime.
        QTimer::singleShot(reply.delayBeforeHeadersMs, this, [this, guard, request, reply] {
            if (guard) send(guard, request, reply);
        });
        return;
    }
    send(socket, request, reply);
}

void FixtureHttpServer::send(QTcpSocket* socket, const Request& request, const Reply& reply)
{
    const bool isHead = request.method == "HEAD";
    Reply r = reply;
    // A body alone becomes one chunk, so sendBody only ever deals with chunks; when both are set,
    // the chunks win and body is ignored.
    if (r.chunks.isEmpty() && !r.body.isEmpty()) r.chunks = {r.body};
    qsizetype total = 0;
    // The full total is announced even when closeAfterBodyBytes later cuts the body short.
    for (const QByteArray& c : r.chunks) total += c.size();

    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reasonPhrase(r.status) + "\r\n";
    for (const auto& [name, value] : r.headers) head += name + ": " + value + "\r\n";
    // HEAD never gets chunked framing; it announces the length the body would have.
    if (r.chunked && !isHead)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(total) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // HEAD, 204 and 304 get headers only. Closing waits until the queued bytes are written.
    if (isHead || r.status == 204 || r.status == 304) {
        socket->disconnectFromHost();
        return;
    }
    sendBody(socket, r, 0);
}

void FixtureHttpServer::sendBody(QTcpSocket* socket, Reply reply, int index)
{
    // The recursion ends here, after a terminating zero-size chunk when chunked.
    if (index >= reply.chunks.size()) {
        if (reply.chunked) socket->write("0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    QByteArray piece = reply.chunks.at(index);
    // With chunks "abc" and "def" and a limit of 4: "abc" goes out whole, then sent=3 and 3+3>4,
    // so only "d" is written and the socket closes. When chunked, "d" gets its own size line and
    // no terminating chunk follows.
    if (reply.closeAfterBodyBytes >= 0) {
        qsizetype sent = 0;
        for (int i = 0; i < index; ++i) sent += reply.chunks.at(i).size();
        if (sent + piece.size() > reply.closeAfterBodyBytes) {
            piece = piece.left(std::max<qsizetype>(0, reply.closeAfterBodyBytes - sent));
            // An empty piece is not framed, because a zero-size chunk would read as a normal end
            // of the body.
            if (reply.chunked && !piece.isEmpty()) piece = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
            socket->write(piece);
            socket->disconnectFromHost();  // the announced rest never comes
            return;
        }
    }
    // The chunk size is written in hex: a 26-byte piece starts with "1a\r\n".
    if (reply.chunked) piece = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    socket->write(piece);
    if (index + 1 < reply.chunks.size() && reply.delayBetweenChunksMs > 0) {
        // Flushing before the pause sends this piece now instead of together with the next one.
        socket->flush();
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayBetweenChunksMs, this, [this, guard, reply, index] {
            if (guard) sendBody(guard, reply, index + 1);
        });
        return;
    }
    // Without a delay, the next piece follows at once, one recursion level per chunk.
    sendBody(socket, reply, index + 1);
}
