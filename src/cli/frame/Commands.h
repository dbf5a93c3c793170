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
// function that adds it, naming the catalogue tools the subcommand serves, e.g.
//   void addJsonCommand(CLI::App& app, CommandAction& run) { ... }
//   TOVIK_COMMAND(addJsonCommand, json_formatter)
//   TOVIK_COMMAND(addQrCommand, qr_generator, qrcode_scanner)
// A command that serves no tool of the catalogue (the catalogue listing, the
// taskbar readings) names none. The build collects these lines from src/cli
// into the command table (see cmake/GenerateRegistry.cmake), refusing an id
// that is not in the catalogue or that two commands name; main() adds every
// command of the table.
#define TOVIK_COMMAND(function, ...) void function(CLI::App& app, CommandAction& run);

struct RegisteredCommand {
    AddCommand add;
    const char* toolIds;  // the catalogue ids it serves, separated by spaces
};

// Exit code for misuse (unknown option, bad category, missing file argument).
inline constexpr int kUsageExitCode = 2;
