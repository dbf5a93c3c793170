// `tovik html encode|decode [FILE]`: UTF-8 text to and from HTML entities.
#include "cli/dev/codec_command.h"
#include "cli/frame/CliText.h"
#include "cli/frame/TextInput.h"
#include "logic/dev/codecs.h"

using namespace codeccli;

namespace {
int runHtml(const CodecOptions& o)
{
    int code = 0;
    // On failure readUtf8Input returns nothing and sets code, which becomes the exit status.
    const std::optional<QString> text = readUtf8Input(o.file, code);
    if (!text) return code;
    const QString result = o.decode ? codecs::htmlDecode(*text) : codecs::htmlEncode(*text);
    // Encode and decode both print the UTF-8 result and one line break; a failed write of either
    // one passes false to finishOutput.
    return finishOutput(writeOut(codecs::utf8Of(result)) && std::fputc('\n', stdout) != EOF);
}
}  // namespace

void addHtmlCommand(CLI::App& app, CommandAction& run)
{
    addCodec(app, run, "html", "Replace characters by HTML entities, or entities by characters", nullptr, nullptr,
             runHtml);
}
TOVIK_COMMAND(addHtmlCommand, html_entity)
