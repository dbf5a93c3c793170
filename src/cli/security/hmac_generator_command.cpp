/*
 * Adds an hmac command that streams a file or standard input through hmac_generator::Stream and
 * prints the finished value. The --algo value is mapped to the library's algorithm name. An empty
 * key, or an input with zero bytes, is refused with exit code 1.
 */
#include "cli/frame/Commands.h"
#include "cli/frame/InputFile.h"
#include "logic/security/hmac_generator.h"
#include <CLI/CLI.hpp>
#include <iostream>

namespace {
struct HmacOptions {
    std::string algorithm;
    std::string key;
    std::string file;
};

int runHmac(const HmacOptions& o)
{
    // The lookup is exact, so sha256 becomes SHA-256, while "SHA256" or any other spelling is a
    // usage error.
    static const std::map<std::string, QString> names{
        {"md5", QStringLiteral("MD5")},
        {"sha1", QStringLiteral("SHA-1")},
        {"sha256", QStringLiteral("SHA-256")},
        {"sha512", QStringLiteral("SHA-512")},
    };
    const auto name = names.find(o.algorithm);
    if (name == names.end()) {
        std::cerr << "tovik: 未知的算法 '" << o.algorithm << "'（可选: md5,sha1,sha256,sha512）\n";
        return kUsageExitCode;
    }
    if (o.key.empty()) {
        std::cerr << "tovik: 密钥不能为空\n";
        return 1;
    }
    hmac_generator::Stream stream(name->second, QByteArray::fromStdString(o.key));
    qint64 total = 0;
    // Each chunk is fed to the stream as it arrives and its size is added up. A false return from
    // streamInput ends the command with the usage code.
    if (!streamInput(o.file, [&](const char* data, qint64 n) {
            stream.update(QByteArrayView(data, qsizetype(n)));
            total += n;
        }))
        return kUsageExitCode;
    // The length is known only after the whole input has been read, so an empty message is refused
    // here rather than before reading.
    if (total == 0) {
        std::cerr << "tovik: 消息不能为空\n";
        return 1;
    }
    std::cout << stream.finish().toStdString() << "\n";
    return 0;
}
}  // namespace

void addHmacCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<HmacOptions>();
    CLI::App* cmd = app.add_subcommand("hmac", "Print the HMAC of a file (or standard input) in lower-case hex");
    cmd->add_option("--algo", o->algorithm, "md5, sha1, sha256 or sha512")->required();
    cmd->add_option("--key", o->key, "The key (its UTF-8 bytes)")->required();
    cmd->add_option("FILE", o->file, "The message; '-' or nothing reads standard input");
    cmd->callback([o, &run] { run = [o] { return runHmac(*o); }; });
}
TOVIK_COMMAND(addHmacCommand, hmac_generator)
