#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/TextInput.h"
#include "logic/text/chinese_converter.h"
#include <CLI/CLI.hpp>

namespace {
struct ZhOptions {
    std::string direction, file;
};
}  // namespace

void addZhCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<ZhOptions>();
    CLI::App* cmd = app.add_subcommand("zh", "Convert Chinese text from simplified to traditional (s2t) or back (t2s)");
    cmd->add_option("DIRECTION", o->direction, "s2t or t2s")->required()->check(CLI::IsMember({"s2t", "t2s"}));
    cmd->add_option("FILE", o->file, "The text; '-' or nothing reads standard input");
    cmd->callback([o, &run] {
        run = [o] {
            int code = 0;
            const std::optional<QString> text = readUtf8Input(o->file, code);
            if (!text) return code;
            return printText(chinese_converter::convert(*text, o->direction == "s2t" ? chinese_converter::Direction::ToTraditional
                                                                           : chinese_converter::Direction::ToSimplified));
        };
    });
}
TOVIK_COMMAND(addZhCommand, chinese_converter)
