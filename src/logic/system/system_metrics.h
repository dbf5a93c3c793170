#pragma once
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>

// Pure pieces of the live metrics: parsers for what the OS prints, the rate
// and CPU arithmetic, and the polling periods. The probes in src/platform and
// the metrics service feed them; the CLI uses them directly.
namespace system_metrics {

// Byte totals summed over the network interfaces at one moment.
struct NetCounters {
    std::int64_t received = 0;
    std::int64_t sent = 0;
    bool operator==(const NetCounters&) const = default;
};

// Sums /proc/net/dev. Without `only`, every interface except "lo" whose two
// counters are not both 0; with `only`, exactly those interfaces (loopback
// allowed). Empty when the text has no interface table or a counted line is
// damaged: a bad total must not become a sample.
std::optional<NetCounters> parseProcNetDev(const QString& text, const QStringList& only = {});

// Windows form: "received,sent" (the script's output, trimmed).
std::optional<NetCounters> parseCounterPair(const QString& text);

// Download and upload rate between two samples. The elapsed time is the real
// gap (0 ms counts as 1 ms); a counter that went back gives 0.
struct Rates {
    double download = 0;
    double upload = 0;
};
Rates ratesBetween(const NetCounters& previous, const NetCounters& current, std::int64_t elapsedMs);

// The aggregate "cpu" line of /proc/stat.
struct CpuTimes {
    std::uint64_t total = 0;
    std::uint64_t idle = 0;  // idle + iowait
};
std::optional<CpuTimes> parseProcStat(const QString& text);
// Busy share between two reads in percent, one decimal; empty when nothing elapsed.
std::optional<double> cpuUsageBetween(const CpuTimes& previous, const CpuTimes& current);

// Windows CPU script output: a real number, or nothing.
std::optional<double> parseCpuOutput(const QString& text);

// A CPU temperature is believable from 1 to 130 °C inclusive; rounded to one decimal.
std::optional<double> plausibleTemperature(double celsius);
// ACPI thermal zones report tenths of a kelvin; 0 means no reading.
std::optional<double> acpiTenthsKelvinToCelsius(double tenthsKelvin);

// Windows thermal script output: {"cpuTemperatureCelsius": n|null, "fanSpeedRpm": n|null}.
// Numbers may come as text. Without a sensor temperature, the member
// "acpiTenthsKelvin" (the ACPI zone's raw value) is converted and checked.
// Empty when the text is no JSON object.
struct Thermal {
    std::optional<double> temperature;
    std::optional<double> fanRpm;
};
std::optional<Thermal> parseThermalJson(const QString& text);

// Hardware-monitor sensor label or chip name that belongs to the CPU.
bool isCpuSensorName(const QString& name);

// Polling periods derived from the sampling period (shorter than 1 s counts as 1 s).
struct PollIntervals {
    std::chrono::milliseconds network;
    std::chrono::milliseconds cpu;
    std::chrono::milliseconds thermal;
};
PollIntervals pollIntervals(std::chrono::milliseconds samplingPeriod);

// One JSON line of `tovik metrics`: five members, numbers or null.
QString snapshotJsonLine(double download, double upload, std::optional<double> cpu, std::optional<double> temperature,
                         std::optional<double> fan);

}  // namespace system_metrics
