/*
 * Adds an ascii command that renders the text as five-row letters, in the Banner style or in the
 * Block style for --style 2, and prints the result. An empty rendering counts as an error with
 * exit code 1.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/TextInput.h"
#include "logic/text/ascii_art.h"
#include <CLI/CLI.hpp>

namespace {
struct AsciiOptions {
    std::string text;
    int style = 1;
};
}  // namespace

void addAsciiCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<AsciiOptions>();
    CLI::App* cmd = app.add_subcommand("ascii", "Draw a text in large letters five rows high");
    cmd->add_option("TEXT", o->text, "The text (letters, digits, '!' and '.'; anything else is blank)")->required();
    cmd->add_option("--style", o->style, "1: Banner with '#' (default), 2: Block with full blocks")
        ->check(CLI::IsMember({1, 2}));
    cmd->callback([o, &run] {
        run = [o] {
            // Any style other than 2 means Banner, and IsMember already limits the value to 1 or
            // 2.
            const QString art = ascii_art::render(QString::fromUtf8(o->text),
                                                  o->style == 2 ? ascii_art::Style::Block : ascii_art::Style::Banner);
            if (art.isEmpty()) return failWith(QStringLiteral("文本不能为空"), 1);
            return printText(art);
        };
    });
}
TOVIK_COMMAND(addAsciiCommand, ascii_art)
