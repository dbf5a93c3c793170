#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/TextInput.h"
#include "logic/text/case_converter.h"
#include <CLI/CLI.hpp>

namespace {
struct CaseOptions {
    std::string mode, file;
};
}  // namespace

void addCaseCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<CaseOptions>();
    CLI::App* cmd = app.add_subcommand("case", "Rewrite a text in upper, lower, capitalised, camel or snake case");
    cmd->add_option("MODE", o->mode, "upper, lower, capitalize, camel or snake")
        ->required()
        ->check(CLI::IsMember({"upper", "lower", "capitalize", "camel", "snake"}));
    cmd->add_option("FILE", o->file, "The text; '-' or nothing reads standard input");
    cmd->callback([o, &run] {
        run = [o] {
            case_converter::Case c{};
            case_converter::fromName(QString::fromStdString(o->mode), c);
            int code = 0;
            const std::optional<QString> text = readUtf8Input(o->file, code);
            if (!text) return code;
            return printText(case_converter::convert(c, *text));
        };
    });
}
TOVIK_COMMAND(addCaseCommand, case_converter)
