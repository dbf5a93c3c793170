/*
 * Turns QNetworkAccessManager requests into one callback call, send, which answers with an
 * HttpOutcome holding either a response or a classified HttpRequestException. send picks the verb,
 * fills missing time-outs from the API time-outs, and hands the reply to a PendingRequest.
 * PendingRequest runs the timers, caps the body, can stop at the status, decodes JSON inline or on
 * a worker, and calls back once. The singleton owns a config client and an API client that share
 * the proxy from SettingsStore. initialize must run before the convenience methods and before
 * applyProxySettings has any effect.
 */
#include "service/HttpService.h"
#include "controller/SettingsStore.h"
#include "logic/shared/safe_json.h"
#include "service/ServiceHosts.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcHttp, "tovik.service.http")

using ordered_json = nlohmann::ordered_json;

// Gives the short name used in failure log lines; HttpFailure::unknown and any value outside the
// enum both give "unknown".
QString failureName(HttpFailure failure)
{
    switch (failure) {
    case HttpFailure::connectTimeout: return QStringLiteral("connectionTimeout");
    case HttpFailure::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpFailure::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpFailure::badResponse: return QStringLiteral("badResponse");
    case HttpFailure::cancel: return QStringLiteral("cancel");
    case HttpFailure::hostLookup: return QStringLiteral("connectionError(hostLookup)");
    case HttpFailure::connectionError: return QStringLiteral("connectionError");
    case HttpFailure::badCertificate: return QStringLiteral("badCertificate");
    case HttpFailure::unconfigured: return QStringLiteral("unconfigured");
    case HttpFailure::unknown: break;
    }
    return QStringLiteral("unknown");
}

QByteArray HttpResponse::header(const QByteArray& name) const
{
    // Linear, case-insensitive scan: the first matching header wins, and a missing one gives an
    // empty array, which declaresJson treats as not JSON.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

namespace {
constexpr qint64 kMaxBodyBytes = 64ll * 1024 * 1024;     // larger answers are refused
// Larger JSON is decoded in a worker: a reply of a few KB decodes in well under
// a millisecond, and nothing larger holds up the UI thread.
constexpr qint64 kInlineDecodeBytes = 4 * 1024;

bool declaresJson(const QByteArray& contentType)
{
    // Only the media type before any parameters counts: "Application/JSON; charset=utf-8" becomes
    // "application/json" and is true, and "application/problem+json" is true through the suffix
    // rule.
    const QByteArray mime = contentType.split(';').value(0).trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

// Qt reports 4xx/5xx answers as errors too; those are statuses, not failures.
bool isStatusError(QNetworkReply::NetworkError e)
{
    // Relies on the declared order of QNetworkReply's enum, where the values between each pair of
    // bounds are content or server errors. A 404 therefore reaches the status check in finish
    // instead of becoming a transport failure.
    return (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
           e == QNetworkReply::ProtocolInvalidOperationError ||
           (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

HttpFailure classify(QNetworkReply::NetworkError e)
{
    // Qt's own time-out errors map to connectTimeout; receiveTimeout comes only from
    // PendingRequest's receive timer. Any error not listed here becomes unknown.
    switch (e) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpFailure::hostLookup;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return HttpFailure::connectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpFailure::connectTimeout;
    case QNetworkReply::OperationCanceledError:
        return HttpFailure::cancel;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpFailure::badCertificate;
    default:
        return HttpFailure::unknown;
    }
}

// Through the bounded parser every outside document goes through: a body past
// its depth, size or member bounds decodes to nothing, like one that is not JSON.
std::shared_ptr<const ordered_json> decodeJson(const QByteArray& body) { return safe_json::parseShared(body); }

// Owns the time-out timers of one reply and turns its end into an outcome.
class PendingRequest : public QObject {
public:
    // The reply is the parent, so the reply's deleteLater also frees this object and its timers,
    // unless finish detaches it for a worker decode.
    PendingRequest(QNetworkReply* reply, const HttpService::RequestOptions& options, QObject* context,
                   std::function<void(const HttpOutcome&)> done)
        : QObject(reply), reply_(reply), url_(reply->request().url()), options_(options), context_(context), hadContext_(context != nullptr),
          done_(std::move(done))
    {
        connectTimer_.setSingleShot(true);
        receiveTimer_.setSingleShot(true);
        // Each timer aborts the reply, and the abort ends in finished, so finish is the single
        // place that reports; timedOut_ tells it why.
        connect(&connectTimer_, &QTimer::timeout, this, [this] { timeOut(HttpFailure::connectTimeout); });
        connect(&receiveTimer_, &QTimer::timeout, this, [this] { timeOut(HttpFailure::receiveTimeout); });
        const int connectMs = options_.timeouts.connectMs.value_or(0);
        // A connect time-out of zero or unset starts no connect deadline.
        if (connectMs > 0) connectTimer_.start(connectMs);
        // The first sign of life, the request going out or headers arriving, stops the connect
        // timer and starts the receive timer.
        connect(reply, &QNetworkReply::requestSent, this, &PendingRequest::activity);
        connect(reply, &QNetworkReply::metaDataChanged, this, &PendingRequest::activity);
        if (options_.statusOnly || options_.headersOnlyWhen)
            connect(reply, &QNetworkReply::metaDataChanged, this, &PendingRequest::statusArrived);
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            activity();
            // Nothing reads the body before finish, so bytesAvailable grows with the whole body.
            // Past 64 MiB the reply is aborted, and finish reports it as too large.
            if (reply_->bytesAvailable() > kMaxBodyBytes) {
                tooLarge_ = true;
                reply_->abort();
            }
        });
        connect(reply, &QNetworkReply::finished, this, &PendingRequest::finish);
        if (context)
            connect(context, &QObject::destroyed, this, [this] {
                // Marks the request dropped so finish delivers nothing, and aborts a reply still
                // running so the transfer stops.
                dropped_ = true;
                if (reply_ && !reply_->isFinished()) reply_->abort();
            });
    }

private:
    void activity()
    {
        connectTimer_.stop();
        const int receiveMs = options_.timeouts.receiveMs.value_or(0);
        // Every event restarts the timer, so receiveMs limits the gap between events, not the
        // total time. With 30000 ms and data every 10 s, the request never times out.
        if (receiveMs > 0 && !reply_->isFinished()) receiveTimer_.start(receiveMs);
    }

    // Only the status (or only the headers of some answers) is wanted: keep it
    // and drop the connection instead of reading the body. Redirects are still
    // followed.
    void statusArrived()
    {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without a status there is nothing to keep yet. A 3xx is skipped because the redirect is
        // followed and metaDataChanged fires again for the next hop.
        if (!status.isValid() || (status.toInt() >= 300 && status.toInt() < 400)) return;
        // With only headersOnlyWhen set, the content type decides; a false answer lets the body
        // download as usual.
        if (!options_.statusOnly && !options_.headersOnlyWhen(reply_->rawHeader("Content-Type"))) return;
        // Stored before the abort, so finish can tell this abort from a failed transfer.
        statusOnly_ = status.toInt();
        reply_->abort();
    }

    void timeOut(HttpFailure which)
    {
        // Set before the abort, so finish, reached through the aborted reply, reports the time-out
        // instead of a cancel.
        timedOut_ = which;
        reply_->abort();
    }

    void finish()
    {
        connectTimer_.stop();
        receiveTimer_.stop();
        reply_->deleteLater();
        // hadContext_ with a null context_ means the caller's context died while no destroyed
        // handler had fired yet; in either case the caller gets nothing.
        if (dropped_ || (hadContext_ && !context_)) return;

        const QVariant statusAttr = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const std::optional<int> status = statusAttr.isValid() ? std::optional<int>(statusAttr.toInt()) : std::nullopt;
        const QNetworkReply::NetworkError error = reply_->error();

        std::optional<HttpRequestException> failure;
        // A kept status outranks the abort error it caused, unless a time-out was recorded first.
        // A kept status at or above rejectFromStatus becomes a badResponse failure.
        if (statusOnly_ && !timedOut_) {
            if (*statusOnly_ >= options_.rejectFromStatus)
                return deliverFailure(HttpService::makeFailure(HttpFailure::badResponse, statusOnly_));
            HttpResponse response;
            response.statusCode = statusOnly_;
            response.headers = reply_->rawHeaderPairs();
            response.url = reply_->url();
            return deliver(HttpOutcome{std::move(response), std::nullopt});
        }
        // Checks run in order: own time-out, size cap, transport error, then status. An answer
        // without an HTTP status always fails as badResponse.
        if (timedOut_)
            failure = HttpService::makeFailure(*timedOut_);
        else if (tooLarge_)
            failure = HttpService::makeFailure(HttpFailure::unknown, status, QStringLiteral("响应过大"));
        else if (error != QNetworkReply::NoError && !(status && isStatusError(error)))
            failure = HttpService::makeFailure(classify(error), status, reply_->errorString());
        else if (!status || *status >= options_.rejectFromStatus)
            failure = HttpService::makeFailure(HttpFailure::badResponse, status);
        if (failure) return deliverFailure(*failure);

        HttpResponse response;
        response.statusCode = status;
        response.headers = reply_->rawHeaderPairs();
        response.url = reply_->url();
        response.body = reply_->readAll();
        // HEAD answers and whitespace-only bodies are never decoded.
        const bool hasBody = options_.verb != "HEAD" && !response.body.trimmed().isEmpty();
        const bool sniff = options_.sniffJson && hasBody;
        // Sniffing outranks declared decoding. Declared decoding needs decodeJson on and a JSON
        // Content-Type, and then a body that does not parse becomes a failure instead of text.
        const bool decode = !sniff && options_.decodeJson && hasBody && declaresJson(response.header("Content-Type"));
        if (!decode && !sniff) return deliver(HttpOutcome{std::move(response), std::nullopt});
        const auto decoded = [this, sniff](HttpResponse response, std::shared_ptr<const ordered_json> json) {
            if (sniff)
                deliverSniffed(std::move(response), std::move(json));
            else
                deliverDecoded(std::move(response), std::move(json));
        };
        // Example: a body of 4096 bytes is decoded here, and one of 4097 bytes goes to a worker
        // thread.
        if (response.body.size() <= kInlineDecodeBytes) {
            auto json = decodeJson(response.body);  // before the response is moved away
            return decoded(std::move(response), std::move(json));
        }

        // Large documents are decoded off the UI thread; the watcher lives with
        // this object, which the reply's deleteLater keeps alive until then.
        setParent(nullptr);
        auto* watcher = new QFutureWatcher<std::shared_ptr<const ordered_json>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, response, decoded]() mutable {
            // The context is checked again because it may have died while the worker was decoding.
            if (!dropped_ && !(hadContext_ && !context_)) decoded(std::move(response), watcher->result());
            deleteLater();
        });
        // The worker gets its own copy of the body and never touches this object.
        const QByteArray body = response.body;
        watcher->setFuture(QtConcurrent::run([body] { return decodeJson(body); }));
    }

    // A body that is a JSON object or array comes with it decoded; anything
    // else stays text, without failing.
    void deliverSniffed(HttpResponse response, std::shared_ptr<const ordered_json> json)
    {
        // A JSON scalar or string such as 42 leaves json null, so the response reads as text.
        if (json && (json->is_object() || json->is_array())) response.json = std::move(json);
        deliver(HttpOutcome{std::move(response), std::nullopt});
    }

    void deliverDecoded(HttpResponse response, std::shared_ptr<const ordered_json> json)
    {
        // A null from the bounded parser, whether invalid or over its bounds, fails as unknown and
        // keeps the status.
        if (!json)
            return deliverFailure(
                HttpService::makeFailure(HttpFailure::unknown, response.statusCode, QStringLiteral("响应不是有效的 JSON")));
        response.json = std::move(json);
        deliver(HttpOutcome{std::move(response), std::nullopt});
    }

    void deliverFailure(const HttpRequestException& failure)
    {
        // RemoveUserInfo keeps any user name or password in the address out of the log.
        const QString line = QStringLiteral("[HTTP] %1 %2 -> %3")
                                 .arg(QString::fromLatin1(options_.verb),
                                      url_.toString(QUrl::RemoveUserInfo),
                                      failureName(failure.failure));
        if (options_.logFailures) {
            // Health-check failures are expected, so they log at debug level instead of warning.
            if (options_.healthCheck)
                qCDebug(lcHttp).noquote() << line;
            else
                qCWarning(lcHttp).noquote() << line;
        }
        deliver(HttpOutcome{std::nullopt, failure});
    }

    void deliver(const HttpOutcome& outcome)
    {
        // done_ is emptied before the call, so the callback runs at most once; any later or
        // re-entrant deliver finds nothing to call.
        auto done = std::move(done_);
        done_ = nullptr;
        if (done) done(outcome);
    }

    // Becomes null once the reply is deleted, which the context-destroyed handler checks before
    // aborting.
    QPointer<QNetworkReply> reply_;
    QUrl url_;
    HttpService::RequestOptions options_;
    QPointer<QObject> context_;
    bool hadContext_;
    std::function<void(const HttpOutcome&)> done_;
    QTimer connectTimer_;
    QTimer receiveTimer_;
    // Which timer fired, if one did; it outranks every other cause in finish.
    std::optional<HttpFailure> timedOut_;
    // The status kept by statusArrived; set only just before that method aborts the reply.
    std::optional<int> statusOnly_;
    bool tooLarge_ = false;
    // Set when the caller's context is destroyed; both finish and the worker handler then skip
    // delivery.
    bool dropped_ = false;
};

// Valid TCP ports are 1..65535; 0, negatives and 65536 fail.
bool validPort(int port) { return port >= 1 && port <= 65535; }

// A request for an unconfigured host: it fails on the next turn of the event
// loop, like a request that was refused at once, and is not logged as a fault.
void failUnconfigured(QObject* context, std::function<void(const HttpOutcome&)> done)
{
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    // Posted on the application object, so it fires even without a context; the guard drops it if
    // a given context has died.
    QTimer::singleShot(0, QCoreApplication::instance(), [guard, hadContext, done = std::move(done)] {
        if (hadContext && !guard) return;
        if (done) done(HttpOutcome{std::nullopt, HttpService::makeFailure(HttpFailure::unconfigured)});
    });
}

// Developer log lines of the convenience operations; an unconfigured host is
// expected, not a fault, so it stays at debug level.
void logFailed(const char* what, const QString& target, const HttpRequestException& e)
{
    if (e.failure == HttpFailure::unconfigured)
        qCDebug(lcHttp).noquote() << what << target << e.message;
    else
        qCCritical(lcHttp).noquote() << what << target << e.message;
}

// The address with the parameters appended, each name and value encoded in
// full: a "+" stays a plus and "%25" stays those three characters (a query
// item would leave both for the server to read as a space and a percent).
QUrl withQuery(const QString& url, const QVariantMap& params)
{
    QUrl u(url);
    if (params.isEmpty()) return u;
    QByteArray query = u.query(QUrl::FullyEncoded).toLatin1();
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!query.isEmpty()) query += '&';
        query += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value().toString());
    }
    u.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return u;
}
}  // namespace

HttpService& HttpService::instance()
{
    static HttpService* service = new HttpService();  // lives until the process ends
    return *service;
}

void HttpService::initialize()
{
    // Later calls do nothing, so the clients are created once.
    if (initialized_) return;
    initialized_ = true;
    // DefaultProxy on a client then means the platform's proxy resolution.
    QNetworkProxyFactory::setUseSystemConfiguration(true);  // "system" = the platform's proxy resolution
    configClient_ = new QNetworkAccessManager(this);
    apiClient_ = new QNetworkAccessManager(this);
    applyProxySettings();
}

void HttpService::setTimeouts(Timeouts config, Timeouts api)
{
    configTimeouts_ = config;
    apiTimeouts_ = api;
}

void HttpService::applyProxySettings()
{
    if (!initialized_) return;
    const SettingsStore::Proxy s = SettingsStore::proxy();
    // Unless a custom proxy is on, both clients get DefaultProxy, which also undoes an earlier
    // custom one.
    QNetworkProxy proxy(QNetworkProxy::DefaultProxy);
    if (s.enabled && s.mode == QLatin1String("custom")) {
        const QString host = s.host.trimmed();
        if (host.isEmpty()) return;  // nothing to apply: the clients keep what they have
        if (validPort(s.port)) {
            proxy = QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(s.port));
        } else {
            // The settings page says so ("代理端口无效，已使用直连").
            qCWarning(lcHttp) << "proxy port" << s.port << "is outside 1..65535; connecting directly";
            // An invalid port means a direct connection, not the system proxy.
            proxy = QNetworkProxy(QNetworkProxy::NoProxy);
        }
    }
    configClient_->setProxy(proxy);
    apiClient_->setProxy(proxy);
}

void HttpService::applyProxyTo(QNetworkAccessManager* client)
{
    if (!client) return;
    const SettingsStore::Proxy s = SettingsStore::proxy();
    const QString host = s.host.trimmed();
    // Unlike applyProxySettings, this leaves the client alone unless a custom proxy with a host is
    // on, so it never resets a proxy set earlier.
    if (!s.enabled || s.mode != QLatin1String("custom") || host.isEmpty()) return;
    client->setProxy(validPort(s.port) ? QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(s.port))
                                              : QNetworkProxy(QNetworkProxy::NoProxy));
}

HttpRequestException HttpService::makeFailure(HttpFailure failure, std::optional<int> status, const QString& detail)
{
    HttpRequestException e;
    e.failure = failure;
    e.statusCode = status;
    // kind groups failures for callers, and message is the text shown to users. detail is used
    // only for badCertificate and unknown; a badResponse without a status shows "null" in place of
    // the code.
    switch (failure) {
    case HttpFailure::connectTimeout:
        e.kind = QStringLiteral("timeout");
        e.message = QStringLiteral("连接超时，请检查网络");
        break;
    case HttpFailure::sendTimeout:
        e.kind = QStringLiteral("timeout");
        e.message = QStringLiteral("发送超时，请检查网络");
        break;
    case HttpFailure::receiveTimeout:
        e.kind = QStringLiteral("timeout");
        e.message = QStringLiteral("接收超时，服务器响应过慢");
        break;
    case HttpFailure::badResponse:
        e.kind = QStringLiteral("server");
        e.message = QStringLiteral("服务器返回错误 (HTTP %1)")
                        .arg(status ? QString::number(*status) : QStringLiteral("null"));
        break;
    case HttpFailure::cancel:
        e.kind = QStringLiteral("cancel");
        e.message = QStringLiteral("请求已取消");
        break;
    case HttpFailure::hostLookup:
        e.kind = QStringLiteral("dns");
        e.message = QStringLiteral("DNS 解析失败，请检查网络或代理设置");
        break;
    case HttpFailure::connectionError:
        e.kind = QStringLiteral("connection");
        e.message = QStringLiteral("无法连接到服务器，请检查网络");
        break;
    case HttpFailure::unconfigured:
        e.kind = QStringLiteral("config");
        e.message = ServiceHosts::unconfiguredMessage();
        break;
    case HttpFailure::badCertificate:
    case HttpFailure::unknown:
        e.kind = QStringLiteral("unknown");
        e.message = QStringLiteral("网络请求失败: ") + (detail.isEmpty() ? QStringLiteral("未知错误") : detail);
        break;
    }
    return e;
}

void HttpService::send(QNetworkAccessManager* client, const QNetworkRequest& request, const RequestOptions& options,
                       QObject* context, std::function<void(const HttpOutcome&)> done)
{
    Q_ASSERT(client);
    // Placeholder addresses never reach the network; they fail on the next event-loop turn.
    if (ServiceHosts::isPlaceholderAddress(request.url())) return failUnconfigured(context, std::move(done));
    QNetworkReply* reply = nullptr;
    if (options.verb == "GET")
        reply = client->get(request);
    else if (options.verb == "HEAD")
        reply = client->head(request);
    else if (options.verb == "POST" && request.header(QNetworkRequest::ContentTypeHeader).isValid())
        reply = client->post(request, options.body);
    else
        reply = client->sendCustomRequest(request, options.verb, options.body);
    // What the caller left unset comes from the API client's time-outs.
    RequestOptions effective = options;
    // send is static, so the fallback reads the singleton's API time-outs. A value unset there as
    // well takes kDefaultConnectMs or kDefaultReceiveMs.
    const Timeouts& fallback = instance().apiTimeouts_;
    if (!effective.timeouts.connectMs) effective.timeouts.connectMs = fallback.connectMs.value_or(kDefaultConnectMs);
    if (!effective.timeouts.receiveMs) effective.timeouts.receiveMs = fallback.receiveMs.value_or(kDefaultReceiveMs);
    // Not leaked: the reply owns it as its parent, or it frees itself after a worker decode.
    new PendingRequest(reply, effective, context, std::move(done));
}

void HttpService::fetchJson(const QString& path, QObject* context, std::function<void(const FetchJsonResult&)> done)
{
    Q_ASSERT(initialized_);
    // Addresses the "config" host from ServiceHosts, through the config client and its time-outs.
    QNetworkRequest request(QUrl(ServiceHosts::url(QStringLiteral("config"), path)));
    request.setRawHeader("Accept", "application/json");
    RequestOptions options;
    options.timeouts = configTimeouts_;
    // Every object or array body is decoded, whatever the server declares, and
    // a large one off the UI thread.
    options.sniffJson = true;
    send(configClient_, request, options, context, [path, done = std::move(done)](const HttpOutcome& outcome) {
        FetchJsonResult result;
        if (!outcome.ok()) {
            logFailed("fetchJson failed:", path, *outcome.error);
            return done(result);
        }
        const HttpResponse& response = *outcome.response;
        // Catches a 4xx or 5xx that send delivered as a response because it lies below
        // rejectFromStatus.
        if (response.statusCode && *response.statusCode >= 400) {
            qCWarning(lcHttp).noquote() << QStringLiteral("fetchJson got %1: %2").arg(*response.statusCode).arg(path);
            return done(result);
        }
        // The raw body is handed over along with the decoded object.
        if (response.isJson() && response.json->is_object()) {
            result.object = response.json;
            result.body = response.body;
            return done(result);
        }
        // A body declared as JSON that is an array, a scalar or undecodable gives an empty result
        // without error text. error is set only for bodies not declared as JSON.
        if (declaresJson(response.header("Content-Type"))) {
            // Declared JSON that is not an object: no document.
            qCWarning(lcHttp).noquote() << QStringLiteral("fetchJson: %1 declared JSON but holds no object").arg(path);
            return done(result);
        }
        result.error = QStringLiteral("fetchJson: body of %1 is not a JSON object").arg(path);
        done(result);
    });
}

void HttpService::apiGet(const QString& url, const QVariantMap& queryParams, QObject* context,
                         std::function<void(const HttpOutcome&)> done)
{
    Q_ASSERT(initialized_);
    RequestOptions options;
    options.timeouts = apiTimeouts_;
    send(apiClient_, QNetworkRequest(withQuery(url, queryParams)), options, context,
         [done = std::move(done)](const HttpOutcome& outcome) {
             // Any 4xx or 5xx becomes a badResponse failure, whatever rejectFromStatus let
             // through.
             if (outcome.ok() && outcome.response->statusCode && *outcome.response->statusCode >= 400)
                 return done(HttpOutcome{std::nullopt, makeFailure(HttpFailure::badResponse, outcome.response->statusCode)});
             done(outcome);
         });
}

void HttpService::apiGetSafe(const QString& url, const QVariantMap& queryParams, QObject* context,
                             std::function<void(const std::optional<HttpResponse>&)> done)
{
    apiGet(url, queryParams, context, [url, done = std::move(done)](const HttpOutcome& outcome) {
        // Failures are logged, and the caller only sees an empty optional.
        if (!outcome.ok()) logFailed("apiGetSafe failed:", url, *outcome.error);
        done(outcome.response);
    });
}

void HttpService::apiPost(const QString& url, QObject* context,
                          std::function<void(const std::optional<HttpResponse>&)> done)
{
    Q_ASSERT(initialized_);
    RequestOptions options;
    options.verb = "POST";
    options.timeouts = apiTimeouts_;
    send(apiClient_, QNetworkRequest(QUrl(url)), options, context,
         [url, done = std::move(done)](const HttpOutcome& outcome) {
             if (!outcome.ok()) logFailed("apiPost failed:", url, *outcome.error);
             done(outcome.response);
         });
}

void HttpService::checkUrl(const QString& url, QObject* context, std::function<void(bool)> done,
                           const CheckOptions& checkOptions)
{
    Q_ASSERT(initialized_);
    // Any method other than GET, in any case, probes with HEAD.
    const bool asGet = checkOptions.method.toUpper() == QLatin1String("GET");
    RequestOptions options;
    options.verb = asGet ? "GET" : "HEAD";
    // The connect limit comes from the API time-outs; the receive limit comes from the check
    // options, or 5000 ms.
    options.timeouts = {apiTimeouts_.connectMs, checkOptions.timeoutMs.value_or(5000)};
    options.healthCheck = checkOptions.healthCheck;
    const QNetworkRequest request{QUrl(url)};
    const bool fallback = !asGet && checkOptions.fallbackToGet;
    QNetworkAccessManager* client = apiClient_;
    send(client, request, options, context,
         [=, done = std::move(done)](const HttpOutcome& first) mutable {
             // An answer without a status counts as 999 and so as down.
             if (first.ok()) return done(first.response->statusCode.value_or(999) < 400);
             // An unconfigured host is not retried, and a failed GET is not retried either.
             if (!fallback || first.error->failure == HttpFailure::unconfigured) {
                 qCDebug(lcHttp).noquote() << "checkUrl failed:" << url << first.error->message;
                 return done(false);
             }
             RequestOptions again = options;
             again.verb = "GET";
             again.statusOnly = true;  // the status decides; the page itself is not downloaded
             send(client, request, again, context, [=, done = std::move(done)](const HttpOutcome& second) {
                 // The log line shows the first attempt's error, not the GET's.
                 if (second.ok()) return done(second.response->statusCode && *second.response->statusCode <= 399);
                 qCDebug(lcHttp).noquote() << "checkUrl failed after GET fallback:" << url << first.error->message;
                 done(false);
             });
         });
}

QList<HttpService::ConnectivityProbe> HttpService::defaultProbes()
{
    const QString home = QStringLiteral("国内媒体");
    const QString world = QStringLiteral("国际媒体");
    auto root = [](const char* name) { return ServiceHosts::url(QString::fromLatin1(name), QStringLiteral("/")); };
    return {
        {home, QStringLiteral("央视网"), root("probe_cctv")},
        {home, QStringLiteral("人民网"), root("probe_people")},
        {home, QStringLiteral("新浪新闻"), root("probe_sina")},
        {home, QStringLiteral("澎湃新闻"), root("probe_thepaper")},
        {world, QStringLiteral("BBC"), root("probe_bbc")},
        {world, QStringLiteral("Reuters"), root("probe_reuters")},
        {world, QStringLiteral("NYTimes"), root("probe_nytimes")},
        {world, QStringLiteral("Wikipedia"), root("probe_wikipedia")},
    };
}

void HttpService::runProxyDiagnostics(const std::optional<QString>& proxyHost, const std::optional<int>& proxyPort,
                                      QObject* context,
                                      std::function<void(const QList<ConnectivityProbeResult>&)> done,
                                      const QList<ConnectivityProbe>& probeList)
{
    // An empty probe list means the default probes.
    const QList<ConnectivityProbe> probes = probeList.isEmpty() ? defaultProbes() : probeList;
    // The temporary client and everything in flight go away with this holder.
    auto* holder = new QObject(this);
    auto* client = new QNetworkAccessManager(holder);
    // Follows redirects except from HTTPS to HTTP.
    client->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    if (proxyHost && !proxyHost->trimmed().isEmpty()) {
        // A missing port means 7890.
        const int port = proxyPort.value_or(7890);
        if (validPort(port))
            client->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost->trimmed(), quint16(port)));
        else
            qCWarning(lcHttp) << "diagnostic proxy port" << port << "is outside 1..65535; probing without it";
    }
    // At least one second: a setting of 0 or -3 gives 1000 ms, and 5 gives 5000 ms, used for both
    // connect and receive.
    const int timeoutMs = std::max(1, SettingsStore::proxyTestTimeoutSeconds()) * 1000;
    RequestOptions options;
    options.timeouts = {timeoutMs, timeoutMs};
    options.logFailures = false;
    options.decodeJson = false;  // probe pages are read as plain text, whatever they declare

    struct State {
        QList<ConnectivityProbeResult> results;
        int pending = 0;
    };
    auto state = std::make_shared<State>();
    state->pending = int(probes.size());
    QPointer<QObject> ctx(context);
    const bool hadContext = context != nullptr;
    // Losing the context frees holder. Every PendingRequest uses holder as its context, so each
    // one is dropped and its reply aborted.
    if (context) connect(context, &QObject::destroyed, holder, [holder] { holder->deleteLater(); });

    // Results are pre-filled in probe order, so each answer writes its own index and the order
    // never depends on arrival.
    for (const ConnectivityProbe& probe : probes) state->results.append({probe, false, 0, std::nullopt});
    if (probes.isEmpty()) {
        holder->deleteLater();
        // With no probes, done runs before this method returns.
        if (!hadContext || ctx) done({});
        return;
    }
    for (int i = 0; i < probes.size(); ++i) {
        QNetworkRequest request{QUrl(probes[i].url)};
        request.setRawHeader("User-Agent", "Mozilla/5.0 TovikBox/2.0");
        request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        request.setRawHeader("Cache-Control", "no-cache");
        // Asks for one byte only; a 206 Partial Content answer counts as success.
        request.setRawHeader("Range", "bytes=0-0");
        auto watch = std::make_shared<QElapsedTimer>();
        watch->start();
        send(client, request, options, holder, [=](const HttpOutcome& outcome) {
            ConnectivityProbeResult& r = state->results[i];
            r.latencyMs = watch->elapsed();
            if (outcome.ok()) {
                // A missing status reads as 0, which counts as reachable.
                const int status = outcome.response->statusCode.value_or(0);
                r.success = status < 400;
                if (!r.success) r.error = QStringLiteral("HTTP %1").arg(status);
            } else {
                r.error = outcome.error->message;
            }
            // The last answer frees the temporary client and calls done exactly once.
            if (--state->pending > 0) return;
            holder->deleteLater();
            if (!hadContext || ctx) done(state->results);
        });
    }
}
