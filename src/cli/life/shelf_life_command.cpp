/*
 * Computes a product's expiry from its production date and one shelf-life duration, and prints
 * three plain text lines. Nothing is fetched, so run calls runShelfLife directly. The options are
 * kept as strings, so "given" means non-empty, and every value is checked inside runShelfLife
 * rather than by CLI11. Errors about which option was chosen use the usage exit code; bad values
 * use 1.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/life/shelf_life.h"
#include <CLI/CLI.hpp>

namespace {
struct ShelfOptions {
    // Strings rather than numbers, so an absent option can be told apart by empty().
    std::string produced, today, days, months, years;
};

// Strict yyyy-MM-dd; any other text gives an invalid QDate, which the callers test with isValid().
QDate readDate(const std::string& text) { return QDate::fromString(QString::fromStdString(text), QStringLiteral("yyyy-MM-dd")); }

int runShelfLife(const ShelfOptions& o)
{
    // Exactly one unit is allowed. For example, --days 30 --months 1 counts 2 and fails with the
    // usage exit code.
    const int given = int(!o.days.empty()) + int(!o.months.empty()) + int(!o.years.empty());
    if (given != 1) return failWith(QStringLiteral("须给出 --days、--months、--years 之一"), kUsageExitCode);
    const QDate produced = readDate(o.produced);
    // A bad date is reported with exit code 1, not the usage code.
    if (!produced.isValid()) return failWith(QStringLiteral("无效的日期: ") + QString::fromStdString(o.produced), 1);
    const QDate today = o.today.empty() ? QDate::currentDate() : readDate(o.today);
    if (!today.isValid()) return failWith(QStringLiteral("无效的日期: ") + QString::fromStdString(o.today), 1);
    // The check above guarantees exactly one non-empty text, so this chain picks the option that
    // was given.
    const auto [text, unit] = !o.days.empty()     ? std::pair(o.days, shelf_life::Unit::Days)
                              : !o.months.empty() ? std::pair(o.months, shelf_life::Unit::Months)
                                                  : std::pair(o.years, shelf_life::Unit::Years);
    const qint64 amount = shelf_life::parseAmount(QString::fromStdString(text));
    const std::optional<shelf_life::Status> s = shelf_life::status(produced, amount, unit, today);
    // A missing status is reported as a duration that is not an integer of at least 1, quoting the
    // raw option text.
    if (!s) return failWith(QStringLiteral("保质期时长须为不小于 1 的整数: ") + QString::fromStdString(text), 1);
    // Plain lines in a fixed order, expiry then headline then day count, rather than JSON.
    printLine(s->expiryText());
    printLine(s->headline());
    printLine(s->daysText());
    return 0;
}
}  // namespace

void addShelfLifeCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<ShelfOptions>();
    CLI::App* cmd = app.add_subcommand("shelf-life", "Expiry date of a product from its production date and shelf life");
    cmd->add_option("--produced", o->produced, "Production date yyyy-MM-dd")->required();
    cmd->add_option("--days", o->days, "Shelf life in days");
    cmd->add_option("--months", o->months, "Shelf life in months");
    cmd->add_option("--years", o->years, "Shelf life in years");
    cmd->add_option("--today", o->today, "Today's date yyyy-MM-dd (default: the system date)");
    cmd->callback([o, &run] { run = [o] { return runShelfLife(*o); }; });
}
TOVIK_COMMAND(addShelfLifeCommand, shelf_life)
