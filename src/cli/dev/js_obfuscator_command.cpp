// `tovik obfuscate [--seed N] [--no-strings] [--no-rename] [--dead-code] [FILE]`:
// the obfuscated JavaScript and one line break; one seed gives one output.
#include "cli/frame/Commands.h"
#include "cli/frame/CliText.h"
#include "cli/frame/TextInput.h"
#include "logic/dev/codecs.h"
#include "logic/dev/js_obfuscator.h"
#include <CLI/CLI.hpp>
#include <QRandomGenerator>
#include <cstdio>
#include <iostream>

namespace {
struct ObfuscateOptions {
    std::optional<quint64> seed;
    bool noStrings = false;
    bool noRename = false;
    bool deadCode = false;
    std::string file;
};

int runObfuscate(const ObfuscateOptions& o)
{
    int code = 0;
    const std::optional<QString> text = readUtf8Input(o.file, code);
    if (!text) return code;
    // Without --seed, a 64-bit value is drawn from the system generator, so each run differs; with
    // --seed, the output repeats.
    const quint64 seed = o.seed ? *o.seed : QRandomGenerator::system()->generate64();
    // The 64-bit seed is split into its low and high 32-bit words to seed the generator, so seed 1
    // gives the words {1, 0}.
    const quint32 words[2] = {quint32(seed), quint32(seed >> 32)};
    QRandomGenerator random(words, 2);
    const js_obfuscator::Options options{!o.noStrings, !o.noRename, o.deadCode};
    // The rewritten JavaScript goes out as UTF-8 with one line break, in a single write.
    const QByteArray out = codecs::utf8Of(js_obfuscator::obfuscate(*text, options, random)) + '\n';
    return finishOutput(writeOut(out));
}
}  // namespace

void addObfuscateCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<ObfuscateOptions>();
    CLI::App* cmd = app.add_subcommand("obfuscate", "Obfuscate JavaScript: encode strings, rename variables, add dead code");
    cmd->add_option("--seed", o->seed, "Seed of the random names and placements (same seed, same output)");
    cmd->add_flag("--no-strings", o->noStrings, "Keep string literals as written");
    cmd->add_flag("--no-rename", o->noRename, "Keep variable names");
    cmd->add_flag("--dead-code", o->deadCode, "Insert dead statements between lines");
    cmd->add_option("FILE", o->file, "Input file; '-' or nothing reads standard input");
    cmd->callback([o, &run] { run = [o] { return runObfuscate(*o); }; });
}
TOVIK_COMMAND(addObfuscateCommand, js_obfuscator)
