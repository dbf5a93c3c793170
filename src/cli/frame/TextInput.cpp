#include "cli/frame/TextInput.h"
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "cli/frame/InputFile.h"
#include "logic/dev/codecs.h"

std::optional<QString> readUtf8Input(const std::string& file, int& exitCode)
{
    const std::optional<QByteArray> bytes = readWholeInput(file);
    if (!bytes) {
        exitCode = kUsageExitCode;
        return std::nullopt;
    }
    codecs::TextResult text = codecs::textOfUtf8(*bytes);
    if (!text.ok()) {
        const QString name = file.empty() || file == "-" ? QStringLiteral("-") : QString::fromLocal8Bit(file.c_str());
        exitCode = failWith(name + QStringLiteral(": 不是有效的 UTF-8 文本"), 1);
        return std::nullopt;
    }
    return std::move(text.text);
}
