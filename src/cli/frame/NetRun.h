#pragma once
// The frame of a network subcommand. The subcommand's action calls
// runNetworkCommand, which starts a QCoreApplication, sets up the HTTP layer
// with the stored proxy (and the stored service hosts) and the endpoint table
// (no health checks, no activity log), and runs the loop until the subcommand
// calls finish(exit code). Between the two the subcommand makes exactly the
// requests its screen makes, through the same kernel in src/logic.
//
//   run = [opts] {
//       if (opts->fromFile) {                       // --from-file: nothing is sent
//           const auto reply = readReplyFile(*opts->fromFile);
//           return reply ? printIp(reply) : kUsageExitCode;
//       }
//       return runNetworkCommand([opts](Finish finish) {
//           ApiManager::instance().call("ip-info", url, {}, nullptr,
//               [finish](const std::optional<HttpResponse>& r) { finish(printIp(netReplyOf(r))); });
//       });
//   };
#include "logic/shared/net_reply.h"
#include "service/NetReplyOf.h"
#include <functional>
#include <optional>
#include <string>

using Finish = std::function<void(int exitCode)>;
// Returns the exit code given to finish.
int runNetworkCommand(const std::function<void(Finish finish)>& start);

// A 200 reply carrying the file's bytes ("-" = standard input), JSON when they
// parse, its charset (for a page) sniffed from the bytes; nothing (with the
// reason on stderr) when it cannot be read.
std::optional<NetReply> readReplyFile(const std::string& file);

// Inside runNetworkCommand: when the endpoint's host has no address, prints
// the "未配置" message, finishes with 1 and returns true; nothing is sent.
bool refuseUnconfigured(const char* endpointId, const Finish& finish);
