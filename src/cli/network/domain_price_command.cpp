// `tovik domain SUFFIX [--from-file F]`: registrar prices of a top-level
// domain from the two price services, cheapest first, as the screen lists them.
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/NetworkFetch.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
// Positional suffix and reply file, shared so run can read them after parsing.
struct DomainOptions {
    std::string suffix;
    ReplyFile fromFile;
};

// An absent price becomes JSON null, so it can be told apart from a price of 0.
nlohmann::ordered_json priceValue(const std::optional<double>& price)
{
    return price ? nlohmann::ordered_json(*price) : nlohmann::ordered_json(nullptr);
}

// One JSON line per registrar; the screen's message on stderr when no
// service gave a price.
int printPrices(const domain_price::Merged& merged)
{
    // The merge's error ends the command with exit code 1 before any line is printed.
    if (!merged.error.isEmpty()) return failWith(merged.error, 1);
    // Lines follow the order of merged.results, and each carries its source so registrars from
    // either service can be told apart.
    for (const domain_price::RegistrarPrice& p : merged.results)
        printJson({{"name", p.name.toStdString()},
                   {"source", p.source.toStdString()},
                   {"register", priceValue(p.registerPrice)},
                   {"renew", priceValue(p.renew)},
                   {"transfer", priceValue(p.transfer)},
                   {"url", p.url.isEmpty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(p.url.toStdString())}});
    // The exit code on success comes from finishOutput rather than a literal 0.
    return finishOutput();
}
}  // namespace

void addDomainCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<DomainOptions>();
    CLI::App* cmd = app.add_subcommand("domain", "Registration, renewal and transfer prices of a domain suffix, cheapest first");
    cmd->add_option("suffix", o->suffix, "Domain suffix, e.g. .com or com")->required();
    o->fromFile.addTo(cmd, "the first price service's reply");
    cmd->callback([o, &run] {
        run = [o] {
            // An input that normalises to nothing fails with exit code 1 before any file or
            // network access.
            const QString suffix = domain_price::normaliseSuffix(QString::fromStdString(o->suffix));
            if (suffix.isEmpty()) return failWith(domain_price::inputErrorText(), 1);
            if (o->fromFile.given())
                return o->fromFile.print([&](const NetReply& r) {
                    // The file stands in for the first service's reply only; the second source is
                    // passed as nullopt, so the merge sees a single source.
                    return printPrices(domain_price::merge(suffix, domain_price::readVvhan(r), std::nullopt));
                });
            return runNetworkCommand([suffix](Finish finish) {
                // The live fetch gathers both services and hands the merged result to the
                // callback.
                networkfetch::domainPrices(suffix, nullptr,
                                           [finish](const domain_price::Merged& m) { finish(printPrices(m)); });
            });
        };
    });
}
TOVIK_COMMAND(addDomainCommand, domain_price)
