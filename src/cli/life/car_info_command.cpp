#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/DailyFetch.h"
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {
struct CarOptions {
    std::string keyword, fromFile;
    bool hasFromFile = false;
};

int printCars(const car_info::Outcome& out)
{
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
    CLI::Option* file = cmd->add_option("--from-file", o->fromFile, "Read the service's reply from FILE (- = stdin); nothing is sent");
    cmd->callback([o, file, &run] {
        o->hasFromFile = file->count() > 0;
        run = [o] {
            const QString keyword = QString::fromStdString(o->keyword).trimmed();
            if (keyword.isEmpty()) return failWith(QString::fromUtf8(car_info::kEmptyKeyword), kUsageExitCode);
            if (o->hasFromFile) {
                const auto page = readReplyFile(o->fromFile);
                return page ? printCars(car_info::fromReply(page->status, page->body, page->contentType)) : kUsageExitCode;
            }
            return runNetworkCommand([keyword](Finish finish) {
                if (refuseUnconfigured("car-info", finish)) return;
                dailyfetch::car(keyword, nullptr, dailyfetch::inPlace(), [finish](car_info::Outcome out) { finish(printCars(out)); });
            });
        };
    });
}
TOVIK_COMMAND(addCarCommand, car_info)
