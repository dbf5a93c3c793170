#pragma once
#include <QByteArray>
#include <QMap>
#include <QStringList>

// Runs the built `tovik` command line with these arguments, feeding `stdinData`
// to its standard input, and waits for it (up to `timeoutMs`).
struct CliResult {
    int code = -1;  // -1 when it crashed or did not finish in time
    QByteArray out, err;
    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};
CliResult runCli(const QStringList& args, const QByteArray& stdinData = {}, int timeoutMs = 60000);
// The same, running this process's event loop while it waits, so a fixture
// server of the test can answer the command line's requests.
CliResult runCliServing(const QStringList& args, const QByteArray& stdinData = {}, int timeoutMs = 60000);
// Runs the command line and checks its outcome: the exit `code`; for 0 the
// whole standard output is `out`, otherwise standard output is empty and the
// error starts with `out`. A failed check fails the calling test.
void verifyCli(const QStringList& args, int code, const QString& out);
// Replaces the service hosts (name -> origin) in the preference store the
// command line reads, $XDG_CONFIG_HOME/TovikBox/TovikBox.ini, with these.
void setCliServiceHosts(const QMap<QString, QString>& hosts);
