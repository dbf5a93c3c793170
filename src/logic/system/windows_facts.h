#pragma once
#include "logic/system/system_info.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the Windows side asks PowerShell and how it reads the answers. Only
// the process runs need Windows; building the scripts and reading their
// output is plain text work, kept here so it can be checked anywhere.
//
// Every script is run with the UTF-8 output preamble (powerShellArguments);
// a Format-List ends with "| Out-String -Width 4096" so long values are not
// wrapped onto continuation lines.
namespace windows_facts {

// The script that answers one kind of hardware record.
QString hardwareScript(system_info::Kind kind);
// Records from a script's standard output: property lists cut at empty lines,
// or for the memory modules one {"Line": text} per printed line.
QList<system_info::Record> parseHardwareOutput(system_info::Kind kind, const QString& output);

// A command line split into arguments the way CommandLineToArgvW does: the
// program name ends at the first blank or closing quote (no escapes in it);
// after it blanks separate arguments outside quotes, 2n backslashes before a
// quote give n backslashes and a quote that toggles quoting, 2n+1 give n
// backslashes and a literal quote, and "" inside quotes is a literal quote
// that also ends the quoted part.
QStringList splitCommandLine(const QString& commandLine);

// One process that carries the widget switch somewhere in its command line.
struct ProcessEntry {
    qint64 id = 0;
    QString executablePath;
    QString commandLine;
    QString owner;  // "DOMAIN\user", empty when it could not be read
};
struct ProcessListing {
    QString user;  // the user the listing ran as (= ours)
    QList<ProcessEntry> processes;
};

// Lists the candidates as one JSON object {"user": …, "processes": [...]}.
// Nothing of ours goes into the script: the choice is made by ourWidgetIds.
QString widgetListScript();
// Empty when the text is no such JSON object. A single process object in
// place of the list, a null list and entries with null members are accepted;
// an entry without a usable id is skipped.
std::optional<ProcessListing> parseWidgetListing(const QString& text);
// The ids of our widgets: our executable (paths compared without regard to
// case or separator style), arguments after the program exactly the widget
// switch, the same owner as the listing's user, not `selfPid`.
QList<qint64> ourWidgetIds(const ProcessListing& listing, const QString& executable, qint64 selfPid);
// Of the ids asked to stop, those that are still our widgets now, in asked order.
QList<qint64> idsToStop(const QList<qint64>& requested, const QList<qint64>& current);
// "Stop-Process -Id 1,2 -Force"; empty without ids.
QString stopScript(const QList<qint64>& ids);

}  // namespace windows_facts
