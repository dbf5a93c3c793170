/*
 * Shared output helpers: text and JSON lines are printed as UTF-8, and any failed write becomes
 * the usage exit code with one message on stderr.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include <QByteArray>
#include <nlohmann/json.hpp>

int finishOutput(bool ok)
{
    std::cout.flush();
    if (!ok || !std::cout || std::fflush(stdout) != 0) {
        std::cerr << "tovik: 写入输出失败\n";
        return kUsageExitCode;
    }
    return 0;
}

int printText(const QString& text)
{
    QByteArray out = text.toUtf8();
    if (!out.endsWith('\n')) out += '\n';
    return finishOutput(writeOut(out));
}

void printJson(const nlohmann::ordered_json& line)
{
    // The replace handler substitutes invalid UTF-8 instead of throwing while dumping.
    printLine(QString::fromStdString(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
}
