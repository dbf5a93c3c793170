#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/InputFile.h"
#include "logic/data/hot_sources.h"
#include "service/DataSourceService.h"
#include "service/HttpService.h"
#include "service/ServiceHosts.h"
#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTimer>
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
    static int argc = 1;
    static char name[] = "tovik";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // The failure is printed once, in the list's words; the HTTP layer's
    // developer line would repeat it.
    QLoggingCategory::setFilterRules(QStringLiteral("tovik.service.http.warning=false"));
    const hot::Origins origins = configuredOrigins();
    QNetworkAccessManager client;
    HttpService::applyProxyTo(&client);
    DataSourceRequest request;
    request.name = source.name;
    request.url = hot::sourceUrl(source, origins);
    request.headers = hot::requestHeaders();
    request.timeouts = {hot::kConnectTimeoutMs, hot::kReceiveTimeoutMs};
    int code = 1;
    QTimer::singleShot(0, &app, [&] {
        DataSourceService::instance().fetch(&client, request, true, &app, [&](const DataSourceOutcome& outcome) {
            if (outcome.result) {
                hot::Data data;
                data.json = outcome.result->json;
                data.text = outcome.result->text;
                code = printItems(source, data, origins);
            } else {
                const HttpRequestException& e = *outcome.error;
                code = failWith(hot::describeFailure(e.kind, e.message, e.statusCode).message, 1);
            }
            QCoreApplication::exit(code);
        });
    });
    app.exec();
    return code;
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
                const std::optional<QByteArray> bytes = readWholeInput(o->fromFile);
                if (!bytes) return kUsageExitCode;
                return printItems(*source, hot::Data::fromBody(*bytes), configuredOrigins());
            }
            return fetchAndPrint(*source);
        };
    });
}
TOVIK_COMMAND(addHotCommand, hotboard, bili_hot, baidu_hot, zhihu_hot, cctv_news, tech_news, football_news, movie_box_office)
