#pragma once
#include <QString>
#include <optional>
#include <string>

// The whole input of a text subcommand (FILE, or standard input for "" and
// "-") decoded as strict UTF-8, exactly (a byte order mark is kept). On failure
// prints the reason and sets `exitCode`: 2 when it cannot be read, 1 with
// "NAME: 不是有效的 UTF-8 文本" when it is not valid UTF-8.
std::optional<QString> readUtf8Input(const std::string& file, int& exitCode);
