/*
 * Adds the oil subcommand, which prints retail fuel prices and an optional price announcement as
 * JSON lines. OilOptions keeps the positional region and the reply-file option in one shared
 * object. run reads it after parsing. Both the file path (oilFromRetailPage) and the network path
 * (dailyfetch::oilPrices) end in printOil. printOil filters rows by region and decides the exit
 * code.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
// Positional region and reply file, kept in one object so a single shared_ptr keeps both alive for
// run.
struct OilOptions {
    std::string region;
    ReplyFile fromFile;
};

int printOil(const dailyfetch::OilResult& r, const QString& region)
{
    // With no retail rows the command fails with r.error, even when an announcement was found.
    if (r.retail.rows.isEmpty()) return failWith(r.error, 1);
    QList<oil_price::Row> rows;
    for (const oil_price::Row& row : r.retail.rows)
        if (region.isEmpty() || row.region == region) rows << row;
    // A region that matches no row fails with exit code 1 before anything is printed, including
    // the announcement.
    if (rows.isEmpty()) return failWith(QStringLiteral("未找到地区 ") + region, 1);
    // When present, the announcement is printed as a "notice" line ahead of all price lines.
    if (r.announcement)
        printJson({{"kind", "notice"}, {"title", r.announcement->title.toStdString()},
                             {"date", r.announcement->date.toStdString()}, {"summary", r.announcement->summary.toStdString()},
                             {"url", r.announcement->url.toStdString()}});
    for (const oil_price::Row& row : rows)
        printJson({{"kind", "price"}, {"region", row.region.toStdString()}, {"p92", row.p92.toStdString()},
                             {"p95", row.p95.toStdString()}, {"p98", row.p98.toStdString()}, {"p0", row.p0.toStdString()},
                             {"updated", r.retail.updated.toStdString()}});
    return 0;
}
}  // namespace

void addOilCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<OilOptions>();
    CLI::App* cmd = app.add_subcommand("oil", "Retail fuel prices by region and the latest price announcement");
    cmd->add_option("region", o->region, "Keep only this region (exact name)");
    o->fromFile.addTo(cmd, "the retail price page");
    cmd->callback([o, &run] {
        run = [o] {
            const QString region = QString::fromStdString(o->region).trimmed();
            if (o->fromFile.given())
                return o->fromFile.print([&](const NetReply& r) { return printOil(dailyfetch::oilFromRetailPage(r), region); });
            // region is copied here because the fetch callback fires later from the event loop.
            return runNetworkCommand([region](Finish finish) {
                dailyfetch::oilPrices(nullptr, dailyfetch::inPlace(), [finish, region](dailyfetch::OilResult r) { finish(printOil(r, region)); });
            });
        };
    });
}
TOVIK_COMMAND(addOilCommand, oil_price)
