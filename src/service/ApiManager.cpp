/*
 * Keeps a registry of named HTTP endpoints with a health status and call statistics for each.
 * call() resolves the address and makes up to retries+1 attempts with growing delays. Each outcome
 * updates health and stats, and events are published on the bus. Health checks run on per-endpoint
 * timers once startHealthChecks() has been called; each check has its own deadline.
 * overallHealth() folds the per-endpoint states into one. The order of use is initialize() to
 * register the defaults, optionally startHealthChecks(), and reloadEndpoints() to re-register
 * endpoints whose addresses changed. The waiter, the logger and the check timings can be replaced,
 * for example in tests.
 */
#include "service/ApiManager.h"
#include "service/EventBus.h"
#include "service/HttpService.h"
#include "service/ServiceHosts.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <numeric>

Q_LOGGING_CATEGORY(lcApi, "tovik.service.api")

namespace {
// Every default endpoint gets a 1 s retry base, a 5 s check timeout and a failure threshold of 3.
// The interval is given in seconds, so 3600 becomes 3 600 000 ms.
ApiConfig endpoint(const char* id, const QString& url, ApiMethod method, int retries, ApiMethod checkMethod,
                   bool fallbackToGet, int intervalSeconds, const char* category, const QString& description)
{
    ApiConfig c;
    c.id = QString::fromLatin1(id);
    c.url = url;
    c.method = method;
    c.retries = retries;
    c.retryDelayMs = 1000;
    c.healthCheckMethod = checkMethod;
    c.fallbackToGet = fallbackToGet;
    c.healthCheckIntervalMs = intervalSeconds * 1000;
    c.healthCheckTimeoutMs = 5000;
    c.failureThreshold = 3;
    c.category = QString::fromLatin1(category);
    c.description = description;
    return c;
}
}  // namespace

// One CallState is shared by all attempts of a single call. deliver() answers at most once,
// because done is moved out and cleared. Nothing is delivered if a context was given and has since
// been destroyed.
struct ApiManager::CallState {
    QString id;
    QString address;
    QVariantMap queryParams;
    int attempts = 1;
    QPointer<QObject> context;
    bool hadContext = false;
    std::function<void(const std::optional<HttpResponse>&)> done;

    void deliver(const std::optional<HttpResponse>& response)
    {
        if (!done || (hadContext && !context)) return;
        auto f = std::move(done);
        done = nullptr;
        f(response);
    }
};

ApiManager& ApiManager::instance()
{
    static ApiManager* manager = new ApiManager();  // lives until the process ends
    return *manager;
}

ApiManager::ApiManager()
{
    // A null argument installs the defaults, so waiter_ and logger_ are never empty.
    setWaiter(nullptr);
    setRequestLogger(nullptr);
}

void ApiManager::setWaiter(Waiter waiter)
{
    // The default waits with a single-shot timer tied to the context, so a pending retry is
    // dropped if that context is destroyed.
    waiter_ = waiter ? std::move(waiter) : [](int ms, QObject* context, std::function<void()> then) {
        QTimer::singleShot(ms, context, std::move(then));
    };
}

void ApiManager::setRequestLogger(RequestLogger logger)
{
    // The default logger does nothing, so callers never have to check for one.
    logger_ = logger ? std::move(logger)
                     : [](const QString&, const QString&, std::optional<int>, std::optional<double>,
                          const std::optional<QString>&) {};
}

// The first-check delay applies to health timers started after this call. The deadline is read
// again by every check.
void ApiManager::setHealthCheckTimings(int firstCheckDelayMs, int checkDeadlineMs)
{
    firstCheckDelayMs_ = firstCheckDelayMs;
    checkDeadlineMs_ = checkDeadlineMs;
}

QList<ApiConfig> ApiManager::defaultEndpoints()
{
    using M = ApiMethod;
    auto config = [](const char* path) { return ServiceHosts::url(QStringLiteral("config"), QString::fromLatin1(path)); };
    auto utility = [](const char* path) { return ServiceHosts::url(QStringLiteral("utility_api"), QString::fromLatin1(path)); };
    auto at = [](const char* host, const char* path) {
        return ServiceHosts::url(QString::fromLatin1(host), QString::fromLatin1(path));
    };
    // Only the host name is used, and only in the endpoint's description.
    const QString ipinfoDomain = QUrl(ServiceHosts::origin(QStringLiteral("ipinfo"))).host();
    return {
        endpoint("update-service", config("/update-info.json"), M::get, 2, M::head, true, 3600, "system", QStringLiteral("应用更新服务")),
        endpoint("remote-config-update", config("/update-info.json"), M::get, 2, M::head, true, 3600, "system", QStringLiteral("远程配置 - 更新信息")),
        endpoint("remote-config-media", config("/media-types.json"), M::get, 2, M::head, true, 3600, "system", QStringLiteral("远程配置 - 媒体类型")),
        endpoint("remote-config-tool-status", config("/tool-status.json"), M::get, 2, M::head, true, 3600, "system", QStringLiteral("远程配置 - 工具状态")),
        endpoint("weather", utility("/api/v1/misc/weather"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("天气查询服务")),
        endpoint("ip-query", at("ipify", "/?format=json"), M::get, 1, M::get, false, 1800, "tool", QStringLiteral("IP查询服务 (ipify)")),
        endpoint("ip-info", at("ipinfo", "/json"), M::get, 1, M::head, true, 1800, "tool", QStringLiteral("IP信息服务 (%1)").arg(ipinfoDomain)),
        endpoint("smart-search", utility("/api/v1/search/aggregate"), M::post, 2, M::head, true, 600, "tool", QStringLiteral("智能搜索服务")),
        endpoint("baidu-hot", at("baidu_hot", "/api/board?platform=wise&tab=realtime"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("百度热搜")),
        endpoint("zhihu-hot", at("zhihu", "/api/v3/feed/topstory/hot-lists/total"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("知乎热榜")),
        endpoint("bili-hot", at("bilibili_api", "/x/web-interface/popular?ps=40&pn=1"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("B站热门")),
        endpoint("cctv-news", at("cctv_news", "/2019/07/ga498086/index.json"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("CCTV新闻")),
        endpoint("tech-news", utility("/api/hotlist?type=36kr"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("科技新闻")),
        endpoint("football-news", utility("/api/hotlist?type=football"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("足球新闻")),
        endpoint("movie-box-office", utility("/api/hotlist?type=maoyan"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("电影票房")),
        endpoint("history-today", at("encyclopedia", "/cms/home/eventsOnHistory"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("历史上的今天")),
        endpoint("earthquake", at("earthquake", "/fdsnws/event/1/query?format=geojson&limit=30&orderby=time"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("地震信息")),
        endpoint("oil-price", at("price_listing", "/oil"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("油价查询")),
        endpoint("gold-price", at("price_listing", "/gold"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("金价查询")),
        endpoint("qq-avatar", utility("/api/v1/social/qq/userinfo"), M::get, 1, M::head, true, 1800, "tool", QStringLiteral("QQ头像查询")),
        endpoint("domain-price", utility("/api/domain"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("域名估价")),
        endpoint("car-info", utility("/api/car"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("车辆信息查询")),
        endpoint("train-query", at("railway_search", "/search/v1/train/search"), M::get, 2, M::head, true, 1800, "tool", QStringLiteral("列车查询")),
        endpoint("language-pack", config("/lang"), M::get, 3, M::head, true, 3600, "system", QStringLiteral("语言包下载服务")),
        endpoint("font-download", config("/fonts"), M::get, 3, M::head, true, 3600, "system", QStringLiteral("字体下载服务")),
        endpoint("ip-ban-list", config("/ip-ban-list.json"), M::get, 1, M::head, true, 3600, "security", QStringLiteral("IP封禁列表服务")),
    };
}

void ApiManager::initialize()
{
    // Only the first call registers anything.
    if (initialized_) return;
    initialized_ = true;
    for (const ApiConfig& c : defaultEndpoints()) registerApi(c);
    qCInfo(lcApi).noquote() << QStringLiteral("[ApiManager] Initialized with %1 endpoints").arg(order_.size());
}

void ApiManager::registerApi(const ApiConfig& config)
{
    // Re-registering an id keeps its place in order_ but resets its health and stats.
    if (!configs_.contains(config.id)) order_.append(config.id);
    configs_.insert(config.id, config);
    health_.insert(config.id, ApiHealthStatus{});
    stats_.insert(config.id, ApiCallStats{});
    // Intervals below 1 s get no timer. Once checks are on, a re-registered endpoint restarts its
    // timers.
    if (healthChecks_ && config.healthCheckIntervalMs >= 1000) startHealthTimer(config);
}

void ApiManager::startHealthChecks()
{
    // Switches checks on once. Endpoints registered later get their timers through registerApi.
    if (healthChecks_) return;
    healthChecks_ = true;
    for (const QString& id : std::as_const(order_)) {
        const ApiConfig& c = configs_[id];
        if (c.healthCheckIntervalMs >= 1000) startHealthTimer(c);
    }
}

void ApiManager::startHealthTimer(const ApiConfig& config)
{
    const QString id = config.id;
    // Any timers the id already has are deleted first, so re-registering never leaves two running.
    // take() on a missing id yields null, and deleting null does nothing.
    delete timers_.take(id);
    delete firstChecks_.take(id);
    auto* periodic = new QTimer(this);
    periodic->setInterval(config.healthCheckIntervalMs);
    connect(periodic, &QTimer::timeout, this, [this, id] { runHealthCheck(id); });
    periodic->start();
    timers_.insert(id, periodic);
    // The periodic timer first fires only after a full interval, up to an hour here. This
    // single-shot check gives an early reading after firstCheckDelayMs_.
    auto* first = new QTimer(this);
    first->setSingleShot(true);
    connect(first, &QTimer::timeout, this, [this, id] { runHealthCheck(id); });
    first->start(firstCheckDelayMs_);
    firstChecks_.insert(id, first);
}

// The waiter, the logger and the check timings are kept.
void ApiManager::resetForTest()
{
    qDeleteAll(timers_);
    qDeleteAll(firstChecks_);
    timers_.clear();
    firstChecks_.clear();
    order_.clear();
    configs_.clear();
    health_.clear();
    stats_.clear();
    initialized_ = false;
    healthChecks_ = false;
}

std::optional<ApiConfig> ApiManager::getConfig(const QString& id) const
{
    auto it = configs_.constFind(id);
    return it == configs_.constEnd() ? std::nullopt : std::optional<ApiConfig>(*it);
}

std::optional<ApiHealthStatus> ApiManager::getHealthStatus(const QString& id) const
{
    auto it = health_.constFind(id);
    return it == health_.constEnd() ? std::nullopt : std::optional<ApiHealthStatus>(*it);
}

std::optional<ApiCallStats> ApiManager::getCallStats(const QString& id) const
{
    auto it = stats_.constFind(id);
    return it == stats_.constEnd() ? std::nullopt : std::optional<ApiCallStats>(*it);
}

ApiHealthState ApiManager::overallHealth() const
{
    // unknown only when nothing is registered. One unhealthy endpoint decides the result at once.
    // For example, states healthy and degraded give degraded. Endpoints still at placeholder
    // addresses are skipped.
    if (order_.isEmpty()) return ApiHealthState::unknown;
    bool degraded = false;
    for (auto it = health_.cbegin(); it != health_.cend(); ++it) {
        if (!isConfigured(it.key())) continue;
        if (it->state == ApiHealthState::unhealthy) return ApiHealthState::unhealthy;
        degraded = degraded || it->state == ApiHealthState::degraded;
    }
    return degraded ? ApiHealthState::degraded : ApiHealthState::healthy;
}

bool ApiManager::isConfigured(const QString& id) const
{
    auto it = configs_.constFind(id);
    // An endpoint whose URL is still a placeholder counts as not configured.
    return it != configs_.constEnd() && !ServiceHosts::isPlaceholderAddress(QUrl(it->url));
}

void ApiManager::reloadEndpoints()
{
    // Before initialize() there is nothing to compare against.
    if (!initialized_) return;
    QStringList changed;
    for (const ApiConfig& c : defaultEndpoints()) {
        auto it = configs_.constFind(c.id);
        // Unchanged URLs are skipped. A new id or a changed URL is re-registered, which resets its
        // state; the reset state is then published and checked at once.
        if (it != configs_.constEnd() && it->url == c.url) continue;
        registerApi(c);
        changed << c.id;
    }
    if (!changed.isEmpty())
        qCInfo(lcApi).noquote() << "[ApiManager] endpoints at new addresses:" << changed.join(QStringLiteral(", "));
    for (const QString& id : std::as_const(changed)) {
        publishHealth(id);
        runHealthCheck(id);
    }
}

void ApiManager::call(const QString& id, const std::optional<QString>& overrideUrl, const QVariantMap& queryParams,
                      QObject* context, std::function<void(const std::optional<HttpResponse>&)> done)
{
    auto state = std::make_shared<CallState>();
    state->id = id;
    state->context = context;
    state->hadContext = context != nullptr;
    state->done = std::move(done);
    auto it = configs_.constFind(id);
    // The unknown-id answer goes through the event loop, so done never runs inside call().
    if (it == configs_.constEnd()) {
        qCCritical(lcApi).noquote() << "[ApiManager] API not registered:" << id;
        QTimer::singleShot(0, this, [state] { state->deliver(std::nullopt); });
        return;
    }
    // An override changes only where this call goes. Health, stats and the logger still use the
    // registered id and URL.
    state->address = overrideUrl.value_or(it->url);
    state->queryParams = queryParams;
    // For example, retries 2 gives 3 attempts.
    state->attempts = it->retries + 1;
    // A placeholder address delivers no response and records nothing in health or stats.
    if (ServiceHosts::isPlaceholderAddress(QUrl(state->address))) {
        // No server address yet: nothing to try, nothing to record.
        qCDebug(lcApi).noquote() << "[ApiManager]" << id << "is not configured";
        QTimer::singleShot(0, this, [state] { state->deliver(std::nullopt); });
        return;
    }
    attempt(state, 1);
}

void ApiManager::attempt(std::shared_ptr<CallState> state, int n)
{
    auto it = configs_.constFind(state->id);
    // The config is looked up again on every attempt, since a retry may come after
    // re-registration.
    if (it == configs_.constEnd()) return state->deliver(std::nullopt);  // unregistered meanwhile
    const ApiConfig config = *it;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();

    auto handle = [this, state, n, config, clock](std::optional<HttpResponse> response, std::optional<int> failedStatus) {
        const double ms = double(clock->elapsed());
        // Only a status below 400 is a success. A 404 is recorded as "Status: 404", and a response
        // without a status as "Status: null".
        if (response && response->statusCode && *response->statusCode < 400) {
            recordSuccess(state->id, ms, *response->statusCode);
            return state->deliver(response);
        }
        const std::optional<int> status = response ? response->statusCode : failedStatus;
        recordFailure(state->id, QStringLiteral("Status: ") + (status ? QString::number(*status) : QStringLiteral("null")));
        // After the last attempt, the caller gets no response.
        if (n >= state->attempts) return state->deliver(std::nullopt);
        qCInfo(lcApi).noquote() << QStringLiteral("[ApiManager] Retrying %1 (attempt %2/%3)").arg(state->id).arg(n + 1).arg(state->attempts);
        // The delay grows with each attempt: with the 1000 ms base, it is 1000 ms before attempt 2
        // and 2000 ms before attempt 3.
        waiter_(config.retryDelayMs * n, this, [this, state, n] { attempt(state, n + 1); });
    };

    HttpService& http = HttpService::instance();
    if (config.method == ApiMethod::post) {
        // POST gets only the address; queryParams are used on the GET path only.
        http.apiPost(state->address, this, [handle](const std::optional<HttpResponse>& r) { handle(r, std::nullopt); });
    } else {
        // apiGet rather than apiGetSafe, so a rejected status is recorded as itself.
        http.apiGet(state->address, state->queryParams, this, [handle](const HttpOutcome& outcome) {
            if (outcome.ok()) return handle(outcome.response, std::nullopt);
            handle(std::nullopt, outcome.error->statusCode);
        });
    }
}

void ApiManager::healthSuccess(ApiHealthStatus& h, double ms)
{
    h.state = ApiHealthState::healthy;
    h.lastCheck = QDateTime::currentDateTime();
    h.consecutiveFailures = 0;
    h.responseTimes.append(ms);
    while (h.responseTimes.size() > ApiHealthStatus::kMaxResponseTimes) h.responseTimes.removeFirst();
    h.averageResponseTime = std::accumulate(h.responseTimes.cbegin(), h.responseTimes.cend(), 0.0) / h.responseTimes.size();
}

void ApiManager::healthFailure(ApiHealthStatus& h, int threshold)
{
    h.lastCheck = QDateTime::currentDateTime();
    ++h.consecutiveFailures;
    // With threshold 3, the first two failures in a row give degraded and the third gives
    // unhealthy. A success resets the count.
    h.state = h.consecutiveFailures >= threshold ? ApiHealthState::unhealthy : ApiHealthState::degraded;
}

void ApiManager::publishHealth(const QString& id)
{
    auto it = health_.constFind(id);
    if (it == health_.constEnd()) return;
    // The state goes out as an int in the event map.
    EventBus::instance().emitEvent(QStringLiteral("api:health:changed"),
                                   {{QStringLiteral("id"), id}, {QStringLiteral("state"), int(it->state)}});
}

void ApiManager::recordSuccess(const QString& id, double ms, int status)
{
    // An id unregistered while its call was running is ignored. Total response time adds up only
    // successful calls.
    if (!health_.contains(id)) return;
    healthSuccess(health_[id], ms);
    ApiCallStats& s = stats_[id];
    ++s.totalCalls;
    ++s.successCalls;
    s.totalResponseTime += ms;
    EventBus::instance().emitEvent(QStringLiteral("api:call:success"),
                                   {{QStringLiteral("id"), id}, {QStringLiteral("responseTime"), ms}});
    publishHealth(id);
    logger_(id, configs_.value(id).url, status, ms, std::nullopt);
}

void ApiManager::recordFailure(const QString& id, const QString& error)
{
    if (!health_.contains(id)) return;
    healthFailure(health_[id], configs_.value(id).failureThreshold);
    ApiCallStats& s = stats_[id];
    ++s.totalCalls;
    ++s.failedCalls;
    EventBus::instance().emitEvent(QStringLiteral("api:call:failed"),
                                   {{QStringLiteral("id"), id}, {QStringLiteral("error"), error}});
    publishHealth(id);
    logger_(id, configs_.value(id).url, std::nullopt, std::nullopt, error);
    qCWarning(lcApi).noquote() << QStringLiteral("[ApiManager] %1 failed: %2").arg(id, error);
}

// Health checks change only the health status and its published event, never stats or call events.
void ApiManager::runHealthCheck(const QString& id)
{
    auto it = configs_.constFind(id);
    // Unknown and unconfigured endpoints are never checked.
    if (it == configs_.constEnd() || !isConfigured(id)) return;
    const ApiConfig config = *it;
    struct Check {
        bool finished = false;
        QElapsedTimer clock;
    };
    auto check = std::make_shared<Check>();
    check->clock.start();
    // The deadline timer and checkUrl both call conclude. The first one wins, so an answer that
    // arrives after the deadline is ignored. An id removed in the meantime is skipped.
    auto conclude = [this, id, check](bool ok) {
        if (check->finished) return;
        check->finished = true;
        auto h = health_.find(id);
        if (h == health_.end()) return;
        if (ok)
            healthSuccess(*h, double(check->clock.elapsed()));
        else
            healthFailure(*h, configs_.value(id).failureThreshold);
        publishHealth(id);
    };
    QTimer::singleShot(checkDeadlineMs_, this, [conclude] { conclude(false); });
    HttpService::CheckOptions options;
    options.method = methodName(config.healthCheckMethod);
    options.timeoutMs = config.healthCheckTimeoutMs;
    options.fallbackToGet = config.fallbackToGet;
    // The check always targets the registered URL, using the endpoint's own method, timeout and
    // GET fall-back.
    HttpService::instance().checkUrl(config.url, this, conclude, options);
}
