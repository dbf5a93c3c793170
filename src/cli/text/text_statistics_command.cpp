/*
 * Adds a stats command that reads a UTF-8 text from a file or from standard input and counts it
 * with text_statistics. Each labelled value is printed as "label: value" on its own line.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/TextInput.h"
#include "logic/text/text_statistics.h"
#include <CLI/CLI.hpp>

void addStatsCommand(CLI::App& app, CommandAction& run)
{
    auto file = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("stats", "Count characters, words, lines, paragraphs and character classes of a text");
    cmd->add_option("FILE", *file, "The text; '-' or nothing reads standard input");
    cmd->callback([file, &run] {
        run = [file] {
            int code = 0;
            const std::optional<QString> text = readUtf8Input(*file, code);
            // Unlike diff, this returns readUtf8Input's code unchanged, since 1 has no special
            // meaning here.
            if (!text) return code;
            QString out;
            for (const auto& [label, value] : text_statistics::labelled(text_statistics::count(*text)))
                out += label + QStringLiteral(": ") + value + QLatin1Char('\n');
            return printText(out);
        };
    });
}
TOVIK_COMMAND(addStatsCommand, text_statistics)
