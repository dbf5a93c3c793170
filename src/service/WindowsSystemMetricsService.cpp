/*
 * Each of the three timers starts an asynchronous probe read, and each read's callback clears its
 * busy flag, stores what arrived and republishes a whole snapshot. Network counters are turned
 * into rates against the previous counters and the clock difference, so network needs two answers
 * before it has a real rate. CPU and thermal values are cached in optionals, and every publish
 * rebuilds the snapshot from them.
 */
#include "service/WindowsSystemMetricsService.h"
#include "platform/system/MetricsProbe.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

WindowsSystemMetricsService::WindowsSystemMetricsService(std::unique_ptr<MetricsProbe> probe, Clock clock,
                                                         QObject* parent)
    : QObject(parent),
      probe_(probe ? std::move(probe) : MetricsProbe::createDefault()),
      clock_(std::move(clock)),
      intervals_(system_metrics::pollIntervals(std::chrono::seconds(2))),
      networkTimer_(new QTimer(this)),
      cpuTimer_(new QTimer(this)),
      thermalTimer_(new QTimer(this))
{
    // Without an injected clock, a QElapsedTimer started here supplies monotonic milliseconds. The
    // shared_ptr keeps it alive inside the copied std::function.
    if (!clock_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock_ = [timer] { return timer->elapsed(); };
    }
    connect(networkTimer_, &QTimer::timeout, this, &WindowsSystemMetricsService::pollNetwork);
    connect(cpuTimer_, &QTimer::timeout, this, &WindowsSystemMetricsService::pollCpu);
    connect(thermalTimer_, &QTimer::timeout, this, &WindowsSystemMetricsService::pollThermal);
}

WindowsSystemMetricsService::~WindowsSystemMetricsService() = default;

void WindowsSystemMetricsService::start(std::chrono::milliseconds period)
{
    stop();
    intervals_ = system_metrics::pollIntervals(period);
    networkTimer_->start(intervals_.network);
    cpuTimer_->start(intervals_.cpu);
    thermalTimer_->start(intervals_.thermal);
    // These immediate polls fill the snapshot without waiting a whole interval. A kind whose
    // previous read is still pending is skipped by its busy flag.
    pollNetwork();
    pollCpu();
    pollThermal();
}

void WindowsSystemMetricsService::stop()
{
    networkTimer_->stop();
    cpuTimer_->stop();
    thermalTimer_->stop();
}

// All three timers are started and stopped together, so the network timer stands for all of them.
bool WindowsSystemMetricsService::isRunning() const { return networkTimer_->isActive(); }

void WindowsSystemMetricsService::pollNetwork()
{
    if (networkBusy_) return;
    networkBusy_ = true;
    // The QPointer lets a late callback see that the service was destroyed before the probe
    // answered; it then touches nothing.
    QPointer<WindowsSystemMetricsService> self(this);
    probe_->readNetwork([self](std::optional<system_metrics::NetCounters> counters) {
        if (!self) return;
        // The flag clears before the failure check, so a failed read is retried on the next tick.
        self->networkBusy_ = false;
        if (!counters) return;
        const std::int64_t now = self->clock_();
        system_metrics::Rates rates;
        // The first answer only sets the baseline and publishes a default-constructed Rates. Later
        // answers, e.g. at 1000 ms and then 3000 ms, pass 2000 ms as the elapsed time.
        if (self->previousCounters_) rates = system_metrics::ratesBetween(*self->previousCounters_, *counters, now - self->previousTime_);
        self->previousCounters_ = counters;
        self->previousTime_ = now;
        self->publish(rates);
    });
}

void WindowsSystemMetricsService::pollCpu()
{
    if (cpuBusy_) return;
    cpuBusy_ = true;
    QPointer<WindowsSystemMetricsService> self(this);
    probe_->readCpu([self](std::optional<double> usage) {
        if (!self) return;
        self->cpuBusy_ = false;
        if (!usage) return;
        self->cpu_ = usage;
        self->publish();
    });
}

void WindowsSystemMetricsService::pollThermal()
{
    if (thermalBusy_) return;
    thermalBusy_ = true;
    QPointer<WindowsSystemMetricsService> self(this);
    probe_->readThermal([self](std::optional<system_metrics::Thermal> thermal) {
        if (!self) return;
        self->thermalBusy_ = false;
        if (!thermal) return;
        // A thermal answer may carry only one reading; the missing one keeps its last value.
        if (thermal->temperature) self->temperature_ = thermal->temperature;
        if (thermal->fanRpm) self->fan_ = thermal->fanRpm;
        self->publish();
    });
}

// CPU and thermal callbacks pass no rates, so the previous network rates carry over. A snapshot is
// emitted on every call, even when nothing changed.
void WindowsSystemMetricsService::publish(std::optional<system_metrics::Rates> rates)
{
    SystemMetricsSnapshot next;
    next.downloadBytesPerSecond = rates ? rates->download : snapshot_.downloadBytesPerSecond;
    next.uploadBytesPerSecond = rates ? rates->upload : snapshot_.uploadBytesPerSecond;
    next.cpuUsagePercent = cpu_;
    next.cpuTemperatureCelsius = temperature_;
    next.fanSpeedRpm = fan_;
    snapshot_ = next;
    emit snapshotChanged(snapshot_);
}
