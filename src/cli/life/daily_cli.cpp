/*
 * Shared helpers for the everyday-information subcommands. runLoop only forwards to
 * runNetworkCommand. readPage wraps a file's bytes as a reply. printJson writes one compact JSON
 * line. refuseUnconfigured stops a request before it is sent.
 */
#include "cli/life/daily_cli.h"
#include "cli/frame/CliText.h"
#include "cli/frame/InputFile.h"
#include "cli/frame/NetRun.h"
#include "service/ApiManager.h"
#include "service/ServiceHosts.h"
#include <nlohmann/json.hpp>

namespace dailycli {

int runLoop(const std::function<void(Finish)>& start) { return runNetworkCommand(start); }

std::optional<dailyfetch::Page> readPage(const std::string& file)
{
    // An unreadable input yields nullopt here, so the caller gets no page and can exit before
    // parsing anything.
    const std::optional<QByteArray> bytes = readWholeInput(file);
    if (!bytes) return std::nullopt;
    return dailyfetch::Page{200, *bytes, QByteArray()};
}

void printJson(const nlohmann::ordered_json& line)
{
    // An indent of -1 keeps each value on one line. ensure_ascii false leaves non-ASCII text as
    // UTF-8. The replace handler substitutes invalid UTF-8 instead of throwing.
    printLine(QString::fromStdString(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
}

bool refuseUnconfigured(const char* endpointId, const Finish& finish)
{
    if (ApiManager::instance().isConfigured(QString::fromLatin1(endpointId))) return false;
    // failWith's return value is handed to finish as the exit code, so the loop ends with 1.
    finish(failWith(ServiceHosts::unconfiguredMessage(), 1));
    return true;
}

}  // namespace dailycli
