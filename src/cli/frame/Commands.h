#pragma once
#include <functional>

namespace CLI {
class App;
}

// Each subcommand registers itself on the app and sets `run` to the action that
// executes it once parsing succeeded; the action returns the process exit code.
using CommandAction = std::function<int()>;
using AddCommand = void (*)(CLI::App& app, CommandAction& run);

// Registers a subcommand: one line in the subcommand's own file, after the
// function that adds it, e.g.
//   void addJsonCommand(CLI::App& app, CommandAction& run) { ... }
//   TOVIK_COMMAND(addJsonCommand)
// The build collects these lines from src/cli into the command table (see
// cmake/GenerateRegistry.cmake); main() adds every command of the table.
#define TOVIK_COMMAND(function) void function(CLI::App& app, CommandAction& run);

// Exit code for misuse (unknown option, bad category, missing file argument).
inline constexpr int kUsageExitCode = 2;
