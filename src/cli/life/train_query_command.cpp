/*
 * Adds the train command with two required modes. "number" looks up a train code; "between" lists
 * trains from one station to another. Both accept --date and --from-file. The parse callback
 * records which mode was chosen in TrainOptions::byNumber. run then validates the date range and
 * the mode's arguments. After that, run either parses a saved reply or creates a
 * dailyfetch::TrainClient inside the network loop. Each path ends in printRows, which prints one
 * JSON line per train or fails with exit code 1 on the rows' error.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QDate>
#include <nlohmann/json.hpp>

namespace {
// Holds the options of both modes plus the chosen mode; byNumber is only meaningful after the
// parse callback has run.
struct TrainOptions {
    std::string code, from, to, date;
    ReplyFile fromFile;
    bool byNumber = false;
};

// Shared by both modes and both input paths; an empty row list prints nothing and still returns 0.
int printRows(const train_query::Rows& r)
{
    if (!r.error.isEmpty()) return failWith(r.error, 1);
    for (const train_query::Row& row : r.rows)
        printJson({{"trainCode", row.trainCode.toStdString()}, {"fromStation", row.fromStation.toStdString()},
                             {"toStation", row.toStation.toStdString()}, {"startTime", row.startTime.toStdString()},
                             {"arriveTime", row.arriveTime.toStdString()}, {"duration", row.duration.toStdString()},
                             {"note", row.note.toStdString()}});
    return 0;
}
}  // namespace

void addTrainCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<TrainOptions>();
    CLI::App* cmd = app.add_subcommand("train", "Railway trains by number or between two stations");
    // Exactly one of number or between must be given; CLI11 rejects none or both.
    cmd->require_subcommand(1);
    cmd->add_option("--date", o->date, "Travel date yyyy-MM-dd, today to 30 days ahead (default: today)");
    o->fromFile.addTo(cmd, "the search reply (number) or the left-ticket reply (between)");
    CLI::App* number = cmd->add_subcommand("number", "Stops of a train, or the trains matching a number");
    number->add_option("code", o->code, "Train number, e.g. G1")->required();
    CLI::App* between = cmd->add_subcommand("between", "Trains between two stations");
    between->add_option("from", o->from, "Departure station")->required();
    between->add_option("to", o->to, "Arrival station")->required();
    // --date and --from-file may follow the mode's arguments.
    number->fallthrough();
    between->fallthrough();
    cmd->callback([o, number, &run] {
        // Recorded during parsing because run executes later and only sees o.
        o->byNumber = number->parsed();
        run = [o] {
            // Read once so the default date and both range bounds use the same day.
            const QDate today = QDate::currentDate();
            QDate date = today;
            if (!o->date.empty()) {
                date = QDate::fromString(QString::fromStdString(o->date), QStringLiteral("yyyy-MM-dd"));
                // Both ends are inclusive: today and today plus kPickerDays pass, while yesterday
                // fails with the usage exit code.
                if (!date.isValid() || date < today || date > today.addDays(train_query::kPickerDays))
                    return failWith(QStringLiteral("日期须在今天到 30 天后之间，格式 yyyy-MM-dd"), kUsageExitCode);
            }
            // Upper-cased so a lowercase code such as g1 is searched as G1.
            const QString code = QString::fromStdString(o->code).trimmed().toUpper();
            const QString from = QString::fromStdString(o->from).trimmed(), to = QString::fromStdString(o->to).trimmed();
            // Whitespace-only arguments pass CLI11's required() check and are rejected here with
            // the usage exit code.
            if (o->byNumber && code.isEmpty()) return failWith(QString::fromUtf8(train_query::kEmptyNumber), kUsageExitCode);
            if (!o->byNumber && (from.isEmpty() || to.isEmpty())) return failWith(QString::fromUtf8(train_query::kEmptyStations), kUsageExitCode);
            if (o->fromFile.given())
                return o->fromFile.print([&](const NetReply& page) {
                    if (o->byNumber) {
                        const train_query::Search s = train_query::searchMatches(page.body, page.contentType, code);
                        // Builds Rows by brace initialisation, which relies on Rows listing rows
                        // before error.
                        return printRows({s.rows, s.error});
                    }
                    // Without the station table the codes of the reply's map stand for the stations.
                    return printRows(train_query::leftTicketRows(page.body, page.contentType, from, to));
                });
            // Copied out so the [=] lambda below captures a plain bool instead of needing o.
            const bool byNumber = o->byNumber;
            return runNetworkCommand([=](Finish finish) {
                // Parented to the application object, so Qt deletes it when that object is
                // destroyed rather than when finish is called.
                auto* client = new dailyfetch::TrainClient(QCoreApplication::instance());
                // One completion handler serves both modes, so output and exit codes do not depend
                // on the mode.
                auto done = [finish](train_query::Rows r) { finish(printRows(r)); };
                if (byNumber) client->byNumber(code, date, done);
                else client->byStations(from, to, date, done);
            });
        };
    });
}
TOVIK_COMMAND(addTrainCommand, train_query)
