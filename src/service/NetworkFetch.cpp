/*
 * Issues the network requests of several tools, each time building the address through
 * ServiceHosts and sending through ApiManager or HttpService. The HttpResponse is turned into a
 * NetReply by netReplyOf and handed to a reader in the logic namespaces, and the result goes to
 * done. wxCheck chains a second request when the first gives no usable verdict. domainPrices sends
 * to one or two sources in parallel and joins their answers through a shared counter before
 * merging.
 */
#include "service/NetworkFetch.h"
#include "logic/network/ip_lookup.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "service/NetReplyOf.h"
#include "service/ServiceHosts.h"
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace networkfetch {

void ipInfo(const QString& query, QObject* context, std::function<void(const std::optional<NetReply>&)> done)
{
    const std::optional<QString> path = ip_lookup::requestPath(query);
    if (!path) {  // no such address: nothing to ask
        // A zero-delay timer keeps the callback asynchronous even when nothing is sent; with no
        // context, the application object owns the timer.
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [done] { done(std::nullopt); });
        return;
    }
    ApiManager::instance().call(QStringLiteral("ip-info"), ServiceHosts::url(QStringLiteral("ipinfo"), *path), {}, context,
                                [done](const std::optional<HttpResponse>& response) { done(netReplyOf(response)); });
}

void wxCheck(const QString& domain, QObject* context, std::function<void(const wx_domain_check::Result&)> done)
{
    ApiManager::instance().call(
        QStringLiteral("ip-query"), ServiceHosts::url(QStringLiteral("utility_api"), wx_domain_check::checkPath()),
        wx_domain_check::queryParams(domain), context, [domain, context, done](const std::optional<HttpResponse>& response) {
            // A failed request reaches fromService as nullopt through netReplyOf, so both a
            // transport failure and an unusable body lead to the reachability check.
            if (const auto answer = wx_domain_check::fromService(netReplyOf(response))) return done(*answer);
            // No usable answer: all that can be said is whether the site answers.
            HttpService::instance().checkUrl(wx_domain_check::fallbackUrl(domain), context,
                                             [done](bool ok) { done(wx_domain_check::fromReachability(ok)); });
        });
}

void domainPrices(const QString& suffix, QObject* context, std::function<void(const domain_price::Merged&)> done)
{
    // A private client per query, with the user's proxy; it goes when both
    // sources have answered (or the context goes).
    struct Pending {
        // Shared through a shared_ptr by every send callback, so it outlives this function until
        // the last answer arrives.
        std::optional<domain_price::SourceData> vvhan, uapis;
        // Counts the requests still outstanding, raised by fetch before each send.
        int waiting = 0;
    };
    auto pending = std::make_shared<Pending>();
    // Parented to context so it is deleted with it; oneDone deletes it earlier once all answers
    // are in.
    auto* client = new QNetworkAccessManager(context);
    HttpService::applyProxyTo(client);
    auto oneDone = [client, pending, suffix, done] {
        // Example: with both sources, waiting is 2, so the first answer leaves 1 and returns, and
        // the second reaches 0 and merges; with only one source, the first answer merges.
        if (--pending->waiting > 0) return;
        client->deleteLater();
        done(domain_price::merge(suffix, pending->vvhan, pending->uapis));
    };
    HttpService::RequestOptions options;
    options.timeouts = {domain_price::kConnectTimeoutMs, domain_price::kReceiveTimeoutMs};
    options.rejectFromStatus = 300;  // only a 2xx answer carries prices
    // Captures by reference only the locals it uses while this function is still running; the send
    // callback takes copies of what it needs later.
    auto fetch = [&](const QString& host, const QString& path, std::optional<domain_price::SourceData> Pending::*slot,
                     domain_price::SourceData (*read)(const NetReply&)) {
        QUrl url(ServiceHosts::url(host, path));
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("domain"), domain_price::queryValue(suffix));
        url.setQuery(q);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(domain_price::kUserAgent));
        request.setRawHeader("Accept", domain_price::kAccept);
        ++pending->waiting;
        HttpService::send(client, request, options, client, [pending, slot, read, oneDone](const HttpOutcome& o) {
            // When a source fails, its slot stays nullopt, and merge gets nothing from it.
            if (o.ok()) (*pending).*slot = read(*netReplyOf(o.response));  // a failing source is left out
            oneDone();
        });
    };
    fetch(QStringLiteral("domain_price"), domain_price::vvhanPath(), &Pending::vvhan, &domain_price::readVvhan);
    // Without a utility_api address, only one request is counted, so the merge waits for vvhan
    // alone.
    if (ServiceHosts::isConfigured(QStringLiteral("utility_api")))
        fetch(QStringLiteral("utility_api"), domain_price::uapisPath(), &Pending::uapis, &domain_price::readUapis);
}

void translate(const QString& text, const QString& targetName, QObject* context,
               std::function<void(const ai_translation::Outcome&)> done)
{
    // The "/get" path of the translation host carries the text and target as query items;
    // interpret receives nullopt when no response came.
    HttpService::instance().apiGetSafe(ServiceHosts::url(QStringLiteral("translation"), QStringLiteral("/get")),
                                       ai_translation::requestQuery(text, targetName), context,
                                       [done](const std::optional<HttpResponse>& response) {
                                           done(ai_translation::interpret(netReplyOf(response)));
                                       });
}

}  // namespace networkfetch
