/*
 * Reads a text subcommand's input as strict UTF-8, and builds the common NAME MODE [FILE]
 * subcommand around it. readUtf8Input reports failures through exitCode. The parse callback of
 * addTextModeCommand only stores an action in run, so reading and decoding happen when main calls
 * run.
 */
#include "cli/frame/TextInput.h"
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/InputFile.h"
#include "logic/dev/codecs.h"
#include <CLI/CLI.hpp>

std::optional<QString> readUtf8Input(const std::string& file, int& exitCode)
{
    const std::optional<QByteArray> bytes = readWholeInput(file);
    if (!bytes) {
        exitCode = kUsageExitCode;
        return std::nullopt;
    }
    codecs::TextResult text = codecs::textOfUtf8(*bytes);
    if (!text.ok()) {
        // Messages name standard input "-", whether it was given as "-" or not given at all.
        const QString name = file.empty() || file == "-" ? QStringLiteral("-") : QString::fromLocal8Bit(file.c_str());
        exitCode = failWith(name + QStringLiteral(": 不是有效的 UTF-8 文本"), 1);
        return std::nullopt;
    }
    return std::move(text.text);
}

void addTextModeCommand(CLI::App& app, CommandAction& run, const char* name, const char* description,
                        const std::vector<std::string>& modes, const char* modesHelp, TextModeAction action)
{
    struct Options {
        std::string mode, file;
    };
    // The options are shared so they outlive this function: the parser writes into them, and both
    // the callback and the stored action keep them alive.
    auto o = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(name, description);
    cmd->add_option("MODE", o->mode, modesHelp)->required()->check(CLI::IsMember(modes));
    cmd->add_option("FILE", o->file, "The text; '-' or nothing reads standard input");
    // run is captured by reference, so it must be the same variable that main later calls.
    cmd->callback([o, action = std::move(action), &run] {
        run = [o, action] {
            int code = 0;
            const std::optional<QString> text = readUtf8Input(o->file, code);
            return text ? action(*text, o->mode) : code;
        };
    });
}
