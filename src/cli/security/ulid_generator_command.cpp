/*
 * Adds a ulid command that prints --count identifiers, from 1 to 100000, from identifiers::ulids,
 * joined by line breaks with one final break. The count lives in a shared pointer because the
 * option binds to it during setup and the run closure reads it later.
 */
#include "cli/frame/Commands.h"
#include "logic/security/identifiers.h"
#include <CLI/CLI.hpp>
#include <iostream>

void addUlidCommand(CLI::App& app, CommandAction& run)
{
    auto count = std::make_shared<int>(1);
    CLI::App* cmd = app.add_subcommand("ulid", "Print ULIDs (millisecond time plus 80 random bits)");
    cmd->add_option("--count", *count, "How many (default 1)")->check(CLI::Range(1, 100000));
    cmd->callback([count, &run] {
        run = [count] {
            std::cout << identifiers::ulids(*count).join(QLatin1Char('\n')).toStdString() << "\n" << std::flush;
            return 0;
        };
    });
}
TOVIK_COMMAND(addUlidCommand, ulid_generator)
