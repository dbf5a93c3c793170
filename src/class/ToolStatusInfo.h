#pragma once
#include <QString>
#include <optional>

enum class ToolHealthStatus { healthy, degraded, down, unknown };

// A tool's status as the remote tool-status document gives it.
struct ToolStatusInfo {
    bool enabled = true;
    QString message;
    ToolHealthStatus healthStatus = ToolHealthStatus::unknown;
    std::optional<QString> lockReason;
};
