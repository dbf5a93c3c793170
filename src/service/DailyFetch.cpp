/*
 * Fetches the pages behind the everyday-information tools and turns them into outcome values. Each
 * entry point sends its requests through ApiManager or HttpService, turns a reply into a NetReply,
 * and passes the parsing to the caller's Offload through `compute`, whose result then reaches
 * `done`. Gold prices request two pages at once, join them in bothPages, then fetch recycle
 * articles one at a time, all sharing one heap GoldLoad that the pending callbacks keep alive. Oil
 * prices chain the retail page, the announcement listing and the announcement detail; only the
 * retail page can fail the result. TrainClient has its own network manager and keeps the station
 * table after its first successful load.
 */
#include "service/DailyFetch.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "service/NetReplyOf.h"
#include "service/ServiceHosts.h"
#include "logic/shared/page_text.h"
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <memory>

namespace dailyfetch {

namespace {
// Runs a computation through the offload and hands its value on.
template <typename T>
void compute(const Offload& offload, std::function<T()> work, std::function<void(T)> then)
{
    // The value sits in a shared optional because the offload may run `work` on another thread and
    // may drop either part; `then` delivers only when `work` stored a value, so a `then` without
    // its work does nothing.
    auto value = std::make_shared<std::optional<T>>();
    offload([value, work = std::move(work)] { value->emplace(work()); },
            [value, then = std::move(then)] {
                if (*value) then(std::move(**value));
            });
}

// Prefixes the HTTP layer's message with the load-failed text used by the gold, oil, quake and
// history results.
QString loadFailed(const HttpRequestException& e) { return QStringLiteral("加载失败: ") + e.message; }
}  // namespace

// The command-line offload runs the work and then its continuation at once on the calling thread,
// so `done` has been called before the request callback returns.
Offload inPlace()
{
    return [](std::function<void()> work, std::function<void()> then) {
        work();
        then();
    };
}

void weather(const QString& city, QObject* context, const Offload& offload, std::function<void(weather::Outcome)> done)
{
    // Goes through ApiManager, so the "weather" endpoint's retries, counters and events apply; the
    // city is trimmed before it becomes the "city" query parameter.
    ApiManager::instance().call(QStringLiteral("weather"), std::nullopt, {{QStringLiteral("city"), city.trimmed()}}, context,
                                [offload, done](const std::optional<HttpResponse>& r) {
                                    // When ApiManager delivers nothing (unknown id, unconfigured
                                    // host, or every attempt failed), an empty NetReply is still
                                    // parsed, so the kernel decides the outcome for a missing
                                    // reply.
                                    const NetReply p = r ? netReplyOf(*r) : NetReply{};
                                    compute<weather::Outcome>(offload, [p] { return weather::fromReply(p.status, p.body, p.contentType); }, done);
                                });
}

void car(const QString& keyword, QObject* context, const Offload& offload, std::function<void(car_info::Outcome)> done)
{
    // Same pattern as weather, for the "car-info" endpoint with the trimmed keyword as the
    // "keyword" parameter.
    ApiManager::instance().call(QStringLiteral("car-info"), std::nullopt, {{QStringLiteral("keyword"), keyword.trimmed()}},
                                context, [offload, done](const std::optional<HttpResponse>& r) {
                                    const NetReply p = r ? netReplyOf(*r) : NetReply{};
                                    compute<car_info::Outcome>(offload, [p] { return car_info::fromReply(p.status, p.body, p.contentType); }, done);
                                });
}

void qq(const QString& number, QObject* context, const Offload& offload, std::function<void(qq_avatar::Outcome)> done)
{
    // Bypasses ApiManager: the kernel builds the address from the utility_api origin and the
    // number, and HttpService sends it directly.
    const QString url = qq_avatar::requestUrl(ServiceHosts::origin(QStringLiteral("utility_api")), number);
    HttpService::instance().apiGet(url, {}, context, [offload, done](const HttpOutcome& o) {
        // On a failed request the outcome has no value and the prefixed message, and nothing is
        // parsed.
        if (!o.ok()) return done({std::nullopt, QStringLiteral("请求异常: ") + o.error->message});
        const NetReply p = netReplyOf(*o.response);
        compute<qq_avatar::Outcome>(offload, [p] { return qq_avatar::fromReply(p.body, p.contentType); }, done);
    });
}

// ---- gold ----

namespace {
// Shared state of one gold load: the two page outcomes as they arrive, in either order, the
// accumulated result, and the article candidates with the index of the next one to fetch.
struct GoldLoad {
    QObject* context;
    Offload offload;
    std::function<void(GoldResult)> done;
    std::optional<HttpOutcome> exchange, column;
    GoldResult result;
    QList<gold_price::Candidate> candidates;
    int next = 0;
};

void finishGold(const std::shared_ptr<GoldLoad>& load)
{
    GoldResult& r = load->result;
    // The error is set only when both the exchange quotes and the recycle list are empty; partial
    // data is delivered without an error.
    if (r.sge.quotes.isEmpty() && r.recycle.isEmpty()) r.error = QStringLiteral("未能解析黄金价格数据");
    load->done(std::move(r));
}

void nextArticle(const std::shared_ptr<GoldLoad>& load)
{
    // Articles are fetched one after another. With 3 candidates and a larger kArticlesFetched,
    // next goes 0, 1, 2 and then 3 ≥ size finishes; with more candidates, the limit stops the walk
    // first.
    if (load->next >= load->candidates.size() || load->next >= gold_price::kArticlesFetched) return finishGold(load);
    // next is incremented before the request, so a failed or unreadable article still moves the
    // walk on.
    const gold_price::Candidate c = load->candidates[load->next++];
    HttpService::instance().apiGet(c.url, {}, load->context, [load, c](const HttpOutcome& o) {
        if (!o.ok()) return nextArticle(load);  // one failed article is skipped
        const NetReply p = netReplyOf(*o.response);
        compute<std::optional<gold_price::RecycleQuote>>(
            load->offload,
            [p, c] { return gold_price::parseRecycleArticle(c.title, page_text::pageText(p.body, p.contentType), c.url); },
            [load](std::optional<gold_price::RecycleQuote> q) {
                // A quote is appended only when the article yielded one; either way the walk
                // continues.
                if (q) load->result.recycle << *q;
                nextArticle(load);
            });
    });
}

void bothPages(const std::shared_ptr<GoldLoad>& load)
{
    // Whichever page answers first returns here. The second arrival finds both outcomes set and
    // carries on, so the parse runs once.
    if (!load->exchange || !load->column) return;
    // The exchange page is checked first, so when both pages fail the message is the exchange
    // page's. The failed result carries no quotes and no articles.
    for (const HttpOutcome* o : {&*load->exchange, &*load->column})
        if (!o->ok()) {
            GoldResult failed;
            failed.failed = true;
            failed.error = loadFailed(*o->error);
            return load->done(std::move(failed));
        }
    const NetReply exchange = netReplyOf(*load->exchange->response);
    const NetReply column = netReplyOf(*load->column->response);
    // The gold_news origin is passed to findRecycleArticles together with the column page text.
    const QString origin = ServiceHosts::origin(QStringLiteral("gold_news"));
    using Parsed = std::pair<gold_price::SgeData, QList<gold_price::Candidate>>;
    compute<Parsed>(
        load->offload,
        [exchange, column, origin] {
            // Both pages are parsed in one offload job; its continuation stores the quotes and
            // candidates and then starts the article walk.
            return Parsed{gold_price::parseSgeQuotes(page_text::pageText(exchange.body, exchange.contentType)),
                          gold_price::findRecycleArticles(page_text::pageText(column.body, column.contentType), origin)};
        },
        [load](Parsed parsed) {
            load->result.sge = std::move(parsed.first);
            load->candidates = std::move(parsed.second);
            nextArticle(load);
        });
}
}  // namespace

void goldPrices(QObject* context, const Offload& offload, std::function<void(GoldResult)> done)
{
    // The load is heap-shared because both request callbacks and the later article steps must
    // reach the same state after this function returns.
    auto load = std::make_shared<GoldLoad>();
    load->context = context;
    load->offload = offload;
    load->done = std::move(done);
    // The two requests are sent without waiting for each other; bothPages joins them.
    HttpService::instance().apiGet(ServiceHosts::url(QStringLiteral("gold_exchange"), QStringLiteral("/sjzx/yshqbg")), {},
                                   context, [load](const HttpOutcome& o) {
                                       load->exchange = o;
                                       bothPages(load);
                                   });
    HttpService::instance().apiGet(ServiceHosts::url(QStringLiteral("gold_news"), QStringLiteral("/home/lm70/")), {},
                                   context, [load](const HttpOutcome& o) {
                                       load->column = o;
                                       bothPages(load);
                                   });
}

GoldResult goldFromExchangePage(const NetReply& page)
{
    // Reads the exchange page alone, with no article walk, so the error depends only on whether
    // any quotes were parsed.
    GoldResult r;
    r.sge = gold_price::parseSgeQuotes(page_text::pageText(page.body, page.contentType));
    if (r.sge.quotes.isEmpty()) r.error = QStringLiteral("未能解析黄金价格数据");
    return r;
}

// ---- oil ----

OilResult oilFromRetailPage(const NetReply& page)
{
    // When no rows parse, error is set from kNoRows but failed stays false; that flag marks only a
    // page that could not be loaded.
    OilResult r;
    r.retail = oil_price::parseRetailPrices(page_text::pageText(page.body, page.contentType));
    if (r.retail.rows.isEmpty()) r.error = QString::fromUtf8(oil_price::kNoRows);
    return r;
}

void oilPrices(QObject* context, const Offload& offload, std::function<void(OilResult)> done)
{
    HttpService::instance().apiGet(
        ServiceHosts::url(QStringLiteral("oil_price"), QStringLiteral("/oilprice.html")), {}, context,
        [context, offload, done](const HttpOutcome& o) {
            // Only a failure of the retail page sets failed; every later step falls back to
            // delivering the retail result.
            if (!o.ok()) {
                OilResult failed;
                failed.failed = true;
                failed.error = loadFailed(*o.error);
                return done(std::move(failed));
            }
            const NetReply retail = netReplyOf(*o.response);
            compute<OilResult>(offload, [retail] { return oilFromRetailPage(retail); }, [context, offload, done](OilResult result) {
                // The announcement is optional: any failure below leaves it out.
                auto shared = std::make_shared<OilResult>(std::move(result));
                // The listing address is requested and also passed to findLatestAnnouncement
                // together with the page text.
                const QString listingUrl = ServiceHosts::url(QStringLiteral("ndrc"), QStringLiteral("/xwdt/xwfb/"));
                HttpService::instance().apiGet(listingUrl, {}, context, [=](const HttpOutcome& l) {
                    if (!l.ok()) return done(std::move(*shared));
                    const NetReply listing = netReplyOf(*l.response);
                    compute<std::optional<oil_price::Candidate>>(
                        offload,
                        [listing, listingUrl] {
                            return oil_price::findLatestAnnouncement(page_text::pageText(listing.body, listing.contentType), listingUrl);
                        },
                        [=](std::optional<oil_price::Candidate> c) {
                            // With no announcement found, the retail result goes out without one.
                            if (!c) return done(std::move(*shared));
                            HttpService::instance().apiGet(c->url, {}, context, [=](const HttpOutcome& a) {
                                if (!a.ok()) return done(std::move(*shared));
                                const NetReply page = netReplyOf(*a.response);
                                compute<oil_price::Announcement>(
                                    offload,
                                    [page, c] { return oil_price::parseAnnouncementDetail(*c, page_text::pageText(page.body, page.contentType)); },
                                    [=](oil_price::Announcement ann) {
                                        // The announcement is set only after its detail page has
                                        // loaded and parsed.
                                        shared->announcement = std::move(ann);
                                        done(std::move(*shared));
                                    });
                            });
                        });
                });
            });
        });
}

// ---- lists ----

void quakes(QObject* context, const Offload& offload, std::function<void(earthquake_info::Feed)> done)
{
    // The feed path comes from the kernel; a failed request gives an empty list plus the
    // load-failed message.
    HttpService::instance().apiGet(ServiceHosts::url(QStringLiteral("earthquake"), earthquake_info::feedPath()), {}, context,
                                   [offload, done](const HttpOutcome& o) {
                                       if (!o.ok()) return done({{}, loadFailed(*o.error)});
                                       const NetReply p = netReplyOf(*o.response);
                                       compute<earthquake_info::Feed>(offload, [p] { return earthquake_info::parseFeed(p.body, p.contentType); }, done);
                                   });
}

void historyDay(const QDate& day, QObject* context, const Offload& offload, std::function<void(history_today::Feed)> done)
{
    // The day picks the feed path and is also passed to the parser.
    HttpService::instance().apiGet(ServiceHosts::url(QStringLiteral("encyclopedia"), history_today::feedPath(day)), {}, context,
                                   [day, offload, done](const HttpOutcome& o) {
                                       if (!o.ok()) return done({{}, loadFailed(*o.error)});
                                       const NetReply p = netReplyOf(*o.response);
                                       compute<history_today::Feed>(offload, [p, day] { return history_today::parseFeed(p.body, p.contentType, day); }, done);
                                   });
}

// ---- trains ----

TrainClient::TrainClient(QObject* parent, Offload offload)
    : QObject(parent), client_(new QNetworkAccessManager(this)), offload_(std::move(offload))
{
    // The proxy is applied here because this manager is separate from HttpService's own.
    HttpService::applyProxyTo(client_);
}

void TrainClient::get(const QString& url, const QByteArray& cookie, std::function<void(const NetReply&, const QString&)> done)
{
    QNetworkRequest request{QUrl(url)};
    // Fixed headers built by the kernel from the railway_ticket origin are set on every request.
    for (const auto& [name, value] : train_query::defaultHeaders(ServiceHosts::origin(QStringLiteral("railway_ticket"))))
        request.setRawHeader(name, value);
    // No cookie jar: the only cookie sent is the one a query sets itself.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    // With manual cookie load and save, no Set-Cookie from a reply is kept and no stored cookie is
    // added.
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // An empty cookie adds no header; the search, stops and station-table requests pass an empty
    // one.
    if (!cookie.isEmpty()) request.setRawHeader("Cookie", cookie);
    HttpService::RequestOptions options;
    options.timeouts = {train_query::kConnectTimeoutMs, train_query::kReceiveTimeoutMs};
    // Statuses from 500 are rejected by the HTTP layer here; lower error statuses reach the
    // callers, which is why byStations checks the table's status itself.
    options.rejectFromStatus = 500;
    // Bodies reach the kernels undecoded, together with their content type.
    options.decodeJson = false;
    HttpService::send(client_, request, options, this, [done](const HttpOutcome& o) {
        // A failure delivers an empty NetReply with the message, and callers test only the
        // message.
        if (!o.ok()) return done(NetReply{}, o.error->message);
        done(netReplyOf(*o.response), QString());
    });
}

void TrainClient::byNumber(const QString& input, const QDate& date, Done done)
{
    // An input of only spaces becomes empty and ends with kEmptyNumber without any request.
    const QString code = input.trimmed().toUpper();
    if (code.isEmpty()) return done({{}, QString::fromUtf8(train_query::kEmptyNumber)});
    get(ServiceHosts::url(QStringLiteral("railway_search"), train_query::searchPath(code, date)), {},
        [this, code, date, done](const NetReply& p, const QString& error) {
            if (!error.isEmpty()) return done({{}, error});
            compute<train_query::Search>(offload_, [p, code] { return train_query::searchMatches(p.body, p.contentType, code); },
                                   [this, date, done](train_query::Search s) {
                                       // When the search reports an error or finds no train
                                       // number, its rows (possibly empty) and its error are
                                       // delivered without a stops request.
                                       if (!s.error.isEmpty() || s.trainNo.isEmpty()) return done({s.rows, s.error});
                                       get(ServiceHosts::url(QStringLiteral("railway_ticket"), train_query::stopsPath(s.trainNo, date)), {},
                                           [this, s, done](const NetReply& sp, const QString& error) {
                                               if (!error.isEmpty()) return done({{}, error});
                                               compute<std::optional<QList<train_query::Row>>>(
                                                   offload_, [sp] { return train_query::stopRows(sp.body, sp.contentType); },
                                                   [s, done](std::optional<QList<train_query::Row>> stops) {
                                                       // No stops value means the reply could not be read
                                                       // (kBadFormat). An empty stops list falls back to
                                                       // the search rows.
                                                       if (!stops) return done({{}, QString::fromUtf8(train_query::kBadFormat)});
                                                       done({stops->isEmpty() ? s.rows : *stops, QString()});
                                                   });
                                           });
                                   });
        });
}

void TrainClient::byStations(const QString& fromInput, const QString& toInput, const QDate& date, Done done)
{
    const QString from = fromInput.trimmed(), to = toInput.trimmed();
    if (from.isEmpty() || to.isEmpty()) return done({{}, QString::fromUtf8(train_query::kEmptyStations)});
    // With a table already loaded, or one set with setStationTable, the table request is skipped.
    if (!stations_.isEmpty()) return leftTickets(from, to, date, std::move(done));
    get(ServiceHosts::url(QStringLiteral("railway_ticket"), train_query::stationTablePath()), {},
        [this, from, to, date, done](const NetReply& p, const QString& error) {
            if (!error.isEmpty()) return done({{}, error});
            // A table answered with an error status is a failed load and is not kept.
            if (p.status.value_or(0) >= 400)
                return done({{}, HttpService::makeFailure(HttpFailure::badResponse, p.status).message});
            compute<QHash<QString, QString>>(
                offload_, [p] { return train_query::parseStationTable(page_text::pageText(p.body, p.contentType)); },
                [this, from, to, date, done](QHash<QString, QString> table) {
                    // An empty table is rejected and not kept, so the next query loads it again.
                    if (table.isEmpty()) return done({{}, QString::fromUtf8(train_query::kBadFormat)});
                    stations_ = std::move(table);
                    leftTickets(from, to, date, done);
                });
        });
}

void TrainClient::leftTickets(const QString& from, const QString& to, const QDate& date, Done done)
{
    // Station names must match table keys exactly after trimming; an unknown name ends with
    // kUnknownStation without a request.
    const QString fromCode = stations_.value(from), toCode = stations_.value(to);
    if (fromCode.isEmpty() || toCode.isEmpty()) return done({{}, QString::fromUtf8(train_query::kUnknownStation)});
    get(ServiceHosts::url(QStringLiteral("railway_ticket"), train_query::leftTicketPath(date, fromCode, toCode)),
        train_query::stationCookie(from, fromCode, to, toCode, date), [this, from, to, done](const NetReply& p, const QString& error) {
            if (!error.isEmpty()) return done({{}, error});
            compute<train_query::Rows>(offload_, [p, from, to] { return train_query::leftTicketRows(p.body, p.contentType, from, to); }, done);
        });
}

}  // namespace dailyfetch
