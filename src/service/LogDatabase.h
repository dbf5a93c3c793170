#pragma once
#include "class/LogEntry.h"
#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <optional>

class QThread;
class QObject;
struct LogStore;

// Owner of the activity-log database "logs.db". The connection lives on a
// dedicated worker thread; every operation is queued there in call order and
// answered through a QFuture, so the caller's thread never waits on disk.
// A later query therefore always sees the rows of earlier inserts.
class LogDatabase {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr int pageSize = 50;
    static constexpr int schemaVersion = 1;

    static LogDatabase& instance();

    // Opens the database, creating it with the schema when missing. A file that
    // is not a database, or whose schema is newer or unknown, is renamed aside
    // with a timestamp and a fresh database is started. An empty path means
    // "logs.db" in the per-user application data folder. Calling it while open
    // does nothing and answers true.
    QFuture<bool> initialize(const QString& path = {});
    // Closes the connection after the work queued before it.
    QFuture<bool> close();

    // Appends one row, stamped with one reading of the clock. When keepNewest is
    // above 0, rows beyond that many newest are deleted in the same transaction.
    // Answers the new row id, or -1 when the database is not open or the write failed.
    QFuture<qint64> insert(const QString& category, const QString& detail, LogLevel level, const QString& message,
                           const QString& toolId = {}, const QString& toolName = {}, int keepNewest = 0);
    // One page (at most 50 rows) of one day, newest first, as column-name maps.
    // The search text matches message, category or tool name through LIKE; its
    // '%' and '_' act as wildcards. Empty list when not open.
    QFuture<QList<QVariantMap>> queryByDate(const QString& date, std::optional<LogLevel> level, int offset,
                                            const QString& search);
    // "total", "info", "warning", "error" of one day; empty map when not open.
    QFuture<QVariantMap> countByDate(const QString& date);
    // Deletes every row; false when not open or the delete failed.
    QFuture<bool> clearAll();

    // The file the database was opened from (empty until the first initialize).
    QString path() const { return path_; }
    static QString defaultPath();

    // Replaces the wall clock (tests). An empty function restores it.
    void setClock(Clock clock);
    // "2024-05-01T13:45:10.123456" and "2024-05-01" of one instant, local time.
    static QString formatTimestamp(std::chrono::system_clock::time_point t);
    static QString formatDate(std::chrono::system_clock::time_point t);

private:
    LogDatabase();
    ~LogDatabase();
    LogDatabase(const LogDatabase&) = delete;
    LogDatabase& operator=(const LogDatabase&) = delete;

    template <typename T, typename F>
    QFuture<T> run(F job, T fallback);
    void shutdown();

    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;
    LogStore* store_ = nullptr;
    Clock clock_;
    QString path_;
};
