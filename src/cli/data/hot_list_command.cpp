/*
 * Implements the hot subcommand, which prints a trending list as one JSON object per line. Once
 * the source id is resolved, the data comes either from a saved reply given through ReplyFile or
 * from one live fetch through DataSourceService. Both paths end in printItems, which parses with
 * the origins configured in ServiceHosts and numbers the items. With --list the command prints
 * each source id and name instead.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "logic/data/hot_sources.h"
#include "service/DataSourceService.h"
#include "service/HttpService.h"
#include "service/ServiceHosts.h"
#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <nlohmann/json.hpp>

namespace {
struct HotOptions {
    std::string source;
    ReplyFile fromFile;
    bool list = false;
};

// Builds the host name to origin map that the URL builder and the list parsers take, with one
// entry per name from hot_sources::hostNames.
hot_sources::Origins configuredOrigins()
{
    hot_sources::Origins origins;
    for (const QString& name : hot_sources::hostNames()) origins.insert(name, ServiceHosts::origin(name));
    return origins;
}

// One JSON line per item, or the list view's message on stderr.
int printItems(const hot_sources::Source& source, const hot_sources::Data& data, const hot_sources::Origins& origins)
{
    const std::optional<hot_sources::Items> items = hot_sources::parse(source, data, origins);
    if (!items || items->isEmpty()) return failWith(hot_sources::emptyMessage(), 1);
    // Ranks start at 1 through the pre-increment and follow the order the parser returned.
    int rank = 0;
    for (const hot_sources::Item& item : *items) {
        // ordered_json keeps keys in insertion order, so every line reads rank, title, url, hot,
        // desc.
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["rank"] = ++rank;
        line["title"] = item.title.toStdString();
        line["url"] = item.url.toStdString();
        line["hot"] = item.hot.toStdString();
        line["desc"] = item.desc.toStdString();
        printJson(line);
    }
    return 0;
}

// One fetch as the list view makes it (its client's time-outs, headers and
// proxy), past the cache and without the automatic retry.
int fetchAndPrint(const hot_sources::Source& source)
{
    // runNetworkCommand hands over finish, which the reply callback calls with the exit code.
    // Because source is captured by reference, the caller's Source must outlive the request.
    return runNetworkCommand([&source](Finish finish) {
        const hot_sources::Origins origins = configuredOrigins();
        // The manager is parented to the application instance, so Qt releases it with the
        // application rather than at the end of this lambda.
        auto* client = new QNetworkAccessManager(QCoreApplication::instance());
        HttpService::applyProxyTo(client);
        DataSourceRequest request;
        request.name = source.name;
        request.url = hot_sources::sourceUrl(source, origins);
        request.headers = hot_sources::requestHeaders();
        request.timeouts = {hot_sources::kConnectTimeoutMs, hot_sources::kReceiveTimeoutMs};
        // origins is captured by value, because this lambda's locals are gone by the time the
        // reply can arrive.
        DataSourceService::instance().fetch(client, request, true, client, [&source, origins, finish](const DataSourceOutcome& outcome) {
            if (outcome.result) {
                hot_sources::Data data;
                data.json = outcome.result->json;
                data.text = outcome.result->text;
                return finish(printItems(source, data, origins));
            }
            // An outcome without a result is read as carrying an error; describeFailure turns it
            // into the list view's message, and the exit code is 1.
            const HttpRequestException& e = *outcome.error;
            finish(failWith(hot_sources::describeFailure(e.kind, e.message, e.statusCode).message, 1));
        });
    });
}

// A saved page or document as the list parsers take it: JSON when it is an
// object or array, else text.
hot_sources::Data dataOf(const NetReply& reply)
{
    if (reply.json && (reply.json->is_object() || reply.json->is_array())) {
        hot_sources::Data d;
        d.json = reply.json;
        return d;
    }
    return hot_sources::Data::fromText(QString::fromUtf8(reply.body));
}
}  // namespace

void addHotCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<HotOptions>();
    CLI::App* cmd = app.add_subcommand("hot", "A trending list as JSON lines (rank, title, url, hot, desc)");
    cmd->add_option("source", o->source, "List source: a list tool id, weibo_hot or douyin_hot (see --list)");
    cmd->add_flag("--list", o->list, "Print the list sources with their names");
    o->fromFile.addTo(cmd, "the fetched page or JSON");
    cmd->callback([o, &run] {
        run = [o]() -> int {
            if (o->list) {
                for (const hot_sources::Source& s : hot_sources::sources()) printLine(s.id + QLatin1Char('\t') + s.name);
                return 0;
            }
            // Without --list a source id is required; a missing or unknown id is a usage error
            // rather than exit 1.
            if (o->source.empty()) return failWith(QStringLiteral("缺少列表来源 (tovik hot --list)"), kUsageExitCode);
            const hot_sources::Source* source = hot_sources::findSource(QString::fromStdString(o->source));
            if (!source)
                return failWith(QStringLiteral("未知的列表来源: ") + QString::fromStdString(o->source), kUsageExitCode);
            // A saved reply skips the network entirely and goes through the same printItems as a
            // live one.
            if (o->fromFile.given())
                return o->fromFile.print([&](const NetReply& r) { return printItems(*source, dataOf(r), configuredOrigins()); });
            return fetchAndPrint(*source);
        };
    });
}
TOVIK_COMMAND(addHotCommand, hotboard, bili_hot, baidu_hot, zhihu_hot, cctv_news, tech_news, football_news, movie_box_office)
