/*
 * Adds a password command that builds an alphabet from the chosen character classes and prints
 * --count passwords of --length characters, one per line. CLI11 range checks bound the length to 1
 * to 1024 and the count to 1 to 10000 before runPassword runs.
 */
#include "cli/frame/Commands.h"
#include "logic/security/password_generator.h"
#include <CLI/CLI.hpp>
#include <iostream>

namespace {
struct PasswordOptions {
    int length = 16;
    int count = 1;
    bool noUpper = false, noLower = false, noDigits = false, noSymbols = false;
};

int runPassword(const PasswordOptions& o)
{
    // Each --no flag removes one class; with all four flags given the alphabet is empty and the
    // command fails before generating anything.
    const QString alphabet = password_generator::alphabet({!o.noUpper, !o.noLower, !o.noDigits, !o.noSymbols});
    if (alphabet.isEmpty()) {
        std::cerr << "tovik: 请至少选择一种字符类型\n";
        return 1;
    }
    std::string out;
    // All passwords are collected into one string and written with a single flush.
    for (int i = 0; i < o.count; ++i) out += password_generator::generate(o.length, alphabet).toStdString() + "\n";
    std::cout << out << std::flush;
    return 0;
}
}  // namespace

void addPasswordCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<PasswordOptions>();
    CLI::App* cmd = app.add_subcommand("password", "Print random passwords from the secure generator, one per line");
    cmd->add_option("--length", o->length, "Characters per password (default 16)")->check(CLI::Range(1, 1024));
    cmd->add_option("--count", o->count, "How many passwords (default 1)")->check(CLI::Range(1, 10000));
    cmd->add_flag("--no-upper", o->noUpper, "Leave out A-Z");
    cmd->add_flag("--no-lower", o->noLower, "Leave out a-z");
    cmd->add_flag("--no-digits", o->noDigits, "Leave out 0-9");
    cmd->add_flag("--no-symbols", o->noSymbols, "Leave out !@#$%^&*()_+-=[]{}|;:,.<>?");
    cmd->callback([o, &run] { run = [o] { return runPassword(*o); }; });
}
TOVIK_COMMAND(addPasswordCommand, password_generator)
