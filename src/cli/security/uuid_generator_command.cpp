/*
 * Adds a uuid command that prints --count UUIDs, one per line. They are version 4 by default or
 * version 1 with --v1, and are formatted by identifiers::formatUuid in lower or upper case, with
 * or without hyphens. The count is limited to 1 to 100000 by a CLI11 range check.
 */
#include "cli/frame/Commands.h"
#include "logic/security/identifiers.h"
#include <CLI/CLI.hpp>
#include <iostream>

namespace {
struct UuidOptions {
    int count = 1;
    bool v1 = false, upper = false, noHyphens = false;
};

int runUuid(const UuidOptions& o)
{
    std::string out;
    for (int i = 0; i < o.count; ++i) {
        const identifiers::UuidBytes b = o.v1 ? identifiers::UuidV1Generator::process().next() : identifiers::uuidV4();
        // The third argument turns hyphens on, so --no-hyphens passes false and gives 32 bare
        // digits.
        out += identifiers::formatUuid(b, o.upper, !o.noHyphens).toStdString() + "\n";
    }
    std::cout << out << std::flush;
    return 0;
}
}  // namespace

void addUuidCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<UuidOptions>();
    CLI::App* cmd = app.add_subcommand("uuid", "Print random (version 4) or time-based (version 1) UUIDs");
    cmd->add_option("--count", o->count, "How many (default 1)")->check(CLI::Range(1, 100000));
    cmd->add_flag("--v1", o->v1, "Time-based UUIDs (random node, never a network address)");
    cmd->add_flag("--upper", o->upper, "Upper-case hex digits");
    cmd->add_flag("--no-hyphens", o->noHyphens, "32 digits without hyphens");
    cmd->callback([o, &run] { run = [o] { return runUuid(*o); }; });
}
TOVIK_COMMAND(addUuidCommand, uuid_generator)
