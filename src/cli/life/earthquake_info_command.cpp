/*
 * Adds the quake subcommand, which prints one JSON line per earthquake in the feed. Parsing
 * happens only when run is later invoked. With --from-file, the reply read from the file goes
 * through earthquake_info::parseFeed. Otherwise dailyfetch::quakes fetches the feed inside the
 * network loop, and its callback prints and passes the exit code to finish. Both paths share
 * printQuakes, so their output is identical.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <QDateTime>
#include <nlohmann/json.hpp>

namespace {
int printQuakes(const earthquake_info::Feed& feed)
{
    // A feed error prints nothing to stdout and exits with 1.
    if (!feed.error.isEmpty()) return failWith(feed.error, 1);
    // Read once, so every item's "ago" is measured from the same instant.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const earthquake_info::Item& i : feed.items)
        printJson({{"mag", earthquake_info::magnitudeText(i.magnitude).toStdString()}, {"place", i.place.toStdString()},
                             {"time", i.timeMs}, {"depth", earthquake_info::depthText(i.depthKm).toStdString()},
                             {"ago", earthquake_info::timeAgo(i.timeMs, now).toStdString()},
                             {"color", earthquake_info::colorName(earthquake_info::magColor(i.magnitude)).toStdString()},
                             {"pulse", earthquake_info::pulses(i.magnitude)}});
    // An empty item list is still a success: no lines are printed and the exit code is 0.
    return 0;
}
}  // namespace

void addQuakeCommand(CLI::App& app, CommandAction& run)
{
    // Held in a shared_ptr because the parser fills it and the stored run lambda reads it after
    // this function has returned.
    auto fromFile = std::make_shared<ReplyFile>();
    CLI::App* cmd = app.add_subcommand("quake", "The 30 latest earthquakes worldwide");
    fromFile->addTo(cmd, "the feed");
    // CLI11 calls this only when quake was chosen; it just stores the action, so nothing is
    // fetched during parsing.
    cmd->callback([fromFile, &run] {
        run = [fromFile] {
            if (fromFile->given())
                return fromFile->print([](const NetReply& r) { return printQuakes(earthquake_info::parseFeed(r.body, r.contentType)); });
            return runNetworkCommand([](Finish finish) {
                // The callback captures finish by value because it fires later from the event
                // loop.
                dailyfetch::quakes(nullptr, dailyfetch::inPlace(), [finish](earthquake_info::Feed f) { finish(printQuakes(f)); });
            });
        };
    });
}
TOVIK_COMMAND(addQuakeCommand, earthquake_info)
