/*
 * Adds a bench command that runs the processor tests, then the disk test unless --quick is given.
 * Each result is printed as "name: value" as soon as it is ready. The collected results then give
 * a total score, which is printed as the last line.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/system/pc_benchmark.h"
#include <CLI/CLI.hpp>
#include <QDir>
#include <iostream>

void addBenchCommand(CLI::App& app, CommandAction& run)
{
    auto quick = std::make_shared<bool>(false);
    auto folder = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("bench", "The PC benchmark: six processor tests, a disk test, score and grade");
    cmd->add_flag("--quick", *quick, "Skip the disk test");
    cmd->add_option("--temp-dir", *folder, "Folder for the disk test's file (default: the temporary folder)");
    cmd->callback([quick, folder, &run] {
        run = [quick, folder] {
            QList<pc_benchmark::Result> results;
            // std::endl flushes after each test, so results show while the later tests are still
            // running.
            for (const pc_benchmark::Result& r : pc_benchmark::runCpuTests()) {
                results.append(r);
                std::cout << (r.first + QStringLiteral(": ") + r.second).toStdString() << std::endl;
            }
            if (*quick) {
                std::cout << "磁盘 IO: 已跳过" << std::endl;
            } else {
                // An empty --temp-dir puts the disk test's file in the system temporary folder.
                const QString dir = folder->empty() ? QDir::tempPath() : QString::fromStdString(*folder);
                const pc_benchmark::Result disk = pc_benchmark::runDiskTest(dir);
                results.append(disk);
                std::cout << (disk.first + QStringLiteral(": ") + disk.second).toStdString() << std::endl;
            }
            // With --quick the score is computed from the processor results alone.
            printLine(QStringLiteral("综合评分: ") + pc_benchmark::scoreText(pc_benchmark::scoreFor(results)));
            return 0;
        };
    });
}
TOVIK_COMMAND(addBenchCommand, pc_benchmark)
