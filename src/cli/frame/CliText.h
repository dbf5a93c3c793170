#pragma once
#include <QString>
#include <iostream>

// Output helpers shared by the calculator subcommands: UTF-8 lines on stdout,
// "tovik: <message>" on stderr.
inline void printLine(const QString& text) { std::cout << text.toStdString() << "\n"; }
inline int failWith(const QString& message, int code)
{
    std::cerr << "tovik: " << message.toStdString() << "\n";
    return code;
}
