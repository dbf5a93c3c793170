/*
 * Implements the base subcommand: it reads VALUE in the --from base and gets its forms in bases 2,
 * 8, 10 and 16 from number_base::convert. It then prints the one form asked for by --to, or all
 * four with labels. The options sit in a shared BaseOptions, so the deferred action sees the
 * parsed values.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/calculator/number_base.h"
#include <CLI/CLI.hpp>

namespace {
struct BaseOptions {
    std::string value;
    int from = 0;
    int to = 0;  // 0: print all four bases
};

int runBase(const BaseOptions& o)
{
    // Both bases are checked before conversion, so a bad --from or --to is a usage error, while a
    // VALUE that does not convert exits 1.
    if (!number_base::isSupportedBase(o.from) || (o.to != 0 && !number_base::isSupportedBase(o.to)))
        return failWith(QStringLiteral("进制只能是 2、8、10 或 16"), kUsageExitCode);
    const number_base::Conversion c = number_base::convert(QString::fromStdString(o.value), o.from);
    // An empty decimal form counts as a failure, as does the error flag.
    if (c.error || c.decimal.isEmpty()) return failWith(number_base::errorText(o.from), 1);
    switch (o.to) {
    case 2: printLine(c.binary); break;
    case 8: printLine(c.octal); break;
    case 10: printLine(c.decimal); break;
    case 16: printLine(c.hexadecimal); break;
    // Only reached when --to is 0, because every other value failed the base check; the four lines
    // are prefixed "2: ", "8: ", "10: " and "16: ".
    default:
        printLine(QStringLiteral("2: ") + c.binary);
        printLine(QStringLiteral("8: ") + c.octal);
        printLine(QStringLiteral("10: ") + c.decimal);
        printLine(QStringLiteral("16: ") + c.hexadecimal);
    }
    return 0;
}
}  // namespace

void addBaseCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<BaseOptions>();
    CLI::App* cmd = app.add_subcommand("base", "Show a whole number in bases 2, 8, 10 and 16; put -- before a negative VALUE");
    cmd->add_option("VALUE", o->value, "The number, digits of the --from base only (no prefix)")->required();
    cmd->add_option("--from", o->from, "Base of VALUE: 2, 8, 10 or 16")->required();
    cmd->add_option("--to", o->to, "Print only this base: 2, 8, 10 or 16");
    cmd->callback([o, &run] { run = [o] { return runBase(*o); }; });
}
TOVIK_COMMAND(addBaseCommand, number_base)
