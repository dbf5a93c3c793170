/*
 * Adds the dns subcommand, which queries one record type for a domain over DNS-over-HTTPS and
 * prints each answer. The name is validated by dns_query::inputError before any input is read. A
 * saved reply or a live reply then goes through the same printRecords, which lets
 * dns_query::interpret decide between records and an error. The live request goes through
 * ApiManager under the "ip-query" endpoint, to the "dns_resolver" host.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "logic/network/dns_query.h"
#include "service/ApiManager.h"
#include "service/ServiceHosts.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
struct DnsOptions {
    std::string name;
    // Defaults to A when --type is omitted; the IsMember check limits any given value to the six
    // listed types.
    std::string type = "A";
    ReplyFile fromFile;
};

// One JSON line per record in answer order; the screen's message on stderr.
int printRecords(const QString& type, const std::optional<NetReply>& reply)
{
    // Takes an optional reply, so a request that produced no reply is also turned into an error
    // text by interpret.
    const dns_query::Outcome out = dns_query::interpret(type, reply);
    if (!out.error.isEmpty()) return failWith(out.error, 1);
    for (const dns_query::Record& r : out.records) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["data"] = r.data.toStdString();
        line["name"] = r.name.toStdString();
        // A missing TTL becomes JSON null rather than an empty string.
        line["ttl"] = r.ttl ? nlohmann::ordered_json(r.ttl->toStdString()) : nlohmann::ordered_json(nullptr);
        printJson(line);
    }
    return 0;
}
}  // namespace

void addDnsCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<DnsOptions>();
    CLI::App* cmd = app.add_subcommand("dns", "DNS records of one type over the DNS-over-HTTPS resolver");
    cmd->add_option("name", o->name, "Domain name")->required();
    cmd->add_option("--type", o->type, "A, AAAA, CNAME, MX, TXT or NS (default A)")
        ->check(CLI::IsMember({"A", "AAAA", "CNAME", "MX", "TXT", "NS"}));
    o->fromFile.addTo(cmd, "the resolver's reply");
    cmd->callback([o, &run] {
        run = [o] {
            const QString name = QString::fromStdString(o->name);
            const QString type = QString::fromStdString(o->type);
            const QString inputError = dns_query::inputError(name);
            // Invalid names fail with exit code 1, not the usage code, and nothing is read or
            // sent.
            if (!inputError.isEmpty()) return failWith(inputError, 1);
            // The file's reply converts to the optional parameter, so both paths share
            // printRecords.
            if (o->fromFile.given()) return o->fromFile.print([&](const NetReply& r) { return printRecords(type, r); });
            return runNetworkCommand([name, type](Finish finish) {
                ApiManager::instance().call(QStringLiteral("ip-query"),
                                            ServiceHosts::url(QStringLiteral("dns_resolver"), dns_query::resolvePath()),
                                            dns_query::queryParams(name, type), nullptr,
                                            [finish, type](const std::optional<HttpResponse>& r) {
                                                // netReplyOf converts the HTTP result into the
                                                // optional reply that printRecords interprets; type
                                                // is captured so the answer is read as the requested
                                                // type.
                                                finish(printRecords(type, netReplyOf(r)));
                                            });
            });
        };
    });
}
TOVIK_COMMAND(addDnsCommand, dns_query)
