#pragma once
#include "service/HttpService.h"
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <functional>

class QNetworkAccessManager;

// A web data source as a screen describes it.
struct DataSourceRequest {
    QString name;                    // display name; not used by the fetch
    QString url;                     // absolute; also the cache key
    QString method = QStringLiteral("GET");  // "POST" sends a POST without body, anything else a GET
    QMap<QString, QString> headers;
    int cacheDurationSeconds = 300;  // informational: the cache always keeps results 300 s
    HttpService::Timeouts timeouts{15000, 30000};
};

// The decoded JSON value when the body was JSON, otherwise the body text.
struct DataSourceResult {
    std::shared_ptr<const nlohmann::ordered_json> json;
    QString text;
    bool isJson() const { return json != nullptr; }
};

struct DataSourceOutcome {
    std::optional<DataSourceResult> result;
    // Status 400+: kind "server". Failures of the client keep their category
    // in `failure` so the caller can word them itself.
    std::optional<HttpRequestException> error;
};

// Fetches data sources through the caller's client and keeps each result for
// five minutes, keyed by address. The cache lives as long as the process.
class DataSourceService {
public:
    static constexpr int kCacheSeconds = 300;
    using Clock = std::function<QDateTime()>;

    static DataSourceService& instance();

    // A cached result whose expiry lies strictly after now is answered at once
    // (still through the callback) unless forceRefresh. Failures are never cached
    // and leave an older entry untouched.
    void fetch(QNetworkAccessManager* client, const DataSourceRequest& request, bool forceRefresh, QObject* context,
               std::function<void(const DataSourceOutcome&)> done);

    void setClock(Clock clock);  // for tests; the default is the local clock
    void clearForTest() { cache_.clear(); }

private:
    DataSourceService();
    struct CacheEntry {
        DataSourceResult result;
        QDateTime expiresAt;
    };
    QHash<QString, CacheEntry> cache_;
    Clock clock_;
};
