#pragma once
// The frame of a network subcommand. The subcommand's action calls
// runNetworkCommand, which starts a QCoreApplication, sets up the HTTP layer
// with the stored proxy (and the stored service hosts) and the endpoint table
// (no health checks, no activity log), and runs the loop until the subcommand
// calls finish(exit code). Between the two the subcommand makes exactly the
// requests its screen makes, through the same kernel in src/logic.
//
//   run = [opts] {
//       if (opts->fromFile.given())                 // --from-file: nothing is sent
//           return opts->fromFile.print([](const NetReply& r) { return printIp(r); });
//       return runNetworkCommand([opts](Finish finish) {
//           networkfetch::ipInfo(address, nullptr,
//               [finish](const std::optional<NetReply>& r) { finish(printIp(r)); });
//       });
//   };
#include "service/NetReplyOf.h"
#include <functional>
#include <optional>
#include <string>

using Finish = std::function<void(int exitCode)>;
// Returns the exit code given to finish.
int runNetworkCommand(const std::function<void(Finish finish)>& start);

namespace CLI {
class App;
class Option;
}  // namespace CLI

// The --from-file option of a command over fetched data: when it is given,
// the command reads what the service would send from FILE ("-" = standard
// input) and sends nothing.
class ReplyFile {
public:
    // Adds the option to `cmd`; `what` names the file's content in the help.
    void addTo(CLI::App* cmd, const char* what = "the service's reply");
    // Whether the option was given (in the command's action).
    bool given() const;
    // Runs `print` over the file's reply (a 200 reply carrying the file's
    // bytes, JSON when they parse, its charset for a page sniffed from the
    // bytes) and returns its exit code, or the usage exit code (the reason on
    // stderr) when the file cannot be read.
    int print(const std::function<int(const NetReply&)>& print) const;

private:
    std::string path_;
    const CLI::Option* option_ = nullptr;
};

// Inside runNetworkCommand: when the endpoint's host has no address, prints
// the "未配置" message, finishes with 1 and returns true; nothing is sent.
bool refuseUnconfigured(const char* endpointId, const Finish& finish);
