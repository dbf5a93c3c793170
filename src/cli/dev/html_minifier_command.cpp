// `tovik minify html|css|js [FILE]`: UTF-8 text in, the minified text and one
// line break out; JavaScript that is not valid gives the reason on standard
// error and exit code 1.
#include "cli/frame/Commands.h"
#include "cli/frame/CliText.h"
#include "cli/frame/TextInput.h"
#include "logic/dev/codecs.h"
#include "logic/dev/html_minifier.h"
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

namespace {
int runMinify(html_minifier::Mode mode, const std::string& file)
{
    int code = 0;
    const std::optional<QString> text = readUtf8Input(file, code);
    if (!text) return code;
    const html_minifier::Result r = html_minifier::run(mode, *text);
    if (!r.ok()) return failWith(r.error, 1);  // nothing on standard output
    return finishOutput(writeOut(codecs::utf8Of(r.text) + '\n'));
}
}  // namespace

void addMinifyCommand(CLI::App& app, CommandAction& run)
{
    CLI::App* group = app.add_subcommand("minify", "Remove comments and needless white space from HTML, CSS or JavaScript");
    group->require_subcommand(1);
    const std::pair<const char*, html_minifier::Mode> modes[] = {
        {"html", html_minifier::Mode::Html}, {"css", html_minifier::Mode::Css}, {"js", html_minifier::Mode::Js}};
    for (const auto& [name, mode] : modes) {
        auto file = std::make_shared<std::string>();
        CLI::App* cmd = group->add_subcommand(name, std::string("Minify ") + name);
        cmd->add_option("FILE", *file, "Input file; '-' or nothing reads standard input");
        cmd->callback([file, m = mode, &run] { run = [file, m] { return runMinify(m, *file); }; });
    }
}
TOVIK_COMMAND(addMinifyCommand, html_minifier)
