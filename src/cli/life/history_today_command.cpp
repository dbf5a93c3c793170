/*
 * Adds the history subcommand, which prints events for one calendar day as JSON lines. The
 * optional --date MM-DD is turned into a QDate before either path runs, so both the file path and
 * the network path get the same day. An empty event list is not an error: a notice goes to stderr
 * and the exit code stays 0. A feed error gives exit code 1.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <QDate>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {
int printEvents(const history_today::Feed& feed)
{
    if (!feed.error.isEmpty()) return failWith(feed.error, 1);
    // An empty stdout with exit code 0 means the feed had no entries for that day.
    if (feed.events.isEmpty()) {
        std::cerr << history_today::kNoEvents << "\n";
        return 0;
    }
    for (const history_today::Event& e : feed.events)
        printJson({{"year", e.year.toStdString()}, {"title", e.title.toStdString()}, {"desc", e.desc.toStdString()},
                             {"link", e.link.toStdString()}, {"type", e.type.toStdString()}});
    return 0;
}
}  // namespace

void addHistoryCommand(CLI::App& app, CommandAction& run)
{
    auto fromFile = std::make_shared<ReplyFile>();
    // Shared so the option string outlives this function and can be read when run executes.
    auto date = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("history", "Events, births and deaths on this calendar day in past years");
    cmd->add_option("--date", *date, "Calendar day as MM-DD (default: today)");
    fromFile->addTo(cmd, "the month's feed");
    cmd->callback([fromFile, date, &run] {
        run = [fromFile, date] {
            // Used only when --date is absent.
            QDate day = QDate::currentDate();
            if (!date->empty()) {
                // A leap year, so that 02-29 is a valid day.
                day = QDate::fromString(QStringLiteral("2024-") + QString::fromStdString(*date), QStringLiteral("yyyy-MM-dd"));
                // A malformed or impossible day fails before any file or network access with the
                // usage exit code. For example, 13-01 becomes 2024-13-01, which is invalid.
                if (!day.isValid()) return failWith(QStringLiteral("日期格式应为 MM-DD"), kUsageExitCode);
            }
            if (fromFile->given())
                return fromFile->print([day](const NetReply& r) { return printEvents(history_today::parseFeed(r.body, r.contentType, day)); });
            return runNetworkCommand([day](Finish finish) {
                // day is copied into the network lambda, whose callback runs later in the loop.
                dailyfetch::historyDay(day, nullptr, dailyfetch::inPlace(), [finish](history_today::Feed f) { finish(printEvents(f)); });
            });
        };
    });
}
TOVIK_COMMAND(addHistoryCommand, history_today)
