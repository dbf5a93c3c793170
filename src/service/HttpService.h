#pragma once
#include "service/HttpTypes.h"
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

Q_DECLARE_LOGGING_CATEGORY(lcHttp)

// The process-wide HTTP layer: a configuration client (relative paths on the
// configuration server, "Accept: application/json") and an API client
// (absolute addresses), the user's proxy applied to both, every failure turned
// into an HttpRequestException, a reachability test and a proxy diagnostic.
//
// Asynchronous style, used by every network service and tool: an operation
// takes a context QObject and a callback. The callback runs once on the UI
// thread when the operation completes, unless the context has been destroyed
// first; destroying the context also aborts the request. Pass the screen (or
// service) that wants the answer as context.
class HttpService : public QObject {
    Q_OBJECT
public:
    // Per-reply time-outs, in milliseconds.
    //  connect: from the start until the request has been sent;
    //  receive: longest silence (no bytes) once the request is out.
    // A time-out left unset takes the API client's (apiTimeouts(): 15 s and
    // 30 s unless changed), so no request can hang for ever by omission; 0
    // switches one off on purpose.
    struct Timeouts {
        std::optional<int> connectMs;
        std::optional<int> receiveMs;
    };
    static constexpr int kDefaultConnectMs = 15000;
    static constexpr int kDefaultReceiveMs = 30000;

    // Requests at or above this status are failures ("bad response"); below
    // it they are delivered. The main clients use 500.
    static constexpr int kRejectFromStatus = 500;

    static HttpService& instance();

    // Builds both clients and applies the proxy; a second call does nothing.
    void initialize();
    bool isInitialized() const { return initialized_; }

    // Applies the stored proxy settings (SettingsStore) to both clients:
    //  enabled + "custom" + host + port 1..65535 -> that HTTP proxy;
    //  enabled + "custom" + host + other port    -> direct connections (no proxy);
    //  enabled + "custom" + empty host           -> unchanged;
    //  otherwise (disabled, "system")            -> the platform's proxy resolution.
    void applyProxySettings();

    // Gives a caller's own client the custom proxy when one is in effect
    // (enabled, "custom", host not empty; direct connections when its port is
    // not 1..65535); otherwise does nothing.
    static void applyProxyTo(QNetworkAccessManager* client);

    // GET of a path on the configuration server. `object` is the JSON object
    // (and `body` the bytes it was read from), or null: with `error` empty for
    // "no document" (HTTP 400+, failure of the client, declared JSON that is
    // no object) and with `error` set when the body did not decode to an object.
    struct FetchJsonResult {
        std::shared_ptr<const nlohmann::ordered_json> object;
        QByteArray body;
        QString error;
    };
    void fetchJson(const QString& path, QObject* context, std::function<void(const FetchJsonResult&)> done);

    // GET through the API client. Status 400..499 and every failure come back
    // as the outcome's error.
    void apiGet(const QString& url, const QVariantMap& queryParams, QObject* context,
                std::function<void(const HttpOutcome&)> done);
    // apiGet that gives nothing on failure.
    void apiGetSafe(const QString& url, const QVariantMap& queryParams, QObject* context,
                    std::function<void(const std::optional<HttpResponse>&)> done);
    // POST without body; any status below 500 is delivered, failures give nothing.
    void apiPost(const QString& url, QObject* context, std::function<void(const std::optional<HttpResponse>&)> done);

    // Whether the address answers below 400. Any method other than GET is sent
    // as HEAD; a failed HEAD (time-out, connection error, 500+) is repeated as
    // GET when fallbackToGet. A HEAD answered 405 is false without fallback.
    struct CheckOptions {
        QString method = QStringLiteral("HEAD");
        std::optional<int> timeoutMs;  // receive time-out; 5000 when not given
        bool fallbackToGet = true;
        bool healthCheck = true;       // failures are logged at debug level
    };
    void checkUrl(const QString& url, QObject* context, std::function<void(bool)> done, const CheckOptions& options);
    void checkUrl(const QString& url, QObject* context, std::function<void(bool)> done)
    {
        checkUrl(url, context, std::move(done), CheckOptions{});
    }

    // One site of the proxy diagnostic.
    struct ConnectivityProbe {
        QString group;  // "国内媒体" or "国际媒体"
        QString name;
        QString url;
    };
    struct ConnectivityProbeResult {
        ConnectivityProbe probe;
        bool success = false;
        qint64 latencyMs = 0;
        std::optional<QString> error;
    };
    // The eight probe sites, in order, at the addresses of ServiceHosts.
    static QList<ConnectivityProbe> defaultProbes();
    // Fetches every probe at once through a temporary client (through the HTTP
    // proxy host:port, 7890 when no port, when a host is given) and delivers one
    // result per probe in probe order. Time-outs: proxyTestTimeoutSeconds.
    void runProxyDiagnostics(const std::optional<QString>& proxyHost, const std::optional<int>& proxyPort,
                             QObject* context, std::function<void(const QList<ConnectivityProbeResult>&)> done,
                             const QList<ConnectivityProbe>& probes = {});

    // The generic request under all of the above, for services and tools with
    // their own client: sends `verb` with the per-reply time-outs (those the
    // caller leaves unset are the API client's), decodes the
    // body, applies the status rule (statuses >= rejectFromStatus fail) and maps
    // failures. `healthCheck` lowers the failure log line to debug level.
    // An address on an unconfigured host (ServiceHosts) is not requested: it
    // fails on the next turn of the event loop with kind "config".
    struct RequestOptions {
        QByteArray verb = "GET";
        QByteArray body;
        Timeouts timeouts;
        int rejectFromStatus = kRejectFromStatus;
        bool healthCheck = false;
        bool logFailures = true;
        bool decodeJson = true;   // false: the body stays text whatever its declared type
        // Decode every body that is a JSON object or array, whatever its declared
        // type (large ones off the UI thread); other bodies stay text.
        bool sniffJson = false;
        bool statusOnly = false;  // deliver once the status line arrives; the body is not read
        // Called with the Content-Type of the final (non-redirect) answer once its
        // headers arrive: true delivers it as statusOnly does (headers, final
        // address, no body), so a large media file is not read only to be dropped.
        std::function<bool(const QByteArray& contentType)> headersOnlyWhen;
    };
    static void send(QNetworkAccessManager* client, const QNetworkRequest& request, const RequestOptions& options,
                     QObject* context, std::function<void(const HttpOutcome&)> done);

    // The Chinese message and kind for a failure category.
    static HttpRequestException makeFailure(HttpFailure failure, std::optional<int> status = std::nullopt,
                                            const QString& detail = QString());

    QNetworkAccessManager* configClient() const { return configClient_; }
    QNetworkAccessManager* apiClient() const { return apiClient_; }
    Timeouts configTimeouts() const { return configTimeouts_; }
    Timeouts apiTimeouts() const { return apiTimeouts_; }
    // Shorter time-outs for tests; the defaults are 10 s / 30 s and 15 s / 30 s.
    void setTimeouts(Timeouts config, Timeouts api);

private:
    HttpService() = default;
    bool initialized_ = false;
    QNetworkAccessManager* configClient_ = nullptr;
    QNetworkAccessManager* apiClient_ = nullptr;
    Timeouts configTimeouts_{10000, 30000};
    Timeouts apiTimeouts_{kDefaultConnectMs, kDefaultReceiveMs};
};
