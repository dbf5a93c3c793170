#pragma once
// Output of the subcommands: bytes and UTF-8 lines on stdout, JSON lines, and
// "tovik: <message>" on stderr. A command that writes much ends with
// finishOutput, so a failed write (a full disk, a closed pipe) is reported once,
// the same way everywhere.
#include <QByteArrayView>
#include <QString>
#include <cstdio>
#include <iostream>
#include <nlohmann/json_fwd.hpp>

inline void printLine(const QString& text) { std::cout << text.toStdString() << "\n"; }
inline int failWith(const QString& message, int code)
{
    std::cerr << "tovik: " << message.toStdString() << "\n";
    return code;
}

// Writes bytes to standard output; false when they could not all be written.
inline bool writeOut(QByteArrayView bytes)
{
    return bytes.isEmpty() || std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

// Ends the output: flushes standard output (and std::cout) and returns 0; when
// a write failed (`ok` false) or the flush fails, prints "写入输出失败" and
// returns the usage exit code.
int finishOutput(bool ok = true);

// Writes a text so that it ends with exactly one line feed, added only when
// the text does not already end with one; returns finishOutput's code.
int printText(const QString& text);

// One JSON document on one line (invalid UTF-8 in strings replaced).
void printJson(const nlohmann::ordered_json& line);
