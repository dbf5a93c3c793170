// `tovik base64`, `tovik url` and `tovik html`: byte codecs over a file or
// standard input. Encoding reads the input exactly and prints one line;
// decoding trims surrounding white space and writes exactly the decoded bytes.
#include "cli/frame/Commands.h"
#include "cli/frame/InputFile.h"
#include "logic/dev/codecs.h"
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

namespace {
struct CodecOptions {
    bool decode = false;
    bool variant = false;  // --url-safe / --component
    std::string file;
};

bool writeOut(QByteArrayView bytes)
{
    return bytes.isEmpty() || std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

int finishOutput(bool ok)
{
    if (!ok || std::fflush(stdout) != 0) {
        std::cerr << "tovik: 写入输出失败\n";
        return kUsageExitCode;
    }
    return 0;
}

int decodeFailed(const QString& error)
{
    std::fflush(stdout);
    std::cerr << "tovik: 解码失败: " << error.toStdString() << "\n";
    return 1;
}

int runBase64(const CodecOptions& o)
{
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    bool ok = true;
    if (!o.decode) {
        // Whole groups of three bytes per block; the rest waits for the next block.
        QByteArray carry;
        if (!streamInput(o.file, [&](const char* data, qint64 n) {
                QByteArrayView block(data, qsizetype(n));
                if (!carry.isEmpty()) {
                    const qsizetype take = std::min<qsizetype>(3 - carry.size(), block.size());
                    carry.append(block.first(take));
                    block = block.sliced(take);
                    if (carry.size() < 3) return;
                    ok = ok && writeOut(codecs::base64Encode(carry, o.variant));
                    carry.clear();
                }
                const qsizetype whole = block.size() / 3 * 3;
                ok = ok && writeOut(codecs::base64Encode(block.first(whole), o.variant));
                carry = block.sliced(whole).toByteArray();
            }))
            return kUsageExitCode;
        ok = ok && writeOut(codecs::base64Encode(carry, o.variant)) && std::fputc('\n', stdout) != EOF;
        return finishOutput(ok);
    }
    codecs::Base64Decoder decoder(o.variant);
    QByteArray out;
    bool failed = false;
    if (!streamInput(o.file, [&](const char* data, qint64 n) {
            if (failed) return;
            out.clear();
            failed = !decoder.feed(QByteArrayView(data, qsizetype(n)), out);
            ok = ok && writeOut(out);
        }))
        return kUsageExitCode;
    out.clear();
    if (failed || !decoder.finish(out)) return decodeFailed(decoder.error());
    ok = ok && writeOut(out);
    return finishOutput(ok);
}

int runUrl(const CodecOptions& o)
{
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    bool ok = true;
    if (!o.decode) {
        QByteArray out;
        if (!streamInput(o.file, [&](const char* data, qint64 n) {
                out.clear();
                codecs::percentEncodeAppend(QByteArrayView(data, qsizetype(n)), o.variant, out);
                ok = ok && writeOut(out);
            }))
            return kUsageExitCode;
        ok = ok && std::fputc('\n', stdout) != EOF;
        return finishOutput(ok);
    }
    const std::optional<QByteArray> input = readWholeInput(o.file);
    if (!input) return kUsageExitCode;
    QByteArray out;
    QString error;
    if (!codecs::percentDecode(input->trimmed(), out, error)) return decodeFailed(error);
    return finishOutput(writeOut(out));
}

int runHtml(const CodecOptions& o)
{
    const std::optional<QByteArray> input = readWholeInput(o.file);
    if (!input) return kUsageExitCode;
    const codecs::TextResult text = codecs::textOfUtf8(*input);
    if (!text.ok()) {
        std::cerr << "tovik: 输入不是有效的 UTF-8 文本\n";
        return 1;
    }
    const QString result = o.decode ? codecs::htmlDecode(text.text) : codecs::htmlEncode(text.text);
    return finishOutput(writeOut(codecs::utf8Of(result)) && std::fputc('\n', stdout) != EOF);
}

void addCodec(CLI::App& app, CommandAction& run, const char* name, const char* help, const char* variantFlag,
              const char* variantHelp, int (*action)(const CodecOptions&))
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
}  // namespace

void addBase64Command(CLI::App& app, CommandAction& run)
{
    addCodec(app, run, "base64", "Base64-encode bytes, or decode Base64 text to bytes", "--url-safe",
             "Alphabet with '-' and '_'; decoding accepts missing padding", runBase64);
}
TOVIK_COMMAND(addBase64Command)

void addUrlCommand(CLI::App& app, CommandAction& run)
{
    addCodec(app, run, "url", "Percent-encode bytes (a whole URL or, with --component, one component), or decode",
             "--component", "Encode everything but letters, digits and !'()*-._~", runUrl);
}
TOVIK_COMMAND(addUrlCommand)

void addHtmlCommand(CLI::App& app, CommandAction& run)
{
    addCodec(app, run, "html", "Replace characters by HTML entities, or entities by characters", nullptr, nullptr,
             runHtml);
}
TOVIK_COMMAND(addHtmlCommand)
