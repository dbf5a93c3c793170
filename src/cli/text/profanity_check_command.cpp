#include "cli/frame/CliText.h"
#include "cli/frame/TextInput.h"
#include "logic/text/profanity_check.h"

// Adds a words command that runs profanity_check::check once. For mask it prints the filtered
// text; for check it prints one label per hit, followed by the summary.
void addWordsCommand(CLI::App& app, CommandAction& run)
{
    addTextModeCommand(app, run, "words", "Find the built-in sensitive words in a text (check) or mask them (mask)",
                       {"check", "mask"}, "check or mask", [](const QString& text, const std::string& mode) {
                           const profanity_check::Result r = profanity_check::check(text);
                           if (mode == "mask") return printText(r.filtered);
                           QString out;
                           // With no hits, only the summary line is printed.
                           for (const profanity_check::Hit& h : r.hits) out += h.label() + QLatin1Char('\n');
                           return printText(out + r.summary());
                       });
}
TOVIK_COMMAND(addWordsCommand, profanity_check)
