#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <QDateTime>
#include <nlohmann/json.hpp>

namespace {
int printQuakes(const quake::Feed& feed)
{
    if (!feed.error.isEmpty()) return failWith(feed.error, 1);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const quake::Item& i : feed.items)
        printJson({{"mag", quake::magnitudeText(i.magnitude).toStdString()}, {"place", i.place.toStdString()},
                             {"time", i.timeMs}, {"depth", quake::depthText(i.depthKm).toStdString()},
                             {"ago", quake::timeAgo(i.timeMs, now).toStdString()},
                             {"color", quake::colorName(quake::magColor(i.magnitude)).toStdString()},
                             {"pulse", quake::pulses(i.magnitude)}});
    return 0;
}
}  // namespace

void addQuakeCommand(CLI::App& app, CommandAction& run)
{
    auto fromFile = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("quake", "The 30 latest earthquakes worldwide");
    CLI::Option* file = cmd->add_option("--from-file", *fromFile, "Read the feed from FILE (- = stdin); nothing is sent");
    cmd->callback([fromFile, file, &run] {
        const bool hasFile = file->count() > 0;
        run = [fromFile, hasFile] {
            if (hasFile) {
                const auto page = readReplyFile(*fromFile);
                return page ? printQuakes(quake::parseFeed(page->body, page->contentType)) : kUsageExitCode;
            }
            return runNetworkCommand([](Finish finish) {
                dailyfetch::quakes(nullptr, dailyfetch::inPlace(), [finish](quake::Feed f) { finish(printQuakes(f)); });
            });
        };
    });
}
TOVIK_COMMAND(addQuakeCommand, earthquake_info)
