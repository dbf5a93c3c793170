#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/calculator/calculator_tool.h"
#include <CLI/CLI.hpp>

void addCalcCommand(CLI::App& app, CommandAction& run)
{
    auto parts = std::make_shared<std::vector<std::string>>();
    CLI::App* cmd = app.add_subcommand(
        "calc", "Evaluate + - × ÷ (also * /), %, parentheses and unary minus; put -- before an expression starting with -");
    cmd->add_option("EXPR", *parts, "The expression; several words are joined")->required();
    cmd->callback([parts, &run] {
        run = [parts] {
            QString expression;
            for (const std::string& p : *parts) expression += QString::fromStdString(p);
            const QString result = calculator_tool::evaluate(expression);
            if (result == calculator_tool::errorText()) return failWith(result, 1);
            printLine(result);
            return 0;
        };
    });
}
TOVIK_COMMAND(addCalcCommand, calculator_tool)
