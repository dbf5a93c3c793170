#pragma once
#include <optional>

// The five live readings the taskbar widget shows, published together. Rates
// are 0 until two network samples exist; the others are empty until read.
struct SystemMetricsSnapshot {
    double downloadBytesPerSecond = 0;
    double uploadBytesPerSecond = 0;
    std::optional<double> cpuUsagePercent;
    std::optional<double> cpuTemperatureCelsius;
    std::optional<double> fanSpeedRpm;
    bool operator==(const SystemMetricsSnapshot&) const = default;
};
