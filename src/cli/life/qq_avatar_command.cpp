/*
 * Adds the qq subcommand, which prints an account's public profile as a single JSON line. run
 * trims the number and rejects an empty one with the usage exit code. It then either parses a
 * saved reply with qq_avatar::fromReply, or checks the qq-avatar endpoint and fetches with
 * dailyfetch::qq. The nested "fields" array lists extra profile entries as key, label and value
 * objects.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
struct QqOptions {
    std::string number;
    ReplyFile fromFile;
};

int printProfile(const qq_avatar::Outcome& out)
{
    // No profile means failure: out.error goes to stderr and the exit code is 1.
    if (!out.profile) return failWith(out.error, 1);
    const qq_avatar::Profile& p = *out.profile;
    nlohmann::ordered_json line;
    line["avatar"] = p.avatar.toStdString();
    line["nickname"] = p.nickname.toStdString();
    line["signature"] = p.signature.toStdString();
    // Set explicitly so "fields" is always present, as [] when the profile has none.
    line["fields"] = nlohmann::ordered_json::array();
    for (const qq_avatar::Field& f : p.fields)
        line["fields"].push_back({{"key", f.key.toStdString()}, {"label", f.label.toStdString()}, {"value", f.value.toStdString()}});
    printJson(line);
    return 0;
}
}  // namespace

void addQqCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<QqOptions>();
    CLI::App* cmd = app.add_subcommand("qq", "Public profile of a QQ account");
    cmd->add_option("number", o->number, "QQ number")->required();
    o->fromFile.addTo(cmd, "the service's reply");
    cmd->callback([o, &run] {
        run = [o] {
            const QString number = QString::fromStdString(o->number).trimmed();
            // A whitespace-only number passes CLI11's required() check but is caught here.
            if (number.isEmpty()) return failWith(QString::fromUtf8(qq_avatar::kEmptyNumber), kUsageExitCode);
            if (o->fromFile.given())
                return o->fromFile.print([](const NetReply& r) { return printProfile(qq_avatar::fromReply(r.body, r.contentType)); });
            return runNetworkCommand([number](Finish finish) {
                // The configuration check runs only on the network path; reading a file works
                // without an endpoint host.
                if (refuseUnconfigured("qq-avatar", finish)) return;
                dailyfetch::qq(number, nullptr, dailyfetch::inPlace(), [finish](qq_avatar::Outcome out) { finish(printProfile(out)); });
            });
        };
    });
}
TOVIK_COMMAND(addQqCommand, qq_avatar)
