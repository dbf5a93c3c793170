#pragma once
#include <QString>

// Request method of an endpoint. A call sends POST for post and GET otherwise;
// head serves only as a health-check method.
enum class ApiMethod { get, post, head };

// "GET", "POST" or "HEAD".
inline QString methodName(ApiMethod m)
{
    switch (m) {
    case ApiMethod::post: return QStringLiteral("POST");
    case ApiMethod::head: return QStringLiteral("HEAD");
    case ApiMethod::get: break;
    }
    return QStringLiteral("GET");
}

// One named web endpoint known to the API manager.
struct ApiConfig {
    QString id;
    QString url;                      // absolute, with fixed query parameters
    ApiMethod method = ApiMethod::get;
    int retries = 0;                  // further attempts after the first
    int retryDelayMs = 1000;          // wait after attempt n is retryDelayMs * n
    ApiMethod healthCheckMethod = ApiMethod::head;
    bool fallbackToGet = true;        // a failed HEAD check is repeated as GET
    int healthCheckIntervalMs = 0;    // no periodic check under 1000
    int healthCheckTimeoutMs = 5000;
    int failureThreshold = 3;         // consecutive failures that make it unhealthy
    QString category;                 // "system", "tool" or "security"
    QString description;              // Chinese display name
};
