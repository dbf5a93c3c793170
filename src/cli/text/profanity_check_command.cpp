#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/TextInput.h"
#include "logic/text/profanity_check.h"
#include <CLI/CLI.hpp>

namespace {
struct WordsOptions {
    std::string mode, file;
};
}  // namespace

void addWordsCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<WordsOptions>();
    CLI::App* cmd = app.add_subcommand("words", "Find the built-in sensitive words in a text (check) or mask them (mask)");
    cmd->add_option("MODE", o->mode, "check or mask")->required()->check(CLI::IsMember({"check", "mask"}));
    cmd->add_option("FILE", o->file, "The text; '-' or nothing reads standard input");
    cmd->callback([o, &run] {
        run = [o] {
            int code = 0;
            const std::optional<QString> text = readUtf8Input(o->file, code);
            if (!text) return code;
            const profanity_check::Result r = profanity_check::check(*text);
            if (o->mode == "mask") {
                return printText(r.filtered);
            }
            QString out;
            for (const profanity_check::Hit& h : r.hits) out += h.label() + QLatin1Char('\n');
            return printText(out + r.summary());
        };
    });
}
TOVIK_COMMAND(addWordsCommand, profanity_check)
