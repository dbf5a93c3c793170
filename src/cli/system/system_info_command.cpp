/*
 * Adds a sysinfo command that gathers hardware sections from a HardwareSource and prints them,
 * after the basic rows, in the text form made by system_info::allAsText.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "platform/system/HardwareSource.h"
#include <CLI/CLI.hpp>
#include <iostream>

void addSysinfoCommand(CLI::App& app, CommandAction& run)
{
    auto root = std::make_shared<std::string>("/");
    CLI::App* cmd = app.add_subcommand("sysinfo", "Hardware and system facts as the hardware-information tool copies them");
    // The empty group hides --root from the help output.
    cmd->add_option("--root", *root, "Read /proc and /sys under this folder")->group("");
    cmd->callback([root, &run] {
        run = [root] {
            // The default root "/" uses createDefault; any other --root reads a Linux tree under
            // that folder instead.
            const std::unique_ptr<HardwareSource> source =
                *root == "/" ? HardwareSource::createDefault()
                             : std::make_unique<LinuxHardwareSource>(QString::fromStdString(*root));
            std::cout << system_info::allAsText(basicRows(), gatherSections(*source)).toStdString();
            return 0;
        };
    });
}
TOVIK_COMMAND(addSysinfoCommand, system_info)
