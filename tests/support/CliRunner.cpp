#include "CliRunner.h"
#include <QProcess>

CliResult runCli(const QStringList& args, const QByteArray& stdinData, int timeoutMs)
{
    QProcess p;
    p.start(QStringLiteral(TOVIK_CLI_PATH), args);
    if (!p.waitForStarted()) return {};
    p.write(stdinData);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, p.readAllStandardOutput(), p.readAllStandardError()};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}
