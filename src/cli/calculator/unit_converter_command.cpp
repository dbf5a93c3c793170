/*
 * Implements the unit subcommand in two modes. With --list it prints every unit of every category
 * as tab-separated lines. Otherwise exactly four positional arguments give a category, a value and
 * two units of that category. The category and units are looked up from the given text, and
 * convertText then converts by their display names; an empty result from it marks a value that did
 * not parse.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/shared/number_format.h"
#include "logic/calculator/unit_converter.h"
#include <CLI/CLI.hpp>

namespace {
struct UnitOptions {
    bool list = false;
    std::vector<std::string> args;  // KIND VALUE FROM TO
};

int runUnit(const UnitOptions& o)
{
    if (o.list) {
        for (const unit_converter::Category& c : unit_converter::categories()) {
            for (const unit_converter::Unit& u : c.units) {
                // Temperature categories print "-" in the factor column; every other unit's factor
                // is formatted by formatTrimmedFixed with 6 as its precision argument.
                const QString factor = c.isTemperature() ? QStringLiteral("-") : formatTrimmedFixed(u.factor, 6);
                printLine(c.id + QLatin1Char('\t') + u.id + QLatin1Char('\t') + u.name + QLatin1Char('\t') + factor);
            }
        }
        return 0;
    }
    // Any argument count other than four, including none at all without --list, is a usage error.
    if (o.args.size() != 4) return failWith(QStringLiteral("用法: tovik unit KIND VALUE FROM TO"), kUsageExitCode);
    const QString kind = QString::fromStdString(o.args[0]);
    const unit_converter::Category* category = unit_converter::findCategory(kind);
    if (!category) return failWith(QStringLiteral("未知的类别 '%1'（tovik unit --list 列出全部）").arg(kind), kUsageExitCode);
    const unit_converter::Unit* from = unit_converter::findUnit(*category, QString::fromStdString(o.args[2]));
    const unit_converter::Unit* to = unit_converter::findUnit(*category, QString::fromStdString(o.args[3]));
    if (!from || !to) {
        // When both units are unknown, the FROM argument is the one reported, because from is
        // null.
        const QString bad = QString::fromStdString(from ? o.args[3] : o.args[2]);
        return failWith(QStringLiteral("未知的单位 '%1'（tovik unit --list 列出全部）").arg(bad), kUsageExitCode);
    }
    const QString value = QString::fromStdString(o.args[1]);
    // The conversion is given the display names of the found category and units, not the text the
    // user typed.
    const QString result = unit_converter::convertText(category->name, from->name, to->name, value);
    if (result.isEmpty()) return failWith(QStringLiteral("无效的数值: ") + value, 1);
    printLine(result);
    return 0;
}
}  // namespace

void addUnitCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<UnitOptions>();
    CLI::App* cmd = app.add_subcommand("unit", "Convert VALUE from one unit to another of the same KIND; --list shows every unit");
    cmd->add_flag("--list", o->list, "One line per unit: kind id, unit id, Chinese name, factor");
    cmd->add_option("ARGS", o->args, "KIND VALUE FROM TO (ids or Chinese names; -- before a negative VALUE)");
    cmd->callback([o, &run] { run = [o] { return runUnit(*o); }; });
}
TOVIK_COMMAND(addUnitCommand, unit_converter)
