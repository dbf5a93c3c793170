/*
 * Adds the gold subcommand, which prints exchange quotes and recycling prices as JSON lines. run
 * either parses a saved exchange report through goldFromExchangePage, or fetches with
 * dailyfetch::goldPrices inside the network loop. Both results reach printGold, which is the only
 * place that decides the exit code.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
int printGold(const dailyfetch::GoldResult& r)
{
    // A result counts as a failure when it is flagged failed or when it carries neither exchange
    // quotes nor recycling quotes. In that case r.error goes to stderr and the exit code is 1.
    if (r.failed || (r.sge.quotes.isEmpty() && r.recycle.isEmpty())) return failWith(r.error, 1);
    // Exchange lines come first, then recycling lines. The "kind" field tells the two apart, and
    // every exchange line repeats the report's single date.
    for (const gold_price::SgeQuote& q : r.sge.quotes)
        printJson({{"kind", "sge"}, {"date", r.sge.date.toStdString()}, {"name", q.name.toStdString()},
                             {"latest", q.latest.toStdString()}, {"high", q.high.toStdString()}, {"low", q.low.toStdString()},
                             {"open", q.open.toStdString()}});
    for (const gold_price::RecycleQuote& q : r.recycle)
        printJson({{"kind", "recycle"}, {"title", q.title.toStdString()}, {"name", q.name.toStdString()},
                             {"price", q.price.toStdString()}, {"unit", q.unit.toStdString()}, {"extra", q.extra.toStdString()},
                             {"change", q.change.toStdString()}, {"date", q.date.toStdString()}, {"url", q.url.toStdString()}});
    return 0;
}
}  // namespace

void addGoldCommand(CLI::App& app, CommandAction& run)
{
    auto fromFile = std::make_shared<ReplyFile>();
    CLI::App* cmd = app.add_subcommand("gold", "Exchange benchmark gold quotes and recycling prices");
    fromFile->addTo(cmd, "the exchange report");
    cmd->callback([fromFile, &run] {
        run = [fromFile] {
            if (fromFile->given())
                return fromFile->print([](const NetReply& r) { return printGold(dailyfetch::goldFromExchangePage(r)); });
            return runNetworkCommand([](Finish finish) {
                dailyfetch::goldPrices(nullptr, dailyfetch::inPlace(), [finish](dailyfetch::GoldResult r) { finish(printGold(r)); });
            });
        };
    });
}
TOVIK_COMMAND(addGoldCommand, gold_price)
