#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// Severity of an activity-log entry; stored by its name.
enum class LogLevel { info, warning, error };

// "info", "warning" or "error".
QString logLevelName(LogLevel level);
// The level whose name equals the text; info for anything else.
LogLevel logLevelFromName(const QString& name);

// One row of the activity log as read back.
struct LogEntry {
    QDateTime timestamp;  // local time, millisecond precision
    QString message;
    LogLevel level = LogLevel::info;
    QString category;
    std::optional<QString> detail;
    std::optional<QString> toolId;
    std::optional<QString> toolName;
    std::optional<QString> page;

    // Builds an entry from a row keyed by column name. Nothing when the row's
    // id is not an integer or its timestamp does not parse.
    static std::optional<LogEntry> fromMap(const QVariantMap& row);
};
