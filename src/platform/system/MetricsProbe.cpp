/*
 * Samples live system metrics. The Linux probe reads /proc and /sys under a root and answers at
 * once. Its cpuUsage keeps the last /proc/stat sample, so usage comes from the difference between
 * two calls. The Windows probe runs short PowerShell scripts through the process runner and hands
 * each parsed result to a callback, with the parsing itself done in system_metrics.
 */
#include "platform/system/MetricsProbe.h"
#include "platform/system/ProcessRunner.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The file is read whole and not trimmed; an unreadable file gives an empty string.
QString readSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Whitespace is trimmed first, so "45000\n" reads as 45000; empty or non-numeric text gives none.
std::optional<double> readNumber(const QString& path)
{
    bool ok = false;
    const double v = readSmallFile(path).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

bool cpuName(const QString& name)
{
    // Case-insensitive and matched anywhere in the text, so a chip named coretemp or a label such
    // as Tctl counts as CPU.
    static const QRegularExpression cpu(QStringLiteral("CPU|Package|Core|Tctl|Tdie|x86_pkg_temp"),
                                        QRegularExpression::CaseInsensitiveOption);
    return cpu.match(name).hasMatch();
}

}  // namespace

std::unique_ptr<MetricsProbe> MetricsProbe::createDefault()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsMetricsProbe>(ProcessRunner::system());
#else
    return std::make_unique<LinuxMetricsProbe>();
#endif
}

LinuxMetricsProbe::LinuxMetricsProbe(QString root, QStringList interfaces)
    : root_(std::move(root)), interfaces_(std::move(interfaces))
{
}

QString LinuxMetricsProbe::path(const QString& relative) const { return QDir(root_).filePath(relative); }

std::optional<system_metrics::NetCounters> LinuxMetricsProbe::network() const
{
    const QString text = readSmallFile(path(QStringLiteral("proc/net/dev")));
    // An empty or missing file gives none before any parsing.
    if (text.isEmpty()) return std::nullopt;
    return system_metrics::parseProcNetDev(text, interfaces_);
}

std::optional<double> LinuxMetricsProbe::cpuUsage()
{
    const auto now = system_metrics::parseProcStat(readSmallFile(path(QStringLiteral("proc/stat"))));
    if (!now) return std::nullopt;
    std::optional<double> usage;
    // The first successful call only stores its sample and returns none; each later call measures
    // against the sample before it. A failed read returns early and keeps the old sample.
    if (previousCpu_) usage = system_metrics::cpuUsageBetween(*previousCpu_, *now);
    previousCpu_ = now;
    return usage;
}

system_metrics::Thermal LinuxMetricsProbe::thermal() const
{
    system_metrics::Thermal t;
    // Hardware-monitor chips: CPU sensors by label or chip name; every fan.
    const QDir hwmon(path(QStringLiteral("sys/class/hwmon")));
    for (const QString& chipDir : hwmon.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir chip(hwmon.filePath(chipDir));
        const QString chipName = readSmallFile(chip.filePath(QStringLiteral("name"))).trimmed();
        for (const QString& input : chip.entryList({QStringLiteral("temp*_input")}, QDir::Files, QDir::Name)) {
            const QString label =
                readSmallFile(chip.filePath(QString(input).replace(QLatin1String("_input"), QLatin1String("_label"))))
                    .trimmed();
            // A sensor counts when either its own label or its chip's name looks like a CPU, so
            // every input of a CPU chip counts even without labels.
            if (!cpuName(label) && !cpuName(chipName)) continue;
            const auto milli = readNumber(chip.filePath(input));
            if (!milli) continue;
            // sysfs gives millidegrees, so 45000 becomes 45.0 °C, and plausibleTemperature decides
            // whether to keep it; the hottest kept reading across all chips wins.
            const auto c = system_metrics::plausibleTemperature(*milli / 1000.0);
            if (c && (!t.temperature || *c > *t.temperature)) t.temperature = c;
        }
        for (const QString& input : chip.entryList({QStringLiteral("fan*_input")}, QDir::Files, QDir::Name)) {
            const auto rpm = readNumber(chip.filePath(input));
            if (!rpm || *rpm < 0) continue;
            // The fastest fan across all chips is kept, rounded to whole rpm; negative readings
            // are skipped.
            if (!t.fanRpm || *rpm > *t.fanRpm) t.fanRpm = std::round(*rpm);
        }
    }
    // Thermal zones are read only when no hardware-monitor chip gave a CPU temperature; any fan
    // speed found above is kept either way.
    if (t.temperature) return t;
    // Otherwise a thermal zone that belongs to the CPU.
    const QDir thermal(path(QStringLiteral("sys/class/thermal")));
    for (const QString& zone : thermal.entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs, QDir::Name)) {
        const QDir z(thermal.filePath(zone));
        // Only zones whose type looks like a CPU are used.
        if (!cpuName(readSmallFile(z.filePath(QStringLiteral("type"))).trimmed())) continue;
        const auto milli = readNumber(z.filePath(QStringLiteral("temp")));
        if (!milli) continue;
        const auto c = system_metrics::plausibleTemperature(*milli / 1000.0);
        if (c && (!t.temperature || *c > *t.temperature)) t.temperature = c;
    }
    return t;
}

WindowsMetricsProbe::WindowsMetricsProbe(ProcessRunner& runner) : runner_(runner) {}

QString WindowsMetricsProbe::networkScript()
{
    // Sums received and sent bytes over adapters that have carried any traffic and prints them as
    // "rx,tx".
    return QStringLiteral(
        "$rx=[int64]0; $tx=[int64]0; "
        "Get-NetAdapterStatistics | Where-Object { $_.ReceivedBytes -gt 0 -or $_.SentBytes -gt 0 } | "
        "ForEach-Object { $rx += [int64]$_.ReceivedBytes; $tx += [int64]$_.SentBytes }; "
        "Write-Output (\"$rx,$tx\")");
}

QString WindowsMetricsProbe::cpuScript()
{
    // Errors are caught and print nothing, so a missing counter leaves empty output for the
    // parser; the value is rounded to one decimal.
    return QStringLiteral(
        "try { $c = Get-Counter '\\Processor(_Total)\\% Processor Time' -ErrorAction Stop; "
        "if ($c.CounterSamples.Count -gt 0) { [math]::Round($c.CounterSamples[0].CookedValue, 1) } } catch { }");
}

QString WindowsMetricsProbe::thermalScript()
{
    // Tries two sensor namespaces in turn and takes the hottest CPU-named temperature and the
    // fastest fan from the first namespace that has each. Only when there is no temperature does
    // it read an ACPI zone, which it leaves in tenths of kelvin for the parser.
    return QStringLiteral(
        "$ErrorActionPreference='SilentlyContinue'; $t=$null; $f=$null; "
        "foreach ($ns in 'root/LibreHardwareMonitor','root/OpenHardwareMonitor') { "
        "$s = Get-CimInstance -Namespace $ns -ClassName Sensor; if (-not $s) { continue }; "
        "if ($t -eq $null) { $m = $s | Where-Object { $_.SensorType -eq 'Temperature' -and $_.Name -match "
        "'CPU|Package|Core' } | Sort-Object Value -Descending | Select-Object -First 1; "
        "if ($m) { $t = [math]::Round([double]$m.Value, 1) } }; "
        "if ($f -eq $null) { $m = $s | Where-Object { $_.SensorType -eq 'Fan' } | Sort-Object Value -Descending | "
        "Select-Object -First 1; if ($m) { $f = [math]::Round([double]$m.Value, 0) } } }; "
        "$acpi=$null; if ($t -eq $null) { $z = Get-CimInstance -Namespace root/wmi -ClassName "
        "MSAcpi_ThermalZoneTemperature | Select-Object -First 1; if ($z -and $z.CurrentTemperature) { "
        "$acpi = [double]$z.CurrentTemperature } }; "
        "[pscustomobject]@{cpuTemperatureCelsius=$t; fanSpeedRpm=$f; acpiTenthsKelvin=$acpi} | ConvertTo-Json -Compress");
}

void WindowsMetricsProbe::readNetwork(std::function<void(std::optional<system_metrics::NetCounters>)> done)
{
    // Each read runs asynchronously with its own time limit (3 s here, 5 s for CPU, 6 s for
    // thermal); a run that is not ok passes none to done.
    runner_.run(QStringLiteral("powershell"), powerShellArguments(networkScript()), std::chrono::seconds(3), nullptr,
                [done](const ProcessResult& r) { done(r.ok() ? system_metrics::parseCounterPair(r.output) : std::nullopt); });
}

void WindowsMetricsProbe::readCpu(std::function<void(std::optional<double>)> done)
{
    runner_.run(QStringLiteral("powershell"), powerShellArguments(cpuScript()), std::chrono::seconds(5), nullptr,
                [done](const ProcessResult& r) { done(r.ok() ? system_metrics::parseCpuOutput(r.output) : std::nullopt); });
}

void WindowsMetricsProbe::readThermal(std::function<void(std::optional<system_metrics::Thermal>)> done)
{
    runner_.run(QStringLiteral("powershell"), powerShellArguments(thermalScript()), std::chrono::seconds(6), nullptr,
                [done](const ProcessResult& r) {
                    if (!r.ok()) return done(std::nullopt);
                    done(system_metrics::parseThermalJson(r.output));
                });
}
