/*
 * Reads raw system readings from text: network byte counters from a proc table or an "rx,tx" pair,
 * CPU times from the proc stat line, and thermal values from a JSON object. Each reading is a
 * sample, and the caller keeps the previous one. ratesBetween turns two counter samples into bytes
 * per second, and cpuUsageBetween turns two CPU samples into a percentage. pollIntervals derives
 * how often each reading is taken from the sampling period, and snapshotJsonLine formats one
 * result line. Counters saturate at the qint64 maximum instead of overflowing.
 */
#include "logic/system/system_metrics.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <limits>

namespace system_metrics {
namespace {

double roundTo(double value, int decimals)
{
    // Rounds to a number of decimals by scaling: roundTo(12.34, 1) gives 12.3.
    const double f = std::pow(10.0, decimals);
    return std::round(value * f) / f;
}

// A counter: the kernel's are unsigned 64-bit and wrap, so one past
// qint64's range is held at its largest value rather than refused.
std::optional<std::int64_t> wholeNumber(QStringView text)
{
    bool ok = false;
    const qulonglong v = text.trimmed().toULongLong(&ok);
    if (!ok) return std::nullopt;
    // 18446744073709551615 becomes 9223372036854775807, while negative or non-numeric text gives
    // none.
    return std::int64_t(std::min<qulonglong>(v, qulonglong(std::numeric_limits<std::int64_t>::max())));
}

// a + b for two counters, held at the largest value instead of overflowing.
std::int64_t addCounters(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return qAddOverflow(a, b, &sum) ? std::numeric_limits<std::int64_t>::max() : sum;
}

// A JSON member that is a number or a text holding one; null and anything else give none.
std::optional<double> jsonNumber(const QJsonValue& v)
{
    // Infinite and NaN values are refused, both as numbers and as parsed text.
    if (v.isDouble()) return std::isfinite(v.toDouble()) ? std::optional<double>(v.toDouble()) : std::nullopt;
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

}  // namespace

std::optional<NetCounters> parseProcNetDev(const QString& text, const QStringList& only)
{
    NetCounters sum;
    bool sawTable = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Header lines of the table have no colon and are skipped. Any named line, even a filtered
        // one, marks the text as a table.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString name = line.left(colon).trimmed();
        if (name.isEmpty()) continue;
        sawTable = true;
        // With an empty `only`, every interface but "lo" is summed; otherwise only the listed
        // names are.
        if (only.isEmpty() ? name == QLatin1String("lo") : !only.contains(name)) continue;
        const QStringList fields = line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Receive bytes are the first field after the colon and transmit bytes the ninth. A short
        // or non-numeric row fails the whole parse instead of lowering the sum.
        if (fields.size() < 9) return std::nullopt;
        const auto rx = wholeNumber(fields[0]);
        const auto tx = wholeNumber(fields[8]);
        if (!rx || !tx) return std::nullopt;
        if (only.isEmpty() && *rx == 0 && *tx == 0) continue;
        sum.received = addCounters(sum.received, *rx);
        sum.sent = addCounters(sum.sent, *tx);
    }
    // Text without any interface line gives none, unlike zero traffic, which gives zero counters.
    if (!sawTable) return std::nullopt;
    return sum;
}

std::optional<NetCounters> parseCounterPair(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(','));
    // Exactly two comma-separated fields are needed, each trimmed: "100, 200" gives received 100
    // and sent 200.
    if (parts.size() != 2) return std::nullopt;
    const auto rx = wholeNumber(parts[0]);
    const auto tx = wholeNumber(parts[1]);
    if (!rx || !tx) return std::nullopt;
    return NetCounters{*rx, *tx};
}

Rates ratesBetween(const NetCounters& previous, const NetCounters& current, std::int64_t elapsedMs)
{
    // Less than 1 ms is treated as 1 ms, so there is never a division by zero. A counter that went
    // down gives 0. 1,000,000 bytes over 500 ms gives 2,000,000 B/s.
    const double seconds = double(std::max<std::int64_t>(elapsedMs, 1)) / 1000.0;
    const auto rate = [seconds](std::int64_t before, std::int64_t now) {
        const double r = double(std::max<std::int64_t>(now - before, 0)) / seconds;
        return std::isfinite(r) ? r : 0.0;
    };
    return {rate(previous.received, current.received), rate(previous.sent, current.sent)};
}

std::optional<CpuTimes> parseProcStat(const QString& text)
{
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Only the aggregate line counts; the per-core lines start with "cpu0" and so on, not "cpu
        // ".
        if (!line.startsWith(QLatin1String("cpu "))) continue;
        const auto fields = line.mid(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 4) return std::nullopt;  // user nice system idle at least
        CpuTimes t;
        // user nice system idle iowait irq softirq steal; guest time is already in user.
        for (qsizetype i = 0; i < std::min<qsizetype>(fields.size(), 8); ++i) {
            bool ok = false;
            const qulonglong v = fields[i].toULongLong(&ok);
            if (!ok) return std::nullopt;
            t.total += v;
            // Idle is the idle field plus iowait, and the total is the sum of up to eight fields.
            if (i == 3 || i == 4) t.idle += v;
        }
        return t;
    }
    return std::nullopt;
}

std::optional<double> cpuUsageBetween(const CpuTimes& previous, const CpuTimes& current)
{
    // When no time passed or the counters went back, the result is none rather than a made-up
    // figure. Total +200 with idle +150 gives 25.0.
    if (current.total <= previous.total || current.idle < previous.idle) return std::nullopt;
    const double total = double(current.total - previous.total);
    const double idle = double(current.idle - previous.idle);
    return std::clamp(roundTo((total - idle) / total * 100.0, 1), 0.0, 100.0);
}

std::optional<double> parseCpuOutput(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> plausibleTemperature(double celsius)
{
    if (!std::isfinite(celsius)) return std::nullopt;
    const double c = roundTo(celsius, 1);
    // The check is made after rounding: readings below 1 °C or above 130 °C are refused.
    if (c < 1.0 || c > 130.0) return std::nullopt;
    return c;
}

std::optional<double> acpiTenthsKelvinToCelsius(double tenthsKelvin)
{
    // Zero is taken as no reading. 3100 tenths of a kelvin is 310.0 K, about 36.85 °C before
    // rounding.
    if (tenthsKelvin == 0 || !std::isfinite(tenthsKelvin)) return std::nullopt;
    return plausibleTemperature(tenthsKelvin / 10.0 - 273.15);
}

std::optional<Thermal> parseThermalJson(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.trimmed().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    Thermal t;
    t.temperature = jsonNumber(o.value(QLatin1String("cpuTemperatureCelsius")));
    t.fanRpm = jsonNumber(o.value(QLatin1String("fanSpeedRpm")));
    // The script hands the raw ACPI zone value over when no sensor answered.
    if (!t.temperature) {
        // The ACPI value is only used when no direct temperature was given; the fan speed is read
        // either way.
        if (const auto acpi = jsonNumber(o.value(QLatin1String("acpiTenthsKelvin"))))
            t.temperature = acpiTenthsKelvinToCelsius(*acpi);
    }
    return t;
}

bool isCpuSensorName(const QString& name)
{
    // An unanchored, case-sensitive search: "Core 0" and "CPU Package" match, and lowercase "cpu"
    // does not.
    static const QRegularExpression cpu(QStringLiteral("CPU|Package|Core|Tctl|Tdie"));
    return cpu.match(name).hasMatch();
}

PollIntervals pollIntervals(std::chrono::milliseconds samplingPeriod)
{
    using namespace std::chrono;
    // Periods under one second are raised to one second, and the rest are cut to whole seconds, so
    // 2500 ms gives 2 s.
    const auto s = std::max<long long>(duration_cast<seconds>(std::max(samplingPeriod, milliseconds(1000))).count(), 1);
    // With s = 1 the CPU interval is 2 s, otherwise it is double s capped at 5, so s = 2 gives 4
    // and s = 3 gives 5. The thermal interval is 4 s clamped to 8–15, so s = 1 gives 8 and s = 3
    // gives 12.
    const long long cpu = s <= 1 ? 2 : std::min<long long>(2 * s, 5);
    const long long thermal = std::clamp<long long>(4 * s, 8, 15);
    return {seconds(s), seconds(cpu), seconds(thermal)};
}

QString snapshotJsonLine(double download, double upload, std::optional<double> cpu, std::optional<double> temperature,
                         std::optional<double> fan)
{
    const auto num = [](std::optional<double> v) {
        // Values keep up to 15 significant digits, and missing ones are written as JSON null. Both
        // rates are first rounded to a tenth.
        return v ? QString::number(*v, 'g', 15) : QStringLiteral("null");
    };
    return QStringLiteral("{\"downloadBytesPerSecond\":%1,\"uploadBytesPerSecond\":%2,\"cpuUsagePercent\":%3,"
                          "\"cpuTemperatureCelsius\":%4,\"fanSpeedRpm\":%5}")
        .arg(num(std::round(download * 10) / 10), num(std::round(upload * 10) / 10), num(cpu), num(temperature),
             num(fan));
}

}  // namespace system_metrics
