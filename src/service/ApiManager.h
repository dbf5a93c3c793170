#pragma once
#include "class/ApiConfig.h"
#include "class/ApiHealthState.h"
#include "service/HttpTypes.h"
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QTimer;

// Rolling health of one endpoint.
struct ApiHealthStatus {
    ApiHealthState state = ApiHealthState::unknown;
    std::optional<QDateTime> lastCheck;  // time of the last recorded success or failure
    int consecutiveFailures = 0;
    QList<double> responseTimes;         // the last 100, milliseconds, oldest first
    double averageResponseTime = 0;
    static constexpr int kMaxResponseTimes = 100;
};

// Counters of ApiManager::call (health checks do not count).
struct ApiCallStats {
    int totalCalls = 0;
    int successCalls = 0;
    int failedCalls = 0;
    double totalResponseTime = 0;  // milliseconds; failures add 0
};

// The registry of named web endpoints: configuration, health record and call
// counters per endpoint, a periodic health check each, and `call` with retries.
// Every outcome is published on the EventBus ("api:call:success" or
// "api:call:failed", then "api:health:changed" with "state" as the int of
// ApiHealthState) and handed to the request logger (the GUI injects the
// activity log; the command line keeps the default, which writes nothing).
// The periodic health checks run only after startHealthChecks() (the GUI's
// start-up calls it), so a command-line call sends just its own requests.
// Asynchronous style as in HttpService: callback + context object.
class ApiManager : public QObject {
    Q_OBJECT
public:
    static ApiManager& instance();

    // Registers the endpoint table in order (once per process).
    void initialize();
    bool isInitialized() const { return initialized_; }

    // Stores the configuration (replacing one with the same id), with a fresh
    // health record and zeroed counters, and starts its health-check timer when
    // the interval is at least one second and health checks have been started.
    void registerApi(const ApiConfig& config);
    // Starts the health-check timers of every endpoint, registered now or later
    // (first check after the first-check delay, then one per interval).
    void startHealthChecks();

    // Requests the endpoint (or overrideUrl) with retries; delivers the response
    // of the first attempt answering below 400, or nothing when every attempt
    // failed or the id is unknown. Never fails otherwise.
    void call(const QString& id, const std::optional<QString>& overrideUrl, const QVariantMap& queryParams,
              QObject* context, std::function<void(const std::optional<HttpResponse>&)> done);

    std::optional<ApiConfig> getConfig(const QString& id) const;
    std::optional<ApiHealthStatus> getHealthStatus(const QString& id) const;
    std::optional<ApiCallStats> getCallStats(const QString& id) const;
    QStringList registeredIds() const { return order_; }

    // unknown with no endpoints; else the worst state of the configured
    // endpoints, those still unknown counting as healthy. Endpoints on an
    // unconfigured host are left out.
    ApiHealthState overallHealth() const;

    // False when the endpoint's address lies on a host that has no server
    // address yet (ServiceHosts): it is not health-checked, not counted in the
    // overall state, and `call` gives nothing at once without a request.
    bool isConfigured(const QString& id) const;

    // Runs one health check of the endpoint now (nothing for an unconfigured one).
    void runHealthCheck(const QString& id);

    // After a service host changed: registers the endpoint table again at the
    // current addresses. Endpoints whose address changed get fresh records and
    // are checked at once; the others keep theirs.
    void reloadEndpoints();

    // The endpoint table at the addresses of ServiceHosts, in registration order.
    static QList<ApiConfig> defaultEndpoints();

    // --- hooks for tests and for the log ---
    // Waits `ms` and then runs `then` (unless `context` is gone). Default: a timer.
    using Waiter = std::function<void(int ms, QObject* context, std::function<void()> then)>;
    void setWaiter(Waiter waiter);
    // Writes one request to the activity log. Default: nothing is written.
    using RequestLogger = std::function<void(const QString& id, const QString& url, std::optional<int> status,
                                             std::optional<double> responseTimeMs, const std::optional<QString>& error)>;
    void setRequestLogger(RequestLogger logger);
    // Delay of the first health check after a timer starts (30 s) and the limit
    // of one whole check (8 s).
    void setHealthCheckTimings(int firstCheckDelayMs, int checkDeadlineMs);
    // Forgets every endpoint, stops every timer and health checks; initialize()
    // may run again.
    void resetForTest();

private:
    ApiManager();
    struct CallState;
    void attempt(std::shared_ptr<CallState> state, int n);
    void recordSuccess(const QString& id, double ms, int status);
    void recordFailure(const QString& id, const QString& error);
    void healthSuccess(ApiHealthStatus& h, double ms);
    void healthFailure(ApiHealthStatus& h, int threshold);
    void publishHealth(const QString& id);
    void startHealthTimer(const ApiConfig& config);

    bool initialized_ = false;
    bool healthChecks_ = false;
    QStringList order_;
    QMap<QString, ApiConfig> configs_;
    QMap<QString, ApiHealthStatus> health_;
    QMap<QString, ApiCallStats> stats_;
    QMap<QString, QTimer*> timers_;
    QMap<QString, QTimer*> firstChecks_;
    Waiter waiter_;
    RequestLogger logger_;
    int firstCheckDelayMs_ = 30000;
    int checkDeadlineMs_ = 8000;
};
