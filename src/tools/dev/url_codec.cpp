/*
 * Builds the URL codec screen from three button definitions, each pairing a name, caption, glyph
 * and style with a converter that runs codecs on the input text and reports any error through the
 * out-parameter.
 */
#include "tools/dev/url_codec.h"
#include "logic/dev/codecs.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"

namespace {
// Splits a codec result into its text, which is returned, and its error, which always overwrites
// the caller's error string, even with an empty one.
QString take(const codecs::TextResult& r, QString& error)
{
    error = r.error;
    return r.text;
}
}  // namespace

UrlCodecTool::UrlCodecTool(QWidget* parent)
    : CodecScreen(QStringLiteral("输入 URL 或已编码的字符串..."),
                  {{QStringLiteral("encodeButton"), QStringLiteral("URL 编码"), QStringLiteral("link"), ButtonKind::Filled, false,
                    [](const QString& t, QString& e) { return take(codecs::urlEncodeText(t, false), e); }},
                   {QStringLiteral("componentButton"), QStringLiteral("组件编码"), QStringLiteral("link"), ButtonKind::Tonal, false,
                    [](const QString& t, QString& e) { return take(codecs::urlEncodeText(t, true), e); }},
                   {QStringLiteral("decodeButton"), QStringLiteral("解码"), QStringLiteral("link_off"), ButtonKind::Outlined, true,
                    [](const QString& t, QString& e) { return take(codecs::urlDecodeText(t), e); }}},
                  parent)
{
    setObjectName(QStringLiteral("urlCodecTool"));
}

TOVIK_TOOL(url_codec, UrlCodecTool)
