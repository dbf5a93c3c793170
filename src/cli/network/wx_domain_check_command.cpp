// `tovik wx DOMAIN [--from-file F]`: whether WeChat blocks a domain, as the
// check screen asks it (the utility API, else the site's reachability).
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/NetworkFetch.h"
#include "service/ServiceHosts.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
struct WxOptions {
    std::string domain;
    ReplyFile fromFile;
};

const char* verdictId(wx_domain_check::Verdict v)
{
    switch (v) {
    case wx_domain_check::Verdict::Blocked: return "blocked";
    case wx_domain_check::Verdict::Normal: return "normal";
    case wx_domain_check::Verdict::Unknown: break;
    }
    return "unknown";
}

// The screen's card as one JSON line.
int printResult(const wx_domain_check::Result& r)
{
    printJson({{"verdict", verdictId(r.verdict)},
               {"title", wx_domain_check::title(r.verdict).toStdString()},
               {"status", r.status.toStdString()},
               {"message", r.message.toStdString()}});
    return 0;
}
}  // namespace

void addWxCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<WxOptions>();
    CLI::App* cmd = app.add_subcommand("wx", "Whether WeChat blocks a domain (utility API, else a reachability test)");
    cmd->add_option("domain", o->domain, "Domain name, e.g. example.com")->required();
    o->fromFile.addTo(cmd, "the check service's reply");
    cmd->callback([o, &run] {
        run = [o] {
            const QString domain = QString::fromStdString(o->domain).trimmed();
            const QString inputError = wx_domain_check::inputError(domain);
            if (!inputError.isEmpty()) return failWith(inputError, 1);
            // A file is a 200 reply, so the service's answer always counts.
            if (o->fromFile.given())
                return o->fromFile.print([](const NetReply& r) { return printResult(*wx_domain_check::fromService(r)); });
            if (!ServiceHosts::isConfigured(QStringLiteral("utility_api"))) return failWith(wx_domain_check::unconfiguredText(), 1);
            return runNetworkCommand([domain](Finish finish) {
                networkfetch::wxCheck(domain, nullptr, [finish](const wx_domain_check::Result& r) { finish(printResult(r)); });
            });
        };
    });
}
TOVIK_COMMAND(addWxCommand, wx_domain_check)
