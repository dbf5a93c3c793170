/*
 * Wraps the log database as one shared service that every part of the application writes through.
 * All write helpers funnel into log(), which reads the retention count from the settings, hands
 * the insert to LogDatabase and emits changed() at once, without waiting for the returned future.
 * apiRequestDetail builds the JSON detail for API entries. queryLogs turns the database rows into
 * LogEntry values. clear() signals listeners only after the database reports the deletion
 * finished.
 */
#include "service/LogService.h"
#include "controller/SettingsController.h"
#include "service/LogDatabase.h"
#include <cmath>
#include <nlohmann/json.hpp>

LogService& LogService::instance()
{
    // A function-local static is built on the first call, with initialisation the language makes
    // thread-safe, and is destroyed at process exit.
    static LogService service;
    return service;
}

LogService::LogService() = default;

QFuture<bool> LogService::initialize(const QString& path)
{
    return LogDatabase::instance().initialize(path);
}

QFuture<qint64> LogService::log(const QString& message, const QString& category, const QString& detail,
                                LogLevel level, const QString& toolId, const QString& toolName)
{
    // The count is read on every write, so a changed setting applies from the next entry; qMax
    // turns a negative setting such as -5 into 0 before it reaches insert.
    const int keep = SettingsController::instance().logRetentionCount();
    QFuture<qint64> id =
        LogDatabase::instance().insert(category, detail, level, message, toolId, toolName, qMax(0, keep));
    // Emitted synchronously on the caller's thread, so the returned future may still be running
    // when handlers run.
    emit changed();
    return id;
}

QFuture<qint64> LogService::info(const QString& message, const QString& category, const QString& detail,
                                 const QString& toolId, const QString& toolName)
{
    // Only info forwards toolId and toolName; warning and error always write them empty.
    return log(message, category, detail, LogLevel::info, toolId, toolName);
}

QFuture<qint64> LogService::warning(const QString& message, const QString& category, const QString& detail)
{
    return log(message, category, detail, LogLevel::warning);
}

QFuture<qint64> LogService::error(const QString& message, const QString& category, const QString& detail)
{
    return log(message, category, detail, LogLevel::error);
}

QString LogService::apiRequestDetail(const QString& apiId, const QString& url, std::optional<int> statusCode,
                                     std::optional<double> responseTimeMs, const std::optional<QString>& error)
{
    // ordered_json keeps insertion order, so the keys appear in the order they are assigned below,
    // and optional ones are simply absent.
    nlohmann::ordered_json j;
    j["api_id"] = apiId.toStdString();
    j["url"] = url.toStdString();
    if (statusCode) j["status_code"] = *statusCode;
    if (responseTimeMs) {
        const double t = *responseTimeMs;
        // Whole milliseconds are written as integers (123, not 123.0).
        if (std::isfinite(t) && t == std::floor(t) && std::fabs(t) < 9e15)
            j["response_time_ms"] = static_cast<long long>(t);
        else
            j["response_time_ms"] = t;
    }
    if (error) j["error"] = error->toStdString();
    // -1 gives compact output with no indentation, false keeps non-ASCII text as UTF-8 instead of
    // escaping it, and replace substitutes invalid UTF-8 rather than throwing.
    return QString::fromStdString(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QFuture<qint64> LogService::logApiRequest(const QString& apiId, const QString& url, std::optional<int> statusCode,
                                          std::optional<double> responseTimeMs, const std::optional<QString>& error)
{
    const QString detail = apiRequestDetail(apiId, url, statusCode, responseTimeMs, error);
    // The presence of an error alone picks level error, even when a status code is also given;
    // this-> is needed because the parameter named error hides the member function.
    if (error) return this->error(QStringLiteral("API请求失败: ") + apiId, QStringLiteral("api"), detail);
    // A missing time prints as 0, and 'f' with 0 decimals rounds, for example 123.6 to "124".
    const QString ms = QString::number(responseTimeMs.value_or(0), 'f', 0);
    return info(QStringLiteral("API请求: ") + apiId + QStringLiteral(" (") + ms + QStringLiteral("ms)"),
                QStringLiteral("api"), detail);
}

QFuture<qint64> LogService::logToolOpen(const QString& toolId, const QString& toolName)
{
    return info(QStringLiteral("打开工具: ") + toolName, QStringLiteral("tool"),
                QStringLiteral("{\"source\":\"toolbox\"}"), toolId, toolName);
}

QFuture<std::optional<QList<LogEntry>>> LogService::queryLogs(const QString& date, std::optional<LogLevel> level,
                                                              int offset, const QString& search)
{
    return LogDatabase::instance()
        .queryByDate(date, level, offset, search)
        .then([](const QList<QVariantMap>& rows) -> std::optional<QList<LogEntry>> {
            QList<LogEntry> entries;
            entries.reserve(rows.size());
            for (const QVariantMap& row : rows) {
                std::optional<LogEntry> e = LogEntry::fromMap(row);
                if (!e) return std::nullopt;
                entries << std::move(*e);
            }
            return entries;
        });
}

QFuture<QVariantMap> LogService::getLogCounts(const QString& date)
{
    return LogDatabase::instance().countByDate(date);
}

QFuture<bool> LogService::clear()
{
    QFuture<bool> done = LogDatabase::instance().clearAll();
    // Listeners hear of it on this thread once the rows are gone; nobody has to
    // run the event loop for the future itself to finish.
    done.then([this](bool) { QMetaObject::invokeMethod(this, &LogService::changed, Qt::QueuedConnection); });
    return done;
}
