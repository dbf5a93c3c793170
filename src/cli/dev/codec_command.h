#pragma once
// The frame of the byte codec subcommands (`tovik base64`, `tovik url`,
// `tovik html`): an encode/decode pair over a file or standard input.
// Encoding reads the input exactly and prints one line; decoding trims
// surrounding white space and writes exactly the decoded bytes. A command that
// streams writes through HeldOutput, so nothing reaches standard output when
// it fails part-way.
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include <CLI/CLI.hpp>
#include <QString>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace codeccli {
struct CodecOptions {
    bool decode = false;
    bool variant = false;  // --url-safe / --component
    std::string file;
};

inline int decodeFailed(const QString& error)
{
    std::cerr << "tovik: 解码失败: " << error.toStdString() << "\n";
    return 1;
}

// Adds `name encode|decode [FILE]`, with the variant flag when given.
inline void addCodec(CLI::App& app, CommandAction& run, const char* name, const char* help,
                     const char* variantFlag, const char* variantHelp, int (*action)(const CodecOptions&))
{
    CLI::App* group = app.add_subcommand(name, help);
    group->require_subcommand(1);
    for (const bool decode : {false, true}) {
        auto o = std::make_shared<CodecOptions>();
        o->decode = decode;
        CLI::App* cmd = group->add_subcommand(decode ? "decode" : "encode", decode ? "Decode" : "Encode");
        if (variantFlag) cmd->add_flag(variantFlag, o->variant, variantHelp);
        cmd->add_option("FILE", o->file, "Input file; '-' or nothing reads standard input");
        cmd->callback([o, action, &run] { run = [o, action] { return action(*o); }; });
    }
}
}  // namespace codeccli
