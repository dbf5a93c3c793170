// `tovik url encode|decode [--component] [FILE]`: percent-encoding of bytes.
#include "cli/dev/codec_command.h"
#include "cli/frame/HeldOutput.h"
#include "cli/frame/InputFile.h"
#include "logic/dev/codecs.h"

using namespace codeccli;

namespace {
int runUrl(const CodecOptions& o)
{
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    bool ok = true;
    if (!o.decode) {
        HeldOutput held;
        QByteArray out;
        // Encoding streams block by block, and since percent-encoding works byte by byte, no carry
        // between blocks is needed.
        if (!streamInput(o.file, [&](const char* data, qint64 n) {
                out.clear();
                codecs::percentEncodeAppend(QByteArrayView(data, qsizetype(n)), o.variant, out);
                ok = ok && held.write(out);
            }))
            return kUsageExitCode;
        // One line break ends the encoded text.
        ok = ok && held.write("\n");
        return held.commit(ok);
    }
    // Decoding reads the whole input and trims the white space around it, so a trailing line break
    // is not decoded.
    const std::optional<QByteArray> input = readWholeInput(o.file);
    if (!input) return kUsageExitCode;
    QByteArray out;
    QString error;
    // A decode error goes through decodeFailed and exits 1; otherwise the exact decoded bytes are
    // written with no added line break.
    if (!codecs::percentDecode(input->trimmed(), out, error)) return decodeFailed(error);
    return finishOutput(writeOut(out));
}
}  // namespace

void addUrlCommand(CLI::App& app, CommandAction& run)
{
    addCodec(app, run, "url", "Percent-encode bytes (a whole URL or, with --component, one component), or decode",
             "--component", "Encode everything but letters, digits and !'()*-._~", runUrl);
}
TOVIK_COMMAND(addUrlCommand, url_codec)
