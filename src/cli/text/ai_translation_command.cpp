// `tovik translate TEXT [--to LANGUAGE] [--from-file F]`: the translation
// screen's request, the translated text on stdout.
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/NetRun.h"
#include "service/NetworkFetch.h"
#include <CLI/CLI.hpp>

namespace {
// to starts as the code "en"; fromFile lets a saved reply of the service be printed in place of a
// live request.
struct TranslateOptions {
    std::string text;
    std::string to = "en";
    ReplyFile fromFile;
};

// The language's name as the screen's menu shows it, from its name or code.
QString languageName(const std::string& nameOrCode)
{
    const QString wanted = QString::fromStdString(nameOrCode);
    // The input is compared exactly against both name and code; with no match an empty string is
    // returned, though IsMember on --to only passes listed codes and names.
    for (const ai_translation::Language& l : ai_translation::languages())
        if (l.name == wanted || l.code == wanted) return l.name;
    return QString();
}

int printOutcome(const ai_translation::Outcome& out)
{
    // A non-empty error wins over any translation and exits with 1.
    if (!out.error.isEmpty()) return failWith(out.error, 1);
    return printText(out.translation);
}
}  // namespace

void addTranslateCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<TranslateOptions>();
    std::vector<std::string> languages;
    std::string names;
    // Each language adds both its code and its name to the accepted --to values, and "code name"
    // to the help text.
    for (const ai_translation::Language& l : ai_translation::languages()) {
        languages.push_back(l.code.toStdString());
        languages.push_back(l.name.toStdString());
        names += (names.empty() ? "" : ", ") + l.code.toStdString() + " " + l.name.toStdString();
    }
    CLI::App* cmd = app.add_subcommand("translate", "Translate a text (the source language is detected)");
    cmd->add_option("text", o->text, "The text to translate")->required();
    cmd->add_option("--to", o->to, "Target language by code or name (default en): " + names)
        ->check(CLI::IsMember(languages));
    o->fromFile.addTo(cmd, "the translation service's reply");
    cmd->callback([o, &run] {
        run = [o] {
            // Trimming makes a text made only of spaces count as empty.
            const QString text = QString::fromStdString(o->text).trimmed();
            if (text.isEmpty()) return failWith(QStringLiteral("请输入要翻译的文本"), 1);
            // A given reply file goes through the same interpret and printOutcome path as a live
            // reply, and no request is sent.
            if (o->fromFile.given())
                return o->fromFile.print([](const NetReply& r) { return printOutcome(ai_translation::interpret(r)); });
            // The service is asked for the language by its menu name, not by its code.
            const QString target = languageName(o->to);
            // The request's callback hands printOutcome's exit code to finish.
            return runNetworkCommand([text, target](Finish finish) {
                networkfetch::translate(text, target, nullptr,
                                        [finish](const ai_translation::Outcome& out) { finish(printOutcome(out)); });
            });
        };
    });
}
TOVIK_COMMAND(addTranslateCommand, ai_translation)
