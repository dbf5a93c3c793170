#pragma once
#include "logic/system/system_metrics.h"
#include <functional>
#include <memory>
#include <optional>

class ProcessRunner;

// Where the metrics service gets its raw readings. Each read answers once
// through its callback (possibly later, from the event loop); no reading is
// an empty optional. The service guards the callbacks' lifetime itself.
class MetricsProbe {
public:
    virtual ~MetricsProbe() = default;
    virtual void readNetwork(std::function<void(std::optional<system_metrics::NetCounters>)> done) = 0;
    // Busy share since the previous read; the first read gives none.
    virtual void readCpu(std::function<void(std::optional<double>)> done) = 0;
    virtual void readThermal(std::function<void(std::optional<system_metrics::Thermal>)> done) = 0;

    // The probe of the running system.
    static std::unique_ptr<MetricsProbe> createDefault();
};

// Linux: /proc and /sys under `root` (a fake tree in tests). Reads are
// synchronous and cheap; the async calls answer at once.
class LinuxMetricsProbe final : public MetricsProbe {
public:
    explicit LinuxMetricsProbe(QString root = QStringLiteral("/"), QStringList interfaces = {});
    std::optional<system_metrics::NetCounters> network() const;
    std::optional<double> cpuUsage();
    system_metrics::Thermal thermal() const;

    void readNetwork(std::function<void(std::optional<system_metrics::NetCounters>)> done) override { done(network()); }
    void readCpu(std::function<void(std::optional<double>)> done) override { done(cpuUsage()); }
    void readThermal(std::function<void(std::optional<system_metrics::Thermal>)> done) override { done(thermal()); }

private:
    QString path(const QString& relative) const;
    QString root_;
    QStringList interfaces_;
    std::optional<system_metrics::CpuTimes> previousCpu_;
};

// Windows: three PowerShell scripts (network counters, CPU counter, sensors
// with the ACPI zone as fall-back) through a ProcessRunner.
class WindowsMetricsProbe final : public MetricsProbe {
public:
    explicit WindowsMetricsProbe(ProcessRunner& runner);
    void readNetwork(std::function<void(std::optional<system_metrics::NetCounters>)> done) override;
    void readCpu(std::function<void(std::optional<double>)> done) override;
    void readThermal(std::function<void(std::optional<system_metrics::Thermal>)> done) override;

    static QString networkScript();
    static QString cpuScript();
    static QString thermalScript();

private:
    ProcessRunner& runner_;
};
