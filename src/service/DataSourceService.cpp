/*
 * Answers data-source fetches from a per-URL in-memory cache or by sending the request through
 * HttpService, and caches each successful result for kCacheSeconds. The clock is injectable. fetch
 * reads it once and uses that instant both to test freshness and to stamp the new entry, so an
 * entry expires kCacheSeconds after its request started, not after it finished. Cached and network
 * answers both reach the caller through the done callback after fetch has returned.
 */
#include "service/DataSourceService.h"
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <nlohmann/json.hpp>

DataSourceService& DataSourceService::instance()
{
    static DataSourceService* service = new DataSourceService();  // lives until the process ends
    return *service;
}

DataSourceService::DataSourceService() : clock_([] { return QDateTime::currentDateTime(); }) {}

// An empty Clock falls back to the local clock, so clock_ is never empty when fetch calls it.
void DataSourceService::setClock(Clock clock) { clock_ = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }; }

void DataSourceService::fetch(QNetworkAccessManager* client, const DataSourceRequest& request, bool forceRefresh,
                              QObject* context, std::function<void(const DataSourceOutcome&)> done)
{
    const QDateTime now = clock_();
    auto cached = cache_.constFind(request.url);
    // Freshness is strict: an entry stamped at T plus 300 s counts as expired when now is exactly
    // that instant.
    if (!forceRefresh && cached != cache_.constEnd() && cached->expiresAt > now) {
        // Answer asynchronously like a real fetch, so callers see one order of events.
        QPointer<QObject> ctx(context);
        // Separates "no context given", which always delivers, from "context given and since
        // destroyed", which delivers nothing; the QPointer alone reads null in both cases.
        const bool hadContext = context != nullptr;
        const DataSourceResult result = cached->result;
        // The timer belongs to the context, or to the client without one, so Qt drops it if that
        // object dies first. The result was copied, so a later overwrite of the entry cannot
        // change this answer.
        QTimer::singleShot(0, context ? context : static_cast<QObject*>(client), [ctx, hadContext, result, done] {
            if (!hadContext || ctx) done(DataSourceOutcome{result, std::nullopt});
        });
        return;
    }

    QNetworkRequest netRequest{QUrl(request.url)};
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        netRequest.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    HttpService::RequestOptions options;
    // Compared case-insensitively: "post" sends a POST, while "PUT" or any other method sends a
    // GET.
    options.verb = request.method.toUpper() == QLatin1String("POST") ? "POST" : "GET";
    options.timeouts = request.timeouts;
    options.rejectFromStatus = 400;
    // Sites declare their pages loosely (HTML sent as JSON and the reverse):
    // the body is JSON when it decodes as JSON, else text, whatever it says.
    options.sniffJson = true;
    const QString url = request.url;
    HttpService::send(client, netRequest, options, context, [this, url, now, done](const HttpOutcome& outcome) {
        // Returning before the insert keeps an older entry, even an expired one, in place.
        if (!outcome.ok()) return done(DataSourceOutcome{std::nullopt, outcome.error});
        DataSourceResult result;
        const HttpResponse& response = *outcome.response;
        // With sniffing, json is set only for an object or array body; a body such as 42 comes
        // back as text.
        if (response.json)
            result.json = response.json;
        else
            result.text = response.text();
        cache_.insert(url, CacheEntry{result, now.addSecs(kCacheSeconds)});
        done(DataSourceOutcome{result, std::nullopt});
    });
}
