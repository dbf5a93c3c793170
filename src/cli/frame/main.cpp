#include "cli/frame/Commands.h"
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
    app.require_subcommand(0, 1);

    CommandAction run;
    for (const AddCommand* add = kRegisteredCommands; *add; ++add) (*add)(app, run);

    try {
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
        return run();
    } catch (const std::exception& e) {
        std::cerr << "tovik: " << e.what() << "\n";
        return 1;
    }
}
