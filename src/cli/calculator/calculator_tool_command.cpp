/*
 * Registers the calc subcommand and keeps its parsed words in a shared Options block, so the
 * action stored in run can still read them after parsing. When run is invoked, it joins the words,
 * evaluates them in degrees or radians, and prints the result, or exits 1 when calculator_tool
 * reports an error.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/calculator/calculator_tool.h"
#include <CLI/CLI.hpp>

void addCalcCommand(CLI::App& app, CommandAction& run)
{
    struct Options {
        std::vector<std::string> parts;
        bool radians = false;
    };
    auto o = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "calc",
        "Evaluate + - × ÷ (also * /), %, parentheses and unary minus, and the scientific functions sin cos tan asin "
        "acos atan (degrees unless --rad), √ or sqrt, log (base 10), ln, exp, x^y, x², n!, 1/x as x⁻¹, the constants "
        "π (pi) and e; put -- before an expression starting with -");
    cmd->add_option("EXPR", o->parts, "The expression; several words are joined")->required();
    cmd->add_flag("--rad", o->radians, "Angles of sin, cos, tan and results of asin, acos, atan in radians");
    cmd->callback([o, &run] {
        run = [o] {
            QString expression;
            // Words are joined with no separator, so `calc 2 + 3` is evaluated as "2+3".
            for (const std::string& p : o->parts) expression += QString::fromStdString(p);
            const QString result = calculator_tool::evaluate(
                expression, o->radians ? calculator_tool::AngleUnit::Radians : calculator_tool::AngleUnit::Degrees);
            if (calculator_tool::isError(result)) return failWith(result, 1);
            printLine(result);
            return 0;
        };
    });
}
TOVIK_COMMAND(addCalcCommand, calculator_tool)
