#pragma once
#include <QByteArray>
#include <functional>
#include <optional>
#include <string>

// Reads a whole input of a subcommand: the file, or standard input for "" and
// "-". On failure prints "tovik: NAME: reason" on stderr and returns nullopt
// (the caller exits with the usage code). Folders and other non-regular files
// are refused without being read.
std::optional<QByteArray> readWholeInput(const std::string& file);

// Streams an input in blocks to `consume`; same errors as readWholeInput.
bool streamInput(const std::string& file, const std::function<void(const char*, qint64)>& consume);
