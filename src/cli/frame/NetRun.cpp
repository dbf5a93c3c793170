/*
 * Runs a network subcommand inside its own Qt event loop, and supplies the --from-file option that
 * replaces the request with a local file. runNetworkCommand creates the application object and
 * sets up the HTTP and endpoint singletons. It then queues the subcommand's start for the first
 * loop turn, and returns the code that the Finish callback stored when it stopped the loop.
 */
#include "cli/frame/NetRun.h"
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/InputFile.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "service/ServiceHosts.h"
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <CLI/CLI.hpp>

int runNetworkCommand(const std::function<void(Finish finish)>& start)
{
    // These are static so argc and argv outlive the application object, which keeps references to
    // them.
    static int argc = 1;
    static char name[] = "tovik";
    static char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // stderr carries the command's message only; QT_LOGGING_RULES turns the
    // services' diagnostics back on.
    QLoggingCategory::setFilterRules(QStringLiteral("tovik.*=false"));
    HttpService::instance().initialize();  // applies the stored proxy
    ApiManager::instance().initialize();   // the endpoint table only: no timers, nothing logged
    int code = 1;
    bool finished = false;
    // Starting from a zero-delay timer runs the subcommand only once exec is running, so a finish
    // called at once still has a running loop to exit.
    QTimer::singleShot(0, &app, [&] {
        start([&](int c) {
            // Only the first finish counts; later calls leave the stored code and the loop
            // untouched.
            if (finished) return;
            finished = true;
            code = c;
            QCoreApplication::exit(c);
        });
    });
    app.exec();
    return code;
}


void ReplyFile::addTo(CLI::App* cmd, const char* what)
{
    option_ = cmd->add_option("--from-file", path_, std::string("Read ") + what + " from FILE (- = stdin); nothing is sent");
}

bool ReplyFile::given() const { return option_ && option_->count() > 0; }

int ReplyFile::print(const std::function<int(const NetReply&)>& print) const
{
    const std::optional<QByteArray> bytes = readWholeInput(path_);
    // A file that cannot be read never reaches print; readWholeInput has already printed the
    // reason.
    return bytes ? print(net_reply::fromFile(*bytes)) : kUsageExitCode;
}

bool refuseUnconfigured(const char* endpointId, const Finish& finish)
{
    if (ApiManager::instance().isConfigured(QString::fromLatin1(endpointId))) return false;
    finish(failWith(ServiceHosts::unconfiguredMessage(), 1));
    return true;
}
