// `tovik search KEYWORDS... [--engine NAME]`: the address the search launcher
// opens for the keywords (nothing is fetched: the launcher only opens it).
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/network/smart_search.h"
#include "service/ServiceHosts.h"
#include <CLI/CLI.hpp>

namespace {
// Keywords stay separate here and are joined only in runSearch; list switches the command to
// printing the engine table.
struct SearchOptions {
    std::vector<std::string> keywords;
    std::string engine;
    bool list = false;
};

// The engine of that name (case ignored); the first, as Enter picks it, for none.
const smart_search::Engine* findEngine(const std::string& name)
{
    // The list is held by reference, so the returned pointer points into that list itself.
    const QList<smart_search::Engine>& engines = smart_search::engines();
    // Requires a non-empty engine list, since first() on an empty QList is undefined.
    if (name.empty()) return &engines.first();
    // The match ignores case only, so bing finds Bing, but any other spelling returns nullptr.
    for (const smart_search::Engine& e : engines)
        if (e.name.compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

int runSearch(const SearchOptions& o)
{
    // --list takes precedence: keywords and --engine are ignored, and nothing is validated.
    if (o.list) {
        for (const smart_search::Engine& e : smart_search::engines())
            printLine(e.name + QLatin1Char('\t') + ServiceHosts::origin(e.host) + e.pathAndQuery);
        return finishOutput();
    }
    const smart_search::Engine* engine = findEngine(o.engine);
    // An unknown engine name fails with the usage exit code.
    if (!engine) {
        return failWith(QStringLiteral("未知的搜索引擎: %1 (tovik search --list)").arg(QString::fromStdString(o.engine)),
                        kUsageExitCode);
    }
    QStringList words;
    // Keywords are joined with single spaces: rust and book become "rust book".
    for (const std::string& w : o.keywords) words << QString::fromStdString(w);
    const std::optional<QString> address =
        smart_search::searchAddress(ServiceHosts::origin(engine->host), *engine, words.join(QLatin1Char(' ')));
    // No address means there was nothing to search for, which is reported as missing keywords with
    // exit code 1.
    if (!address) return failWith(QStringLiteral("请输入搜索关键词"), 1);
    printLine(*address);
    return finishOutput();
}
}  // namespace

void addSearchCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<SearchOptions>();
    CLI::App* cmd = app.add_subcommand("search", "The search address of an engine for keywords (what the launcher opens)");
    cmd->add_option("keywords", o->keywords, "Keywords (joined with spaces)");
    cmd->add_option("--engine", o->engine, "Engine name, e.g. Google, Bing, GitHub, MDN (default 百度; see --list)");
    cmd->add_flag("--list", o->list, "Print the engines with their search addresses");
    // Runs without an event loop, because this command only builds an address.
    cmd->callback([o, &run] { run = [o] { return runSearch(*o); }; });
}
TOVIK_COMMAND(addSearchCommand, smart_search)
