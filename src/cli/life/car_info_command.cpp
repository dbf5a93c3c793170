/*
 * Adds car, which looks up models and prices by keyword and prints each row as a JSON line. The
 * keyword is trimmed and must not be empty. With --from-file, a saved reply goes through
 * car_info::fromReply; otherwise a request runs inside runNetworkCommand, unless the endpoint is
 * unconfigured.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
struct CarOptions {
    std::string keyword;
    ReplyFile fromFile;
};

int printCars(const car_info::Outcome& out)
{
    // An outcome with an error prints no rows. An empty row list with no error prints nothing and
    // exits 0.
    if (!out.error.isEmpty()) return failWith(out.error, 1);
    for (const car_info::Row& r : out.rows)
        printJson({{"name", r.name.toStdString()}, {"price", r.price.toStdString()}, {"detail", r.detail.toStdString()}});
    return 0;
}
}  // namespace

void addCarCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<CarOptions>();
    CLI::App* cmd = app.add_subcommand("car", "Car models and prices by brand or model name");
    cmd->add_option("keyword", o->keyword, "Brand or model")->required();
    o->fromFile.addTo(cmd, "the service's reply");
    cmd->callback([o, &run] {
        run = [o] {
            const QString keyword = QString::fromStdString(o->keyword).trimmed();
            // A blank keyword is refused before any file is read or request made.
            if (keyword.isEmpty()) return failWith(QString::fromUtf8(car_info::kEmptyKeyword), kUsageExitCode);
            if (o->fromFile.given())
                return o->fromFile.print([](const NetReply& r) { return printCars(car_info::fromReply(r.status, r.body, r.contentType)); });
            return runNetworkCommand([keyword](Finish finish) {
                // The return is needed because refuseUnconfigured has already called finish with
                // 1.
                if (refuseUnconfigured("car-info", finish)) return;
                dailyfetch::car(keyword, nullptr, dailyfetch::inPlace(), [finish](car_info::Outcome out) { finish(printCars(out)); });
            });
        };
    });
}
TOVIK_COMMAND(addCarCommand, car_info)
