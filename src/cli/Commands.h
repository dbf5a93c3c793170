#pragma once
#include <functional>

namespace CLI {
class App;
}

// Each subcommand registers itself on the app and sets `run` to the action that
// executes it once parsing succeeded; the action returns the process exit code.
using CommandAction = std::function<int()>;
void addToolsCommand(CLI::App& app, CommandAction& run);
void addJsonCommand(CLI::App& app, CommandAction& run);

// Exit code for misuse (unknown option, bad category, missing file argument).
inline constexpr int kUsageExitCode = 2;
