// `tovik base64 encode|decode [--url-safe] [FILE]`, streamed in blocks.
#include "cli/dev/codec_command.h"
#include "cli/frame/HeldOutput.h"
#include "cli/frame/InputFile.h"
#include "logic/dev/codecs.h"

using namespace codeccli;

namespace {
int runBase64(const CodecOptions& o)
{
    // A full 64 KiB buffer on stdout sends the streamed output to the stream in large blocks.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    HeldOutput held;
    bool ok = true;
    if (!o.decode) {
        // Whole groups of three bytes per block; the rest waits for the next block.
        QByteArray carry;
        if (!streamInput(o.file, [&](const char* data, qint64 n) {
                QByteArrayView block(data, qsizetype(n));
                // Bytes carried from the previous block are topped up to three first. For example,
                // a carry of 2 takes 1 byte from this block; if the block is empty, the carry
                // stays short and the call returns.
                if (!carry.isEmpty()) {
                    const qsizetype take = std::min<qsizetype>(3 - carry.size(), block.size());
                    carry.append(block.first(take));
                    block = block.sliced(take);
                    if (carry.size() < 3) return;
                    ok = ok && held.write(codecs::base64Encode(carry, o.variant));
                    carry.clear();
                }
                // Only a multiple of three is encoded, so no padding appears mid-stream: a 10-byte
                // block encodes 9 bytes and carries 1.
                const qsizetype whole = block.size() / 3 * 3;
                ok = ok && held.write(codecs::base64Encode(block.first(whole), o.variant));
                carry = block.sliced(whole).toByteArray();
            }))
            return kUsageExitCode;
        // The last carry of 0 to 2 bytes is encoded at the end, the only place padding can appear,
        // and one line break follows it.
        ok = ok && held.write(codecs::base64Encode(carry, o.variant)) && held.write("\n");
        return held.commit(ok);
    }
    codecs::Base64Decoder decoder(o.variant);
    QByteArray out;
    bool failed = false;
    if (!streamInput(o.file, [&](const char* data, qint64 n) {
            // After the first decoding error, later blocks are ignored and finish is skipped, so
            // the error reported is the one feed produced.
            if (failed) return;
            out.clear();
            failed = !decoder.feed(QByteArrayView(data, qsizetype(n)), out);
            ok = ok && held.write(out);
        }))
        return kUsageExitCode;
    out.clear();
    if (failed || !decoder.finish(out)) return decodeFailed(decoder.error());
    ok = ok && held.write(out);
    return held.commit(ok);
}
}  // namespace

void addBase64Command(CLI::App& app, CommandAction& run)
{
    addCodec(app, run, "base64", "Base64-encode bytes, or decode Base64 text to bytes", "--url-safe",
             "Alphabet with '-' and '_'; decoding accepts missing padding", runBase64);
}
TOVIK_COMMAND(addBase64Command, base64_codec)
