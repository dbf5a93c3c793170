/*
 * Adds the ip subcommand, which prints location details for an address, a domain, or the caller
 * when none is given. Both a saved reply and the reply fetched by networkfetch::ipInfo go through
 * printIp. printIp interprets the reply as the Info panel and writes its rows as the keys of one
 * JSON object.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "logic/network/ip_lookup.h"
#include "service/NetworkFetch.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
struct IpOptions {
    std::string address;
    ReplyFile fromFile;
};

// The detail panel's rows as one JSON line (the lookup screen's rows are a
// subset of them); its error text on stderr.
int printIp(const std::optional<NetReply>& reply)
{
    // The reply is optional, so a fetch that returned nothing is also turned into an error text.
    const ip_lookup::Outcome out = ip_lookup::interpret(ip_lookup::Panel::Info, reply);
    if (!out.error.isEmpty()) return failWith(out.error, 1);
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // Row keys become JSON keys in row order; a repeated key keeps the later row's value at the
    // first key's position.
    for (const ip_lookup::Row& row : out.rows) line[row.key.toStdString()] = row.value.toStdString();
    printJson(line);
    return 0;
}
}  // namespace

void addIpCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<IpOptions>();
    CLI::App* cmd = app.add_subcommand("ip", "Where an IP address or domain is located (no ADDRESS: your own)");
    // Not required; an empty string is passed on to ipInfo when it is omitted.
    cmd->add_option("address", o->address, "IP address or domain name");
    o->fromFile.addTo(cmd, "the service's reply");
    cmd->callback([o, &run] {
        run = [o] {
            // The file path ignores the address argument, since the saved reply alone decides the
            // output.
            if (o->fromFile.given()) return o->fromFile.print([](const NetReply& r) { return printIp(r); });
            const QString address = QString::fromStdString(o->address);
            // address is copied because the callback fires later from the event loop.
            return runNetworkCommand([address](Finish finish) {
                networkfetch::ipInfo(address, nullptr,
                                     [finish](const std::optional<NetReply>& reply) { finish(printIp(reply)); });
            });
        };
    });
}
TOVIK_COMMAND(addIpCommand, ip_info, ip_lookup)
