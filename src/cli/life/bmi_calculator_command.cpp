/*
 * Adds the bmi subcommand. Both options are taken as text and handed to the kernel, which parses
 * them, so any value it rejects gives the same message and exit 1. On success, one line holds the
 * formatted value, a space and the range label.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/life/bmi_calculator.h"
#include <CLI/CLI.hpp>

void addBmiCommand(CLI::App& app, CommandAction& run)
{
    auto height = std::make_shared<std::string>();
    auto weight = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("bmi", "Body-mass index and its Chinese adult range");
    cmd->add_option("--height", *height, "Height in centimetres")->required();
    cmd->add_option("--weight", *weight, "Weight in kilograms")->required();
    cmd->callback([height, weight, &run] {
        run = [height, weight] {
            const std::optional<bmi_calculator::Result> r =
                bmi_calculator::compute(QString::fromStdString(*height), QString::fromStdString(*weight));
            if (!r) return failWith(QStringLiteral("身高和体重须为大于 0 的数值"), 1);
            printLine(bmi_calculator::formatValue(r->value) + QLatin1Char(' ') + bmi_calculator::label(r->category));
            return 0;
        };
    });
}
TOVIK_COMMAND(addBmiCommand, bmi_calculator)
