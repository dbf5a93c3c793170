#pragma once
// Shared frame of the everyday-information subcommands: an event loop around
// the shared requests, a reply read from a file, and JSON lines on stdout.
#include "service/DailyFetch.h"
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace dailycli {
using Finish = std::function<void(int exitCode)>;
// Starts the HTTP layer and the endpoint table, runs `start` and the loop until
// it calls finish; returns the exit code.
int runLoop(const std::function<void(Finish)>& start);
// The file's bytes as a 200 reply ("-" = stdin), its charset sniffed from the
// bytes; nothing (reason on stderr) when it cannot be read.
std::optional<dailyfetch::Page> readPage(const std::string& file);
void printJson(const nlohmann::ordered_json& line);
// Inside runLoop: when the endpoint's host has no address, prints the
// "未配置" message, finishes with 1 and returns true; nothing is sent.
bool refuseUnconfigured(const char* endpointId, const Finish& finish);
}  // namespace dailycli
