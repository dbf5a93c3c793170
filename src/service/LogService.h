#pragma once
#include "class/LogEntry.h"
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

// The application's activity log: writes entries (never waiting for the disk)
// and answers the log page's queries. Listeners connect to changed(), which is
// emitted right after each write is handed to the database and after clear();
// a query issued from a changed() handler already sees the new row.
class LogService : public QObject {
    Q_OBJECT
public:
    static LogService& instance();

    // Opens the database (once; later calls answer true while it is open).
    // An empty path means "logs.db" in the per-user application data folder.
    QFuture<bool> initialize(const QString& path = {});

    // Writes one entry and notifies listeners. The future gives the row id, or
    // -1 when the log is not open (the entry is dropped). Applies the retention
    // count of the settings store.
    QFuture<qint64> log(const QString& message, const QString& category, const QString& detail = {},
                        LogLevel level = LogLevel::info, const QString& toolId = {}, const QString& toolName = {});
    QFuture<qint64> info(const QString& message, const QString& category = QStringLiteral("app"),
                         const QString& detail = {}, const QString& toolId = {}, const QString& toolName = {});
    QFuture<qint64> warning(const QString& message, const QString& category = QStringLiteral("app"),
                            const QString& detail = {});
    QFuture<qint64> error(const QString& message, const QString& category = QStringLiteral("app"),
                          const QString& detail = {});

    // One endpoint call: "API请求: <id> (<ms>ms)" when it succeeded, else
    // "API请求失败: <id>" at level error; detail {"api_id","url"[,"status_code"]
    // [,"response_time_ms"][,"error"]} as compact JSON in that order.
    QFuture<qint64> logApiRequest(const QString& apiId, const QString& url, std::optional<int> statusCode = {},
                                  std::optional<double> responseTimeMs = {},
                                  const std::optional<QString>& error = {});
    // "打开工具: <name>", category "tool", detail {"source":"toolbox"}.
    QFuture<qint64> logToolOpen(const QString& toolId, const QString& toolName);

    // One page (at most 50) of the day's entries, newest first. Nothing when a
    // row cannot be read back (its timestamp does not parse).
    QFuture<std::optional<QList<LogEntry>>> queryLogs(const QString& date, std::optional<LogLevel> level = {},
                                                      int offset = 0, const QString& search = {});
    // "total", "info", "warning", "error" of the day (empty when not open).
    QFuture<QVariantMap> getLogCounts(const QString& date);
    // Deletes every entry of every day, then notifies listeners.
    QFuture<bool> clear();

    static QString apiRequestDetail(const QString& apiId, const QString& url, std::optional<int> statusCode,
                                    std::optional<double> responseTimeMs, const std::optional<QString>& error);

signals:
    void changed();

private:
    LogService();
};
