#pragma once
#include "cli/frame/Commands.h"
#include <QString>
#include <optional>
#include <string>
#include <vector>

// The whole input of a text subcommand (FILE, or standard input for "" and
// "-") decoded as strict UTF-8, exactly (a byte order mark is kept). On failure
// prints the reason and sets `exitCode`: 2 when it cannot be read, 1 with
// "NAME: 不是有效的 UTF-8 文本" when it is not valid UTF-8.
std::optional<QString> readUtf8Input(const std::string& file, int& exitCode);

// Adds `NAME MODE [FILE]`: a subcommand that reads a text as above and runs
// `action` on it with MODE, one of `modes` (`modesHelp` says them in the help).
using TextModeAction = std::function<int(const QString& text, const std::string& mode)>;
void addTextModeCommand(CLI::App& app, CommandAction& run, const char* name, const char* description,
                        const std::vector<std::string>& modes, const char* modesHelp, TextModeAction action);
