/*
 * Builds the PowerShell scripts used on Windows and reads their output as plain text. Hardware
 * scripts and their parser cover the system-info records. For the taskbar widget, widgetListScript
 * lists candidate processes, parseWidgetListing reads the JSON answer, ourWidgetIds narrows it
 * using splitCommandLine and comparablePath, and idsToStop with stopScript turns a requested set
 * into a Stop-Process command. Re-checking the requested ids against a fresh listing keeps only
 * those still found.
 */
#include "logic/system/windows_facts.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace windows_facts {
namespace {

// ourWidgetIds requires this to be the only argument after the program.
const QString kWidgetSwitch = QStringLiteral("--taskbar-widget");

// For example, a query "Q" with properties "A,B" gives "Q | Format-List A,B | Out-String -Width
// 4096".
QString formatList(const char* query, const char* properties)
{
    return QLatin1String(query) + QStringLiteral(" | Format-List ") + QLatin1String(properties) +
           QStringLiteral(" | Out-String -Width 4096");
}

// Strings pass as they are, and numbers are printed without decimals; null, booleans, arrays and
// objects give an empty string.
QString jsonText(const QJsonValue& v)
{
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'f', 0);
    return {};
}

// A double is accepted only as a positive whole number below 2^53, where every integer is exact in
// a double. Anything else, such as a string, is trimmed and parsed, and must give a positive
// integer.
std::optional<qint64> jsonId(const QJsonValue& v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d > 0 && d < 9007199254740992.0 && d == double(qint64(d))) return qint64(d);
        return std::nullopt;
    }
    bool ok = false;
    const qint64 id = v.toString().trimmed().toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// For example, " C:\\A\\..\\B.exe " becomes "c:/b.exe".
QString comparablePath(const QString& path)
{
    // Windows paths: either separator, any case (this also runs where "\\" is no separator).
    return QDir::cleanPath(path.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'))).toCaseFolded();
}

}  // namespace

// One PowerShell pipeline per record kind. Memory modules print one formatted line per module
// instead of a property list.
QString hardwareScript(system_info::Kind kind)
{
    using system_info::Kind;
    switch (kind) {
    case Kind::OperatingSystem:
        return formatList("Get-CimInstance Win32_OperatingSystem",
                          "Caption,Version,BuildNumber,OSArchitecture,InstallDate,LastBootUpTime");
    case Kind::Processor:
        return formatList("Get-CimInstance Win32_Processor",
                          "Name,NumberOfCores,NumberOfLogicalProcessors,MaxClockSpeed,CurrentClockSpeed");
    case Kind::MemoryModules:
        return QStringLiteral(
            "Get-CimInstance Win32_PhysicalMemory | ForEach-Object { 'Slot: ' + $_.DeviceLocator + ' | ' + "
            "[math]::Round($_.Capacity / 1GB, 2) + ' GB | ' + $_.Speed + ' MHz | ' + $_.Manufacturer }");
    case Kind::MemoryTotals:
        return formatList("Get-CimInstance Win32_OperatingSystem", "TotalVisibleMemorySize,FreePhysicalMemory");
    case Kind::Video:
        return formatList("Get-CimInstance Win32_VideoController", "Name,AdapterRAM,DriverVersion,VideoProcessor");
    case Kind::Disks:
        return formatList("Get-CimInstance Win32_LogicalDisk -Filter 'DriveType=3'", "DeviceID,FileSystem,Size,FreeSpace");
    case Kind::Network:
        return formatList("Get-CimInstance Win32_NetworkAdapter -Filter 'NetEnabled=true'", "Name,MACAddress,Speed");
    case Kind::Board:
        return formatList("Get-CimInstance Win32_BaseBoard", "Manufacturer,Product,SerialNumber");
    case Kind::Bios:
        return formatList("Get-CimInstance Win32_BIOS", "Manufacturer,Name,Version,ReleaseDate,SerialNumber");
    case Kind::Battery:
        return formatList("Get-CimInstance Win32_Battery",
                          "Name,EstimatedChargeRemaining,BatteryStatus,DesignCapacity,FullChargeCapacity");
    }
    // Reached only for a value outside the listed kinds; the result is an empty script.
    return {};
}

QList<system_info::Record> parseHardwareOutput(system_info::Kind kind, const QString& output)
{
    // For memory modules, each non-blank line, trimmed (which also drops a trailing "\r"), becomes
    // a one-member record.
    if (kind != system_info::Kind::MemoryModules) return system_info::parseRecords(output);
    QList<system_info::Record> modules;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (!text.isEmpty()) modules.append({{QStringLiteral("Line"), text}});
    }
    return modules;
}

// For example, "\"C:\\a b\\x.exe\" --taskbar-widget" gives ["C:\\a b\\x.exe", "--taskbar-widget"],
// and "p a\\\\\"b c\"" gives ["p", "a\\b c"].
QStringList splitCommandLine(const QString& commandLine)
{
    QStringList args;
    const QString& s = commandLine;
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // The program name: quoted up to the next quote, else up to the first blank.
    QString program;
    if (i < n && s[i] == QLatin1Char('"')) {
        ++i;
        while (i < n && s[i] != QLatin1Char('"')) program += s[i++];
        if (i < n) ++i;
    } else {
        while (i < n && !blank(s[i])) program += s[i++];
    }
    args.append(program);
    while (i < n && blank(s[i])) ++i;
    // Only a program with optional trailing blanks yields just the program, with no empty
    // argument.
    if (i >= n) return args;

    QString current;
    bool inArgument = false;
    // 1 means inside quotes; a closing quote brings it to 2, which is reset to 0 below.
    int quotes = 0;       // quote state: odd = inside a quoted part
    int backslashes = 0;  // backslashes just copied into `current`
    while (i < n) {
        const QChar c = s[i];
        // An unquoted blank ends the argument, even an empty one such as "\"\"", so runs of blanks
        // count as one separator.
        if (blank(c) && quotes == 0) {
            args.append(current);
            current.clear();
            inArgument = false;
            backslashes = 0;
            while (i < n && blank(s[i])) ++i;
            continue;
        }
        inArgument = true;
        // Backslashes are copied as they are and only counted; a following quote decides how many
        // of them stay.
        if (c == QLatin1Char('\\')) {
            current += c;
            ++backslashes;
            ++i;
            continue;
        }
        if (c == QLatin1Char('"')) {
            if (backslashes % 2 == 0) {
                current.chop(backslashes / 2);  // 2n backslashes: n stay, the quote toggles
                ++quotes;
            } else {
                current.chop(backslashes / 2 + 1);  // 2n+1: n stay and a literal quote
                current += QLatin1Char('"');
            }
            backslashes = 0;
            ++i;
            // Further quotes right after: every third one is a literal quote.
            while (i < n && s[i] == QLatin1Char('"')) {
                if (++quotes == 3) {
                    current += QLatin1Char('"');
                    quotes = 0;
                }
                ++i;
            }
            if (quotes == 2) quotes = 0;
            continue;
        }
        current += c;
        backslashes = 0;
        ++i;
    }
    // inArgument keeps an explicitly empty quoted argument while adding nothing for trailing
    // blanks.
    if (inArgument) args.append(current);
    return args;
}

// Lists every process whose command line contains the switch, except the PowerShell process itself
// ($PID). Each entry carries its owner as Domain\User, or null when GetOwner fails. The result is
// one compressed JSON object that also holds the current user.
QString widgetListScript()
{
    return QStringLiteral(
        "$ErrorActionPreference='Stop'; "
        "$user = [Security.Principal.WindowsIdentity]::GetCurrent().Name; "
        "$list = @(Get-CimInstance Win32_Process -Filter \"CommandLine LIKE '%--taskbar-widget%'\" | "
        "Where-Object { $_.ProcessId -ne $PID } | ForEach-Object { "
        "$o = Invoke-CimMethod -InputObject $_ -MethodName GetOwner -ErrorAction SilentlyContinue; "
        "$owner = $null; if ($o -and $o.ReturnValue -eq 0) { $owner = $o.Domain + '\\' + $o.User }; "
        "[pscustomobject]@{ id = [int64]$_.ProcessId; path = $_.ExecutablePath; commandLine = $_.CommandLine; "
        "owner = $owner } }); "
        "ConvertTo-Json -InputObject @{ user = $user; processes = $list } -Depth 4 -Compress");
}

std::optional<ProcessListing> parseWidgetListing(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.trimmed().toUtf8(), &error);
    // Text that does not parse, or parses to anything but an object, gives nothing; a missing or
    // null "processes" still gives a listing with no processes.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject root = doc.object();
    ProcessListing listing;
    listing.user = jsonText(root.value(QLatin1String("user")));
    const QJsonValue processes = root.value(QLatin1String("processes"));
    QJsonArray entries;
    if (processes.isArray())
        entries = processes.toArray();
    else if (processes.isObject())
        entries.append(processes);  // one process may come without its list
    for (const QJsonValue& v : entries) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        const auto id = jsonId(o.value(QLatin1String("id")));
        // Only the id is required; path, command line and owner fall back to empty strings through
        // jsonText.
        if (!id) continue;
        listing.processes.append({*id, jsonText(o.value(QLatin1String("path"))),
                                  jsonText(o.value(QLatin1String("commandLine"))),
                                  jsonText(o.value(QLatin1String("owner")))});
    }
    return listing;
}

QList<qint64> ourWidgetIds(const ProcessListing& listing, const QString& executable, qint64 selfPid)
{
    QList<qint64> ids;
    const QString ours = comparablePath(executable);
    // Without our executable path or the listing's user nothing can match, so the result is empty.
    if (ours.isEmpty() || listing.user.trimmed().isEmpty()) return ids;
    for (const ProcessEntry& p : listing.processes) {
        if (p.id == selfPid || p.executablePath.trimmed().isEmpty()) continue;
        if (comparablePath(p.executablePath) != ours) continue;
        // Trimmed and compared without case; an empty owner never matches, because the user was
        // checked as non-empty above.
        if (p.owner.trimmed().compare(listing.user.trimmed(), Qt::CaseInsensitive) != 0) continue;
        const QStringList args = splitCommandLine(p.commandLine);
        // The program plus exactly the switch: "x.exe --taskbar-widget --other" is rejected.
        if (args.size() != 2 || args.at(1) != kWidgetSwitch) continue;
        if (!ids.contains(p.id)) ids.append(p.id);
    }
    return ids;
}

// For example, requested [7, 3, 7, 9] and current [3, 7] give [7, 3].
QList<qint64> idsToStop(const QList<qint64>& requested, const QList<qint64>& current)
{
    QList<qint64> ids;
    for (qint64 id : requested)
        if (current.contains(id) && !ids.contains(id)) ids.append(id);
    return ids;
}

// For example, [12, 34] gives "Stop-Process -Id 12,34 -Force".
QString stopScript(const QList<qint64>& ids)
{
    if (ids.isEmpty()) return {};
    QStringList parts;
    for (qint64 id : ids) parts << QString::number(id);
    return QStringLiteral("Stop-Process -Id ") + parts.join(QLatin1Char(',')) + QStringLiteral(" -Force");
}

}  // namespace windows_facts
