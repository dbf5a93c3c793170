/*
 * Builds the Base64 screen from the shared codec screen. It hands over two actions whose worker
 * functions call the Base64 text codecs and pass any error back through an out-parameter.
 */
#include "tools/dev/base64_codec.h"
#include "logic/dev/codecs.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"

namespace {
// Splits a codec result into the form the codec screen expects: the error goes to the
// out-parameter and the text is returned.
QString take(const codecs::TextResult& r, QString& error)
{
    error = r.error;
    return r.text;
}
}  // namespace

Base64CodecTool::Base64CodecTool(QWidget* parent)
    : CodecScreen(QStringLiteral("输入文本或 Base64 字符串..."),
                  {{QStringLiteral("encodeButton"), QStringLiteral("编码"), QStringLiteral("lock"), ButtonKind::Filled, false,
                    [](const QString& t, QString& e) { return take(codecs::base64EncodeText(t), e); }},
                   {QStringLiteral("decodeButton"), QStringLiteral("解码"), QStringLiteral("lock_open"), ButtonKind::Tonal, true,
                    [](const QString& t, QString& e) { return take(codecs::base64DecodeText(t), e); }}},
                  parent)
{
    setObjectName(QStringLiteral("base64CodecTool"));
}

TOVIK_TOOL(base64_codec, Base64CodecTool)
