/*
 * Test helpers that run the built command line as a child process, feed it standard input, and
 * collect its exit code and both output streams. runCli blocks the calling thread while it waits,
 * whereas runCliServing spins a local event loop so a fixture server in the same test process can
 * still answer. setCliServiceHosts rewrites the preference file the child reads, so it must run
 * before the child is started, and verifyCli wraps runCli with test assertions.
 */
#include "CliRunner.h"
#include <QTest>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QTimer>

CliResult runCli(const QStringList& args, const QByteArray& stdinData, int timeoutMs)
{
    QProcess p;
    p.start(QStringLiteral(TOVIK_CLI_PATH), args);
    // A process that never starts gives a default CliResult: code -1 and both outputs empty.
    if (!p.waitForStarted()) return {};
    p.write(stdinData);
    p.closeWriteChannel();
    // On timeout the child is killed and reaped, so whatever it had already written can still be
    // read; the code is then -1.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, p.readAllStandardOutput(), p.readAllStandardError()};
    }
    // A crash counts as -1, whatever exit code the process object holds.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

CliResult runCliServing(const QStringList& args, const QByteArray& stdinData, int timeoutMs)
{
    QProcess p;
    QEventLoop loop;
    // Either a finish or a start error quits the loop, and the timer below quits it on timeout.
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    p.start(QStringLiteral(TOVIK_CLI_PATH), args);
    if (!p.waitForStarted()) return {};
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    p.write(stdinData);
    p.closeWriteChannel();
    // A quit issued before exec() starts is not kept, so a child that already ended must not enter
    // the loop.
    if (p.state() != QProcess::NotRunning) loop.exec();
    // Still running here means the timer ended the loop.
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return {-1, p.readAllStandardOutput(), p.readAllStandardError()};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

void setCliServiceHosts(const QMap<QString, QString>& hosts)
{
    // An unset XDG_CONFIG_HOME makes this path start at /TovikBox, so tests are expected to set
    // the variable first.
    QSettings store(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/TovikBox/TovikBox.ini"), QSettings::IniFormat);
    // Every old service_host_ key is removed first, so the call replaces the host set and does not
    // merge into it.
    for (const QString& key : store.allKeys())
        if (key.startsWith(QStringLiteral("service_host_"))) store.remove(key);
    for (auto it = hosts.begin(); it != hosts.end(); ++it) store.setValue(QStringLiteral("service_host_") + it.key(), it.value());
    // The file is written out now, before a child process reads it.
    store.sync();
}

void verifyCli(const QStringList& args, int code, const QString& out)
{
    const CliResult r = runCli(args);
    QCOMPARE(r.code, code);
    // For a nonzero expected code only a prefix of the error text is checked, and a failure shows
    // the whole error text.
    if (code == 0) QCOMPARE(r.outText(), out);
    else QVERIFY2(r.errText().startsWith(out) && r.out.isEmpty(), qPrintable(r.errText()));
}
