/*
 * Builds the parser from the generated command table, parses the arguments once and runs the one
 * action that parsing chose.
 */
#include "cli/frame/Commands.h"
#include "cli/frame/ToolCommands.h"
#include "Version.h"
#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <iostream>

#include "CommandTable.inc"

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("tovik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOVIK_VERSION));

    CLI::App app{"Tovik Box command line: the toolbox's offline kernels", "tovik"};
    app.set_version_flag("--version", std::string("tovik ") + TOVIK_VERSION);
    // At most one subcommand is allowed; with none, run stays empty and the help is printed with
    // exit 0.
    app.require_subcommand(0, 1);

    CommandAction run;
    const auto all = [](CLI::App*) { return true; };
    // The table ends at an entry whose add is null. Comparing subcommand counts before and after
    // each add shows which names that entry added, so an entry that adds none notes nothing.
    for (const RegisteredCommand* c = kRegisteredCommands; c->add; ++c) {
        const size_t before = app.get_subcommands(all).size();
        c->add(app, run);
        const std::vector<CLI::App*> added = app.get_subcommands(all);
        for (size_t i = before; i < added.size(); ++i) noteToolCommand(c->toolIds, added[i]->get_name());
    }

    try {
        // Subcommand callbacks set run during parsing. Help and version requests leave through
        // app.exit, and other parse errors give the usage code.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "tovik: " << e.what() << "\n" << "Run 'tovik --help' for usage.\n";
        return kUsageExitCode;
    }
    if (!run) {
        std::cout << app.help();
        return 0;
    }
    try {
        // An exception escaping an action becomes exit code 1, with its message on stderr.
        return run();
    } catch (const std::exception& e) {
        std::cerr << "tovik: " << e.what() << "\n";
        return 1;
    }
}
