/*
 * Adds a hash command that prints digests of a --text string, of files, or of standard input, in
 * checksum-file style. runHash first turns --algo into an ordered list without duplicates. It then
 * hashes the text in memory and each file through hashStream or hashFile, using the global thread
 * pool. A failing file is reported and sets the usage status, but the remaining files are still
 * hashed. A nonzero result from finishOutput takes precedence over that status.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/InputFile.h"
#include "logic/security/hash_generator.h"
#include <CLI/CLI.hpp>
#include <QThreadPool>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace {
struct HashOptions {
    std::string algorithms;
    std::optional<std::string> text;
    std::vector<std::string> files;
};

// "HEX  NAME" for one algorithm (the usual checksum-file format), otherwise one
// "ALGO  HEX  NAME" line per algorithm; without a name the trailing field is left out.
void print(const QList<hash_generator::Algorithm>& algorithms, const hash_generator::Digests& d, const std::string* name)
{
    std::string out;
    for (hash_generator::Algorithm a : algorithms) {
        // The algorithm's cliName column appears only when several algorithms are chosen: one
        // algorithm gives "HEX  FILE", two give "ALGO  HEX  FILE" twice.
        if (algorithms.size() > 1) out += std::string(hash_generator::cliName(a)) + "  ";
        out += d[a].toStdString();
        if (name) out += "  " + *name;
        out += '\n';
    }
    // One fwrite per input keeps all of one input's lines together.
    std::fwrite(out.data(), 1, out.size(), stdout);
}

int runHash(const HashOptions& o)
{
    QList<hash_generator::Algorithm> algorithms;
    if (o.algorithms.empty()) {
        // Without --algo every algorithm is used, in cliOrder's order.
        algorithms = hash_generator::cliOrder();
    } else {
        std::stringstream list(o.algorithms);
        std::string item;
        // Splits on commas and keeps the first occurrence of each: "sha1,md5,sha1" yields sha1
        // then md5, while any unknown item ends with the usage code.
        while (std::getline(list, item, ',')) {
            const auto a = hash_generator::fromCliName(item);
            if (!a) {
                std::cerr << "tovik: 未知的算法 '" << item << "'（可选: md5,sha1,sha256,sha512,crc32）\n";
                return kUsageExitCode;
            }
            if (!algorithms.contains(*a)) algorithms << *a;
        }
        if (algorithms.isEmpty()) {
            std::cerr << "tovik: --algo 不能为空\n";
            return kUsageExitCode;
        }
    }
    if (o.text) {
        const QByteArray bytes = QByteArray::fromStdString(*o.text);
        hash_generator::Digests d;
        for (hash_generator::Algorithm a : algorithms) d[a] = hash_generator::hashBytes(a, bytes);
        print(algorithms, d, nullptr);
        // With --text and no FILE only the text is hashed, and standard input is not read.
        if (o.files.empty()) return 0;
    }
    hash_generator::StreamOptions options;
    options.algorithms = algorithms;
    options.pool = QThreadPool::globalInstance();
    std::vector<std::string> files = o.files;
    // No FILE means standard input, the same as a single '-'.
    if (files.empty()) files.push_back("-");
    int status = 0;
    for (const std::string& file : files) {
        try {
            std::optional<hash_generator::Digests> d;
            if (file == "-") {
                // fread returning 0 with no error flag is end of input and is returned as 0, while
                // a read error sets the message and returns -1.
                const hash_generator::ReadFunction read = [](char* buffer, qint64 capacity, std::string& error) -> qint64 {
                    const std::size_t n = std::fread(buffer, 1, std::size_t(capacity), stdin);
                    if (n == 0 && std::ferror(stdin)) {
                        error = "读取标准输入失败";
                        return -1;
                    }
                    return qint64(n);
                };
                d = hash_generator::hashStream(read, -1, options);
            } else {
                d = hash_generator::hashFile(QString::fromLocal8Bit(file.c_str()), options);
            }
            // An empty result prints nothing and is not counted as an error.
            if (d) print(algorithms, *d, &file);
        } catch (const hash_generator::HashError& e) {
            // stdout is flushed first, so the error line appears after the digests already
            // printed.
            std::fflush(stdout);
            std::cerr << "tovik: " << file << ": " << e.what() << "\n";
            status = kUsageExitCode;
        }
    }
    const int written = finishOutput();
    // The code from finishOutput wins whenever it is nonzero; otherwise the per-file status is
    // returned.
    return written != 0 ? written : status;
}
}  // namespace

void addHashCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<HashOptions>();
    CLI::App* cmd = app.add_subcommand("hash", "Print MD5, SHA-1, SHA-256, SHA-512 and CRC-32 of files or a text");
    cmd->add_option("--algo", o->algorithms, "Comma-separated list of md5,sha1,sha256,sha512,crc32 (default: all five)");
    cmd->add_option("--text", o->text, "Hash this string's UTF-8 bytes");
    cmd->add_option("FILE", o->files, "Files to hash; '-' or nothing reads standard input");
    cmd->callback([o, &run] { run = [o] { return runHash(*o); }; });
}
TOVIK_COMMAND(addHashCommand, hash_generator)
