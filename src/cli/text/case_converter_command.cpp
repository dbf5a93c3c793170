/*
 * Adds a case command through addTextModeCommand, which supplies the text and one of the five
 * listed mode names. The mode is turned into a case_converter::Case, and the converted text is
 * printed.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/TextInput.h"
#include "logic/text/case_converter.h"

void addCaseCommand(CLI::App& app, CommandAction& run)
{
    addTextModeCommand(app, run, "case", "Rewrite a text in upper, lower, capitalised, camel or snake case",
                       {"upper", "lower", "capitalize", "camel", "snake"}, "upper, lower, capitalize, camel or snake",
                       [](const QString& text, const std::string& mode) {
                           case_converter::Case c{};
                           case_converter::fromName(QString::fromStdString(mode), c);
                           return printText(case_converter::convert(c, text));
                       });
}
TOVIK_COMMAND(addCaseCommand, case_converter)
