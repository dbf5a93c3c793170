/*
 * Implements the timestamp subcommand. With no VALUE it prints the current Unix time in seconds;
 * otherwise it prints whatever timestamp_converter::convertForCli returns, and exits 1 when that
 * is empty.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/calculator/timestamp_converter.h"
#include <CLI/CLI.hpp>
#include <QDateTime>

void addTimestampCommand(CLI::App& app, CommandAction& run)
{
    auto value = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand(
        "timestamp", "Unix seconds (1-10 digits) or milliseconds (13 digits) to local time, or "
                     "'yyyy-MM-dd HH:mm:ss' local time to seconds and milliseconds; the current seconds without VALUE");
    cmd->add_option("VALUE", *value, "A timestamp or a local date-time");
    cmd->callback([value, &run] {
        run = [value] {
            if (value->empty()) {
                // Milliseconds since the epoch are divided by 1000 through floorDiv, giving whole
                // seconds.
                printLine(QString::number(timestamp_converter::floorDiv(QDateTime::currentMSecsSinceEpoch(), 1000)));
                return 0;
            }
            const QString text = QString::fromStdString(*value);
            const std::optional<QString> converted = timestamp_converter::convertForCli(text);
            if (!converted) return failWith(QStringLiteral("无效的时间戳: ") + text, 1);
            printLine(*converted);
            return 0;
        };
    });
}
TOVIK_COMMAND(addTimestampCommand, timestamp_converter)
