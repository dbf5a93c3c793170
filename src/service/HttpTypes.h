#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <optional>

// What went wrong with a request, as the HTTP layer classifies it. Callers that
// word failures themselves (the hot list view) switch on this.
enum class HttpFailure {
    connectTimeout,   // no request sent within the connect time-out
    sendTimeout,      // the request body did not leave within the send time-out
    receiveTimeout,   // no bytes arrived within the receive time-out
    badResponse,      // status missing or rejected by the status rule
    cancel,           // aborted by the caller
    hostLookup,       // the host name (or the proxy's) could not be resolved
    connectionError,  // refused, reset, closed early, network down
    badCertificate,   // TLS handshake or certificate failure
    unconfigured,     // the host is one of ours that has no server address yet; nothing was sent
    unknown,          // anything else, including an undecodable JSON body
};

// Name of the failure category for developer logs ("connectionTimeout", ...).
QString failureName(HttpFailure failure);

// A failed request: a Chinese message for the user and one of the kinds
// "dns", "timeout", "connection", "server", "cancel", "config" (the host has
// no server address configured), "unknown".
struct HttpRequestException {
    QString kind;
    QString message;
    HttpFailure failure = HttpFailure::unknown;
    std::optional<int> statusCode;  // when a response arrived
};

// A delivered response: status, headers, final address after redirects and the
// body, decoded from JSON when the server declared JSON (else only text).
struct HttpResponse {
    std::optional<int> statusCode;
    QList<QPair<QByteArray, QByteArray>> headers;
    QUrl url;
    QByteArray body;
    std::shared_ptr<const nlohmann::ordered_json> json;  // set when declared and decoded

    bool isJson() const { return json != nullptr; }
    QString text() const { return QString::fromUtf8(body); }
    QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
};

// Exactly one of the two is set.
struct HttpOutcome {
    std::optional<HttpResponse> response;
    std::optional<HttpRequestException> error;
    bool ok() const { return response.has_value(); }
};
