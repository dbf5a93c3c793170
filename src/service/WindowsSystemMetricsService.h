#pragma once
#include "class/SystemMetricsSnapshot.h"
#include "logic/system/system_metrics.h"
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/system/MetricsProbe.h"
class QTimer;

// Samples the live readings of the taskbar widget over a MetricsProbe (the
// running system's by default) and publishes them as one snapshot. Network,
// CPU and thermal readings each have their own period (system_metrics::pollIntervals);
// a poll whose previous read of the same kind has not answered is skipped.
// Failed reads publish nothing: the last values stay.
class WindowsSystemMetricsService : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds, monotonic
    explicit WindowsSystemMetricsService(std::unique_ptr<MetricsProbe> probe = {}, Clock clock = {},
                                         QObject* parent = nullptr);
    ~WindowsSystemMetricsService() override;

    // (Re)starts the three timers for this sampling period (at least 1 s) and
    // polls each reading once at once.
    void start(std::chrono::milliseconds period);
    void stop();
    bool isRunning() const;
    system_metrics::PollIntervals intervals() const { return intervals_; }

    const SystemMetricsSnapshot& snapshot() const { return snapshot_; }

    // One poll of each kind now (the timers call these).
    void pollNetwork();
    void pollCpu();
    void pollThermal();

signals:
    void snapshotChanged(const SystemMetricsSnapshot& snapshot);

private:
    void publish(std::optional<system_metrics::Rates> rates = std::nullopt);

    std::unique_ptr<MetricsProbe> probe_;
    Clock clock_;
    system_metrics::PollIntervals intervals_;
    QTimer* networkTimer_;
    QTimer* cpuTimer_;
    QTimer* thermalTimer_;
    bool networkBusy_ = false;
    bool cpuBusy_ = false;
    bool thermalBusy_ = false;
    std::optional<system_metrics::NetCounters> previousCounters_;
    std::int64_t previousTime_ = 0;
    std::optional<double> cpu_;
    std::optional<double> temperature_;
    std::optional<double> fan_;
    SystemMetricsSnapshot snapshot_;
};
