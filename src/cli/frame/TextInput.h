#pragma once
#include "cli/frame/CliText.h"
#include "cli/frame/InputFile.h"
#include <QString>
#include <QStringDecoder>
#include <cstdio>
#include <optional>
#include <string>

// The whole input of a text subcommand (FILE, or standard input for "" and
// "-") decoded as UTF-8. On failure prints the reason and sets `exitCode`:
// 2 when it cannot be read, 1 when it is not valid UTF-8.
inline std::optional<QString> readUtf8Input(const std::string& file, int& exitCode)
{
    const std::optional<QByteArray> bytes = readWholeInput(file);
    if (!bytes) {
        exitCode = kUsageExitCode;
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError()) {
        exitCode = failWith(QStringLiteral("%1: 不是有效的 UTF-8 文本")
                                .arg(file.empty() || file == "-" ? QStringLiteral("-") : QString::fromLocal8Bit(file.c_str())),
                            1);
        return std::nullopt;
    }
    return text;
}

// Writes a text to standard output so that it ends with exactly one line feed
// added only when the text does not already end with one.
inline void printText(const QString& text)
{
    QByteArray out = text.toUtf8();
    if (!out.endsWith('\n')) out += '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
}
