/*
 * Opens a subcommand's input and hands it to a consumer in 1 MiB blocks; the input is the named
 * file, or standard input for an empty name or "-". readWholeInput collects those blocks into one
 * array. openInput checks existence, folder and regular-file status before opening, so each
 * refusal gets its own message. Every failure prints "tovik: NAME: reason" and yields false or
 * nullopt.
 */
#include "cli/frame/InputFile.h"
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <iostream>

namespace {
bool openInput(const std::string& file, QFile& f)
{
    const bool fromStdin = file.empty() || file == "-";
    const QString name = QString::fromLocal8Bit(file.c_str());
    bool ok;
    if (fromStdin) {
        // Standard input is wrapped through its existing handle rather than opened by name.
        ok = f.open(stdin, QIODevice::ReadOnly);
    } else {
        const QFileInfo info(name);
        if (!info.exists()) {
            std::cerr << "tovik: " << file << ": 文件不存在\n";
            return false;
        }
        if (info.isDir()) {
            std::cerr << "tovik: " << file << ": 这是一个文件夹，不是文件\n";
            return false;
        }
        // This case is reached for paths that exist but are neither folders nor regular files,
        // such as devices or pipes.
        if (!info.isFile()) {
            std::cerr << "tovik: " << file << ": 不是普通文件\n";
            return false;
        }
        f.setFileName(name);
        ok = f.open(QIODevice::ReadOnly);
    }
    if (!ok) std::cerr << "tovik: " << (fromStdin ? std::string("-") : file) << ": " << f.errorString().toStdString() << "\n";
    return ok;
}
}  // namespace

bool streamInput(const std::string& file, const std::function<void(const char*, qint64)>& consume)
{
    QFile f;
    if (!openInput(file, f)) return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(block.data(), block.size());
        if (n < 0) {
            std::cerr << "tovik: " << (file.empty() ? std::string("-") : file) << ": " << f.errorString().toStdString()
                      << "\n";
            return false;
        }
        // A read of 0 bytes marks the end. An empty input never calls consume and still succeeds,
        // so readWholeInput gives an empty array.
        if (n == 0) return true;
        consume(block.constData(), n);
    }
}

std::optional<QByteArray> readWholeInput(const std::string& file)
{
    QByteArray all;
    if (!streamInput(file, [&all](const char* data, qint64 n) { all.append(data, qsizetype(n)); })) return std::nullopt;
    return all;
}
