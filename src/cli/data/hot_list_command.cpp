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
    std::string fromFile;
    bool list = false;
    bool hasFromFile = false;
};

hot::Origins configuredOrigins()
{
    hot::Origins origins;
    for (const QString& name : hot::hostNames()) origins.insert(name, ServiceHosts::origin(name));
    return origins;
}

// One JSON line per item, or the list view's message on stderr.
int printItems(const hot::Source& source, const hot::Data& data, const hot::Origins& origins)
{
    const std::optional<hot::Items> items = hot::parse(source, data, origins);
    if (!items || items->isEmpty()) return failWith(hot::emptyMessage(), 1);
    int rank = 0;
    for (const hot::Item& item : *items) {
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
int fetchAndPrint(const hot::Source& source)
{
    return runNetworkCommand([&source](Finish finish) {
        const hot::Origins origins = configuredOrigins();
        auto* client = new QNetworkAccessManager(QCoreApplication::instance());
        HttpService::applyProxyTo(client);
        DataSourceRequest request;
        request.name = source.name;
        request.url = hot::sourceUrl(source, origins);
        request.headers = hot::requestHeaders();
        request.timeouts = {hot::kConnectTimeoutMs, hot::kReceiveTimeoutMs};
        DataSourceService::instance().fetch(client, request, true, client, [&source, origins, finish](const DataSourceOutcome& outcome) {
            if (outcome.result) {
                hot::Data data;
                data.json = outcome.result->json;
                data.text = outcome.result->text;
                return finish(printItems(source, data, origins));
            }
            const HttpRequestException& e = *outcome.error;
            finish(failWith(hot::describeFailure(e.kind, e.message, e.statusCode).message, 1));
        });
    });
}

// A saved page or document as the list parsers take it: JSON when it is an
// object or array, else text.
hot::Data dataOf(const NetReply& reply)
{
    if (reply.json && (reply.json->is_object() || reply.json->is_array())) {
        hot::Data d;
        d.json = reply.json;
        return d;
    }
    return hot::Data::fromText(QString::fromUtf8(reply.body));
}
}  // namespace

void addHotCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<HotOptions>();
    CLI::App* cmd = app.add_subcommand("hot", "A trending list as JSON lines (rank, title, url, hot, desc)");
    cmd->add_option("source", o->source, "List source: a list tool id, weibo_hot or douyin_hot (see --list)");
    cmd->add_flag("--list", o->list, "Print the list sources with their names");
    CLI::Option* file = cmd->add_option("--from-file", o->fromFile,
                                        "Read the fetched page or JSON from FILE (- = stdin); nothing is sent");
    cmd->callback([o, file, &run] {
        o->hasFromFile = file->count() > 0;
        run = [o]() -> int {
            if (o->list) {
                for (const hot::Source& s : hot::sources()) printLine(s.id + QLatin1Char('\t') + s.name);
                return 0;
            }
            if (o->source.empty()) return failWith(QStringLiteral("缺少列表来源 (tovik hot --list)"), kUsageExitCode);
            const hot::Source* source = hot::findSource(QString::fromStdString(o->source));
            if (!source)
                return failWith(QStringLiteral("未知的列表来源: ") + QString::fromStdString(o->source), kUsageExitCode);
            if (o->hasFromFile) {
                const std::optional<NetReply> reply = readReplyFile(o->fromFile);
                if (!reply) return kUsageExitCode;
                return printItems(*source, dataOf(*reply), configuredOrigins());
            }
            return fetchAndPrint(*source);
        };
    });
}
TOVIK_COMMAND(addHotCommand, hotboard, bili_hot, baidu_hot, zhihu_hot, cctv_news, tech_news, football_news, movie_box_office)
