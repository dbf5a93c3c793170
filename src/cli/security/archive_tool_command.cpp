/*
 * Adds an archive command with pack and unpack subcommands that turn a whole input into a printed
 * token and back through archive_tool. Each subcommand gets its own ArchiveOptions held by a
 * shared pointer. The parse callback only stores a closure in run, so runArchive executes after
 * parsing has finished. Packing rejects input that is not UTF-8 and prints the token followed by a
 * line break. Unpacking removes one trailing break, writes the text bytes without adding anything,
 * and notes on stderr when the old XOR format is involved.
 */
#include "cli/frame/Commands.h"
#include "cli/frame/InputFile.h"
#include "logic/security/archive_tool.h"
#include <CLI/CLI.hpp>
#include <QStringDecoder>
#include <cstdio>
#include <iostream>

namespace {
struct ArchiveOptions {
    // pack selects the direction and is set per subcommand by addArchiveCommand; legacyXor is
    // bound to a flag only for pack.
    bool pack = true;
    bool legacyXor = false;
    std::string password;
    std::string file;
};

int runArchive(const ArchiveOptions& o)
{
    // The whole input is read at once, from the file or from standard input; an empty result ends
    // the command with the usage exit code.
    std::optional<QByteArray> input = readWholeInput(o.file);
    if (!input) return kUsageExitCode;
    const QString password = QString::fromUtf8(o.password);
    if (o.pack) {
        // Stateless decoding with ConvertInitialBom drops a leading byte order mark, and hasError
        // then catches any invalid UTF-8 byte before anything is packed.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(*input);
        if (decoder.hasError()) {
            std::cerr << "tovik: 压缩失败: 输入不是有效的 UTF-8 文本\n";
            return 1;
        }
        try {
            const auto scheme = o.legacyXor ? archive_tool::Scheme::LegacyXor : archive_tool::Scheme::Encrypted;
            const QString token = archive_tool::pack(text, password, scheme);
            // The note goes to stderr, so stdout carries only the token, and it is printed only
            // when --legacy-xor is combined with a non-empty password.
            if (o.legacyXor && !password.isEmpty()) std::cerr << "tovik: " << archive_tool::kLegacyNote << "\n";
            std::cout << token.toStdString() << "\n" << std::flush;
        } catch (const archive_tool::ArchiveError& e) {
            std::cerr << "tovik: 压缩失败: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    // The token as printed by `pack` ends with one line break; anything else
    // around it is part of the token and makes it invalid.
    if (input->endsWith('\n')) input->chop(1);
    try {
        // fromLatin1 turns each input byte into one character without failing, which leaves all
        // checking of the token to unpack.
        const archive_tool::Unpacked result = archive_tool::unpack(QString::fromLatin1(*input), password);
        if (result.format == archive_tool::Format::LegacyXor) std::cerr << "tovik: " << archive_tool::kLegacyNote << "\n";
        const QByteArray text = result.text.toUtf8();
        // fwrite with the exact byte count prints the text as it was packed, with no line break
        // added.
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
        std::fflush(stdout);
    } catch (const archive_tool::ArchiveError& e) {
        // The hint to check the password is appended only when namesPassword finds that the
        // message does not already name it.
        std::cerr << "tovik: 解压失败: " << e.what() << (archive_tool::namesPassword(QString::fromUtf8(e.what())) ? "" : "（请检查密码是否正确）") << "\n";
        return 1;
    }
    return 0;
}
}  // namespace

void addArchiveCommand(CLI::App& app, CommandAction& run)
{
    CLI::App* archive = app.add_subcommand("archive", "Pack a text into a token (GZip, encrypted with AES-256-GCM when a password is given, Base64) or back");
    archive->require_subcommand(1);
    // Both subcommands are built in one loop, each with its own shared options, so their values
    // stay apart and live on for the deferred run closure.
    for (const bool pack : {true, false}) {
        auto o = std::make_shared<ArchiveOptions>();
        o->pack = pack;
        CLI::App* cmd = archive->add_subcommand(pack ? "pack" : "unpack",
                                                pack ? "Print the token of the text" : "Print the text of the token");
        cmd->add_option("--password", o->password,
                        "Optional password; the key comes from it by PBKDF2-HMAC-SHA256 (600000 rounds)");
        if (pack)
            cmd->add_flag("--legacy-xor", o->legacyXor,
                          "Old format: XOR with the password, which protects nothing (the password can be read "
                          "back from the token); only for programs that cannot read the new one");
        cmd->add_option("FILE", o->file, "Input; '-' or nothing reads standard input");
        // CLI11 calls this only for the chosen subcommand, and it merely stores the action;
        // executing run is left to its caller.
        cmd->callback([o, &run] { run = [o] { return runArchive(*o); }; });
    }
}
TOVIK_COMMAND(addArchiveCommand, archive_tool)
