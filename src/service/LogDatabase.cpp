/*
 * Runs the activity log's SQLite connection on one dedicated worker thread. Each public method of
 * LogDatabase packs its arguments into a job lambda, and run() queues that job onto the worker
 * object. The job's result, or a fallback when it never runs, reaches the caller through a QFuture
 * fed by a Reply. LogStore holds the connection and the two prepared statements. openAt checks the
 * file's version and layout, moves an unusable file aside and creates the schema. shutdown,
 * registered as a post routine, queues the close behind pending work, then joins the thread and
 * frees the objects.
 */
#include "service/LogDatabase.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPromise>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>
#include <memory>

Q_LOGGING_CATEGORY(lcLogDb, "tovik.logdb")

namespace {
// Every LogStore method reaches the connection by this name through QSqlDatabase::database;
// tryOpen reuses an existing connection of that name instead of adding a second one.
const QString kConnection = QStringLiteral("tovik-activity-log");

// SQLite result codes that mean the file's content is unusable as our database.
bool isDamagedFileError(const QSqlError& e)
{
    // Only these two codes turn a failed read into OpenResult::unusable, which lets openAt rename
    // the file; any other error counts as a plain failure and leaves the file where it is.
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("26") /* SQLITE_NOTADB */ || code == QLatin1String("11") /* SQLITE_CORRUPT */;
}

QVariant nullableText(const QString& s)
{
    // A null QVariant of type QString binds as SQL NULL, so an empty detail, tool id or tool name
    // is stored as NULL rather than as an empty string.
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

// Answers a QFuture exactly once: with the job's result, or with the fallback
// when the job never ran (worker gone).
template <typename T>
struct Reply {
    // The promise is started at once, so the future is already running before the job is queued.
    explicit Reply(T fb) : fallback(std::move(fb)) { promise.start(); }
    ~Reply()
    {
        // The last shared_ptr may be dropped without deliver() ever being called. This happens
        // when run() had no worker, or when the queued lambda is destroyed unrun. Waiters then
        // still get the fallback.
        if (!done) deliver(std::move(fallback));
    }
    void deliver(T value)
    {
        promise.addResult(std::move(value));
        promise.finish();
        done = true;
    }
    QPromise<T> promise;
    T fallback;
    bool done = false;
};
}  // namespace

// Worker-thread state: only touched by jobs running on the log thread.
struct LogStore {
    bool open = false;
    std::unique_ptr<QSqlQuery> insertQuery;
    std::unique_ptr<QSqlQuery> trimQuery;

    enum class OpenResult { ok, unusable, failed };

    QSqlDatabase db() const { return QSqlDatabase::database(kConnection, false); }

    // There is one retry: an unusable file is closed, renamed and opened once more. If the rename
    // fails, or the fresh file is also unusable, the store stays closed and the answer is false.
    // The folder is created first because SQLite does not create directories.
    bool openAt(const QString& path)
    {
        if (open) return true;
        QDir().mkpath(QFileInfo(path).absolutePath());
        OpenResult r = tryOpen(path);
        if (r == OpenResult::unusable) {
            closeDb();
            if (!moveAside(path)) return false;
            r = tryOpen(path);
        }
        if (r != OpenResult::ok) {
            closeDb();
            qCWarning(lcLogDb) << "activity log unavailable:" << path;
            return false;
        }
        open = true;
        return true;
    }

    OpenResult tryOpen(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::contains(kConnection) ? QSqlDatabase::database(kConnection, false)
                                                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(path);
        // SQLite waits up to 3000 ms for a lock held elsewhere before reporting busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (!db.open()) {
            qCWarning(lcLogDb) << "cannot open" << path << db.lastError().text();
            return OpenResult::failed;
        }
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
            qCWarning(lcLogDb) << "cannot read" << path << q.lastError().text();
            return isDamagedFileError(q.lastError()) ? OpenResult::unusable : OpenResult::failed;
        }
        const int version = q.value(0).toInt();
        // A file written by a newer schema is never modified; it is moved aside whole.
        if (version > LogDatabase::schemaVersion) {
            qCWarning(lcLogDb) << path << "has the newer schema version" << version;
            return OpenResult::unusable;
        }
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'logs'")) ||
            !q.next()) {
            qCWarning(lcLogDb) << "cannot read the schema of" << path << q.lastError().text();
            return isDamagedFileError(q.lastError()) ? OpenResult::unusable : OpenResult::failed;
        }
        const bool hasTable = q.value(0).toInt() > 0;
        // Version 0 without a table is a new file, and version 1 with a table is ours. Version 0
        // with a table, or version 1 without one, is an unknown layout and counts as unusable.
        if ((version == LogDatabase::schemaVersion) != hasTable) {
            qCWarning(lcLogDb) << path << "has an unknown layout (version" << version << ")";
            return OpenResult::unusable;
        }

        // WAL keeps readers and the writer apart; NORMAL skips the fsync per
        // commit, which a process crash cannot undo (only a power cut can).
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            qCWarning(lcLogDb) << "WAL mode refused:" << q.lastError().text();
        // The result is ignored; failing to set this only affects durability.
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));

        // By the check above, version 0 here means there is no logs table yet.
        if (version == 0 && !createSchema(db)) return OpenResult::failed;

        insertQuery = std::make_unique<QSqlQuery>(db);
        trimQuery = std::make_unique<QSqlQuery>(db);
        // The positional placeholders follow the order of the values built in LogDatabase::insert;
        // page is always NULL. The trim subquery takes the id at offset keepNewest in descending
        // order. Example: with ids 1..105 and keepNewest 100, that id is 5, so ids 1..5 go and 100
        // rows remain. With 100 rows or fewer the subquery is NULL and nothing matches.
        if (!insertQuery->prepare(QStringLiteral(
                "INSERT INTO logs (timestamp, date, level, category, message, detail, tool_id, tool_name, page) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL)")) ||
            !trimQuery->prepare(QStringLiteral(
                "DELETE FROM logs WHERE id <= (SELECT id FROM logs ORDER BY id DESC LIMIT 1 OFFSET ?)"))) {
            qCWarning(lcLogDb) << "cannot prepare statements:" << insertQuery->lastError().text();
            return OpenResult::failed;
        }
        return OpenResult::ok;
    }

    static bool createSchema(QSqlDatabase& db)
    {
        // The user_version written here must equal LogDatabase::schemaVersion, which tryOpen
        // compares against on every open.
        static const char* const statements[] = {
            "CREATE TABLE logs (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp TEXT NOT NULL, date TEXT NOT NULL, "
            "level TEXT NOT NULL, category TEXT NOT NULL, message TEXT NOT NULL, detail TEXT, tool_id TEXT, "
            "tool_name TEXT, page TEXT)",
            "CREATE INDEX idx_logs_date ON logs(date)",
            "CREATE INDEX idx_logs_category ON logs(category)",
            "CREATE INDEX idx_logs_level ON logs(level)",
            "PRAGMA user_version = 1",
        };
        // One transaction: a crash leaves either no schema or all of it with its version.
        if (!db.transaction()) return false;
        QSqlQuery q(db);
        for (const char* sql : statements) {
            if (!q.exec(QString::fromLatin1(sql))) {
                qCWarning(lcLogDb) << "schema creation failed:" << q.lastError().text();
                db.rollback();
                return false;
            }
        }
        return db.commit();
    }

    // Renames the database (and its journal files) to "<name>.<yyyyMMdd-HHmmss>.bak".
    static bool moveAside(const QString& path)
    {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString target = path + QLatin1Char('.') + stamp + QStringLiteral(".bak");
        // Backups made in the same second get the suffixes -2, -3 and so on before ".bak", so an
        // earlier backup is never overwritten.
        for (int n = 2; QFile::exists(target); ++n)
            target = path + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n) + QStringLiteral(".bak");
        if (!QFile::rename(path, target)) {
            qCWarning(lcLogDb) << "cannot move the unusable database aside:" << path;
            return false;
        }
        // A WAL left beside the old file must not be replayed into the new one.
        for (const char* suffix : {"-wal", "-journal"}) {
            const QString companion = path + QLatin1String(suffix);
            // A companion that cannot be renamed is deleted instead, so it cannot attach to the
            // new database under the old name.
            if (QFile::exists(companion) && !QFile::rename(companion, target + QLatin1String(suffix)))
                QFile::remove(companion);
        }
        // The -shm file holds only shared-memory index data that SQLite rebuilds, so it is removed
        // rather than kept.
        QFile::remove(path + QStringLiteral("-shm"));
        qCWarning(lcLogDb) << "moved the unusable activity log aside to" << target;
        return true;
    }

    void closeDb()
    {
        // The prepared queries still use the connection, so they are released before it is closed
        // and removed.
        insertQuery.reset();
        trimQuery.reset();
        open = false;
        if (QSqlDatabase::contains(kConnection)) {
            {
                // The inner scope drops this handle before removeDatabase, so no copy of the
                // connection is left outstanding.
                QSqlDatabase db = QSqlDatabase::database(kConnection, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(kConnection);
        }
    }

    qint64 insert(const QVariantList& values, int keepNewest)
    {
        if (!open) return -1;
        QSqlDatabase d = db();
        // The insert and the trim share one transaction; a failed trim rolls back the new row too,
        // and the answer is -1.
        if (!d.transaction()) {
            qCWarning(lcLogDb) << "insert: cannot begin:" << d.lastError().text();
            return -1;
        }
        for (int i = 0; i < values.size(); ++i) insertQuery->bindValue(i, values.at(i));
        if (!insertQuery->exec()) {
            qCWarning(lcLogDb) << "insert failed:" << insertQuery->lastError().text();
            d.rollback();
            return -1;
        }
        // The id is read before the trim and the commit, which cannot change it.
        const qint64 id = insertQuery->lastInsertId().toLongLong();
        if (keepNewest > 0) {
            trimQuery->bindValue(0, keepNewest);
            if (!trimQuery->exec()) {
                qCWarning(lcLogDb) << "trimming failed:" << trimQuery->lastError().text();
                d.rollback();
                return -1;
            }
        }
        if (!d.commit()) {
            qCWarning(lcLogDb) << "insert: commit failed:" << d.lastError().text();
            d.rollback();
            return -1;
        }
        return id;
    }

    // Only fixed condition text and pageSize are spliced into the SQL; every caller value is
    // bound. Example: level warning and search "net" give the values date, "warning", "%net%"
    // three times, then the offset, clamped to at least 0.
    QList<QVariantMap> query(const QString& date, std::optional<LogLevel> level, int offset, const QString& search)
    {
        QList<QVariantMap> rows;
        if (!open) return rows;
        QStringList conditions{QStringLiteral("date = ?")};
        QVariantList values{date};
        if (level) {
            conditions << QStringLiteral("level = ?");
            values << logLevelName(*level);
        }
        if (!search.isEmpty()) {
            conditions << QStringLiteral("(message LIKE ? OR category LIKE ? OR tool_name LIKE ?)");
            const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
            values << pattern << pattern << pattern;
        }
        values << qMax(0, offset);
        QSqlQuery q(db());
        // Rows are read once in order, so a forward-only cursor suffices.
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT id, timestamp, date, level, category, message, detail, tool_id, tool_name, "
                                 "page FROM logs WHERE %1 ORDER BY id DESC LIMIT %2 OFFSET ?")
                      .arg(conditions.join(QStringLiteral(" AND ")))
                      .arg(LogDatabase::pageSize));
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) {
            qCWarning(lcLogDb) << "query failed:" << q.lastError().text();
            return rows;
        }
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QVariantMap row;
            // Each map is keyed by column name; NULL columns come back as null QVariants.
            for (int i = 0; i < rec.count(); ++i) row.insert(rec.fieldName(i), rec.value(i));
            rows << row;
        }
        return rows;
    }

    QVariantMap counts(const QString& date)
    {
        if (!open) return {};
        QSqlQuery q(db());
        // A CASE without ELSE yields NULL for rows that do not match, and COUNT skips NULLs, so
        // each column counts only one level.
        q.prepare(QStringLiteral("SELECT COUNT(*), COUNT(CASE WHEN level = 'info' THEN 1 END), "
                                 "COUNT(CASE WHEN level = 'warning' THEN 1 END), "
                                 "COUNT(CASE WHEN level = 'error' THEN 1 END) FROM logs WHERE date = ?"));
        q.addBindValue(date);
        if (!q.exec() || !q.next()) {
            qCWarning(lcLogDb) << "count failed:" << q.lastError().text();
            return {};
        }
        return {{QStringLiteral("total"), q.value(0).toLongLong()},
                {QStringLiteral("info"), q.value(1).toLongLong()},
                {QStringLiteral("warning"), q.value(2).toLongLong()},
                {QStringLiteral("error"), q.value(3).toLongLong()}};
    }

    bool clearAll()
    {
        if (!open) return false;
        QSqlQuery q(db());
        // With AUTOINCREMENT, SQLite keeps its sequence counter, so ids continue after a clear
        // instead of restarting.
        if (!q.exec(QStringLiteral("DELETE FROM logs"))) {
            qCWarning(lcLogDb) << "clear failed:" << q.lastError().text();
            return false;
        }
        return true;
    }
};

LogDatabase& LogDatabase::instance()
{
    // The function-local static is built on first use, and its constructor starts the worker
    // thread.
    static LogDatabase db;
    return db;
}

LogDatabase::LogDatabase()
{
    // store_ is allocated here but used only by jobs running on the worker thread.
    store_ = new LogStore;
    worker_ = new QObject;
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("activity-log"));
    worker_->moveToThread(thread_);
    thread_->start();
    // Close the connection on its own thread while the application still exists.
    qAddPostRoutine([] { LogDatabase::instance().shutdown(); });
}

LogDatabase::~LogDatabase()
{
    // After an earlier shutdown from the post routine, thread_ is null and this call returns at
    // once.
    shutdown();
}

void LogDatabase::shutdown()
{
    if (!thread_) return;
    LogStore* store = store_;
    // The close job is queued behind any jobs posted earlier, so they finish first; wait() then
    // blocks until the worker's event loop quits.
    QMetaObject::invokeMethod(
        worker_,
        [store] {
            store->closeDb();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    thread_->wait();
    // Deleting the worker discards events still posted to it, so jobs queued after the close never
    // run, and their Reply objects answer with the fallback.
    delete worker_;
    delete thread_;
    delete store_;
    worker_ = nullptr;
    thread_ = nullptr;
    store_ = nullptr;
}

template <typename T, typename F>
QFuture<T> LogDatabase::run(F job, T fallback)
{
    // The reply is shared by this frame and the queued lambda. With no worker nothing is queued,
    // the reply dies on return and the future already holds the fallback.
    auto reply = std::make_shared<Reply<T>>(std::move(fallback));
    QFuture<T> future = reply->promise.future();
    if (worker_) {
        LogStore* store = store_;
        QMetaObject::invokeMethod(
            worker_, [reply, job = std::move(job), store]() mutable { reply->deliver(job(*store)); },
            Qt::QueuedConnection);
    }
    return future;
}

QString LogDatabase::defaultPath()
{
    // AppDataLocation depends on the application and organization names set on QCoreApplication.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs.db");
}

QFuture<bool> LogDatabase::initialize(const QString& path)
{
    const QString file = path.isEmpty() ? defaultPath() : path;
    // path_ is set on the caller's thread at once, even if the open later fails.
    path_ = file;
    return run<bool>([file](LogStore& s) { return s.openAt(file); }, false);
}

QFuture<bool> LogDatabase::close()
{
    return run<bool>(
        [](LogStore& s) {
            s.closeDb();
            return true;
        },
        true);
}

void LogDatabase::setClock(Clock clock)
{
    clock_ = std::move(clock);
}

namespace {
struct LocalStamp {
    QDateTime local;
    int micros = 0;  // 0..999999 within the second
};
LocalStamp toLocal(std::chrono::system_clock::time_point t)
{
    using namespace std::chrono;
    const qint64 us = duration_cast<microseconds>(t.time_since_epoch()).count();
    // Division truncates toward zero, so before the epoch the remainder is negative and a
    // millisecond is borrowed. Example: -1500 µs gives ms -1 and sub -500, corrected to ms -2 and
    // sub 500.
    qint64 ms = us / 1000;
    int subMs = int(us % 1000);
    if (subMs < 0) {
        subMs += 1000;
        --ms;
    }
    LocalStamp s;
    s.local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    // The local milliseconds of the second are joined with the sub-millisecond part: 123 ms and
    // 456 µs give 123456.
    s.micros = s.local.time().msec() * 1000 + subMs;
    return s;
}
}  // namespace

QString LogDatabase::formatTimestamp(std::chrono::system_clock::time_point t)
{
    const LocalStamp s = toLocal(t);
    // The six-digit zero padding turns 42 µs into "000042".
    return s.local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QLatin1Char('.') +
           QStringLiteral("%1").arg(s.micros, 6, 10, QLatin1Char('0'));
}

QString LogDatabase::formatDate(std::chrono::system_clock::time_point t)
{
    return toLocal(t).local.toString(QStringLiteral("yyyy-MM-dd"));
}

QFuture<qint64> LogDatabase::insert(const QString& category, const QString& detail, LogLevel level,
                                    const QString& message, const QString& toolId, const QString& toolName,
                                    int keepNewest)
{
    // One reading of the clock for both columns, taken when the entry is written.
    const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
    // The order matches the placeholders of insertQuery. Both strings are formatted on the
    // caller's thread, so a later clock change cannot alter an entry already queued.
    const QVariantList values{formatTimestamp(now), formatDate(now),      logLevelName(level),    category,
                              message,              nullableText(detail), nullableText(toolId), nullableText(toolName)};
    return run<qint64>([values, keepNewest](LogStore& s) { return s.insert(values, keepNewest); }, -1);
}

QFuture<QList<QVariantMap>> LogDatabase::queryByDate(const QString& date, std::optional<LogLevel> level, int offset,
                                                     const QString& search)
{
    // Arguments are captured by value, because the job runs later on the worker thread, after the
    // caller's references may be gone.
    return run<QList<QVariantMap>>(
        [date, level, offset, search](LogStore& s) { return s.query(date, level, offset, search); }, {});
}

QFuture<QVariantMap> LogDatabase::countByDate(const QString& date)
{
    return run<QVariantMap>([date](LogStore& s) { return s.counts(date); }, {});
}

QFuture<bool> LogDatabase::clearAll()
{
    return run<bool>([](LogStore& s) { return s.clearAll(); }, false);
}
