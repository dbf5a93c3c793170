/*
 * Implements the json subcommand group. The leaves format, compress and validate each register
 * with their own JsonOptions and share runJson. runJson opens the file or stdin and streams it
 * through json_formatter::run into a sink that forwards to HeldOutput. On success it adds a line
 * break or the validation message and commits the held output.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/HeldOutput.h"
#include "cli/frame/Commands.h"
#include "logic/dev/json_formatter.h"
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {
struct JsonOptions {
    json_formatter::Mode mode = json_formatter::Mode::Format;
    std::string file;  // empty or "-": standard input
};

// Formats, compresses or validates one document in a single streaming pass.
// The output is held (spilling to a temporary file when large, so memory stays
// bounded for any size) and reaches stdout only once the whole document was
// read without an error.
int runJson(const JsonOptions& o)
{
    std::FILE* in = stdin;
    const bool fromStdin = o.file.empty() || o.file == "-";
    if (!fromStdin) {
        std::error_code ec;
        // A directory is caught before fopen so it gets its own message; an error from
        // is_directory itself is absorbed by ec and left for fopen to report.
        if (std::filesystem::is_directory(o.file, ec)) {
            std::cerr << "tovik: '" << o.file << "' 是一个目录，不是文件\n";
            return kUsageExitCode;
        }
        in = std::fopen(o.file.c_str(), "rb");
        if (!in) {
            // errno is copied at once, before stream output can change it. ENOENT and EACCES get
            // specific messages, and any other code gets strerror's text.
            const int e = errno;
            std::cerr << "tovik: 无法打开文件 '" << o.file << "': "
                      << (e == ENOENT ? "文件不存在" : e == EACCES ? "没有读取权限" : std::strerror(e)) << "\n";
            return kUsageExitCode;
        }
    }
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    json_formatter::FileSource source(in);
    HeldOutput held;
    // Adapts the formatter's Sink interface to HeldOutput, so formatted bytes are held rather than
    // written straight to stdout.
    struct HeldSink final : json_formatter::Sink {
        HeldOutput& held;
        explicit HeldSink(HeldOutput& h) : held(h) {}
        bool write(const char* data, std::size_t size) override
        {
            return held.write(QByteArrayView(data, qsizetype(size)));
        }
    } sink(held);
    const json_formatter::Result r = json_formatter::run(o.mode, source, sink);
    // The stream's error flag is read before fclose, since the stream may not be used after it is
    // closed.
    const bool readFailed = std::ferror(in);
    if (!fromStdin) std::fclose(in);

    if (!r) {
        // An I/O error is a usage error; the file name is added only when reading a named file set
        // the error flag.
        if (r.error.kind == json_formatter::Error::Kind::Io) {
            std::cerr << "tovik: " << r.error.message;
            if (readFailed && !fromStdin) std::cerr << " '" << o.file << "'";
            std::cerr << "\n";
            return kUsageExitCode;
        }
        // A document error exits 1 with a mode-specific prefix and the text from describe; commit
        // is never reached, so nothing held is committed.
        switch (o.mode) {
        case json_formatter::Mode::Format: std::cerr << "格式化失败: " << r.error.describe() << "\n"; break;
        case json_formatter::Mode::Compress: std::cerr << "压缩失败: " << r.error.describe() << "\n"; break;
        case json_formatter::Mode::Validate: std::cerr << "✗ JSON 格式错误:\n" << r.error.describe() << "\n"; break;
        }
        return 1;
    }
    const bool ok = held.write(o.mode == json_formatter::Mode::Validate ? "✓ JSON 格式正确\n" : "\n");
    return held.commit(ok);
}
}  // namespace

void addJsonCommand(CLI::App& app, CommandAction& run)
{
    CLI::App* json = app.add_subcommand("json", "Format, compress or validate a JSON document (stdin when no FILE)");
    json->require_subcommand(1);
    const struct {
        const char* name;
        const char* help;
        json_formatter::Mode mode;
    } actions[] = {
        {"format", "Pretty-print with two spaces per level, members in document order", json_formatter::Mode::Format},
        {"compress", "Print without any white space", json_formatter::Mode::Compress},
        {"validate", "Only check the document; exit 1 with the error when it is invalid", json_formatter::Mode::Validate},
    };
    for (const auto& a : actions) {
        auto options = std::make_shared<JsonOptions>();
        options->mode = a.mode;
        CLI::App* cmd = json->add_subcommand(a.name, a.help);
        cmd->add_option("FILE", options->file, "Input file; '-' or nothing reads standard input");
        cmd->callback([options, &run] { run = [options] { return runJson(*options); }; });
    }
}
TOVIK_COMMAND(addJsonCommand, json_formatter)
