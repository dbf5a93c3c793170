/*
 * Exercises the log database and the log service built on it against a real SQLite file, one fresh
 * temporary directory per test. Tests call the singleton LogDatabase, whose calls return futures
 * they block on with result(), and then check the file itself through Inspect, a second connection
 * that does not go through the code under test. init resets settings, restores the real clock and
 * reopens an empty file, so no test sees another's rows. The same executable is also the writer
 * child: main switches to runWriter on --log-writer, and the crash test starts that child and
 * kills it.
 */
#include "TestEnvironment.h"
#include "class/LogEntry.h"
#include "controller/SettingsController.h"
#include "service/LogDatabase.h"
#include "service/LogService.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <nlohmann/json.hpp>

using namespace std::chrono;

namespace {
// A second, independent connection to a database file, for checking what
// really is on disk.
class Inspect {
public:
    // The connection name is fixed, so only one Inspect may be alive at a time; tests open and
    // drop it within one statement or one scope.
    explicit Inspect(const QString& path)
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        db_.open();
    }
    ~Inspect()
    {
        // The handle is reset before removeDatabase because Qt keeps a connection registered while
        // any QSqlDatabase copy still refers to it.
        db_.close();
        db_ = {};
        QSqlDatabase::removeDatabase(name_);
    }
    // A failed statement and an empty result both give an invalid QVariant, so toInt() on it reads
    // as 0 and toString() as empty.
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db_);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec() || !q.next()) return {};
        return q.value(0);
    }
    bool exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db_);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        return q.exec();
    }
    // Unlike scalar and exec, this takes no bound values and collects the first column of every
    // row in result order; a failing statement gives an empty list.
    QStringList column(const QString& sql)
    {
        QStringList out;
        QSqlQuery q(db_);
        if (q.exec(sql))
            while (q.next()) out << q.value(0).toString();
        return out;
    }

private:
    QString name_ = QStringLiteral("inspect");
    QSqlDatabase db_;
};

// The local wall-clock time is turned into an absolute instant, then the extra microseconds are
// added, since QDateTime stops at milliseconds. For example, 23:59:59.999 plus 999 gives the
// instant whose timestamp reads .999999.
system_clock::time_point localInstant(QDate d, QTime t, int extraMicros = 0)
{
    const qint64 ms = QDateTime(d, t, Qt::LocalTime).toMSecsSinceEpoch();
    return system_clock::time_point(milliseconds(ms)) + microseconds(extraMicros);
}

// Pulls just the message column out of query rows, keeping their order, so tests can compare
// results as plain string lists.
QStringList messages(const QList<QVariantMap>& rows)
{
    QStringList out;
    for (const QVariantMap& r : rows) out << r.value(QStringLiteral("message")).toString();
    return out;
}

// Child mode: writes entries in a loop and prints each id the insert returned.
int runWriter(int argc, char** argv)
{
    // The child builds its own application object, exactly as a normal start of the program would,
    // before using the database.
    QCoreApplication app(argc, argv);
    LogDatabase& db = LogDatabase::instance();
    // Exit code 2 means the file could not be opened and 3 that an insert failed; otherwise the
    // loop only ends when the parent kills the process.
    if (!db.initialize(QString::fromLocal8Bit(argv[2])).result()) return 2;
    for (int i = 0;; ++i) {
        const qint64 id = db.insert(QStringLiteral("app"), QStringLiteral("{\"n\":%1}").arg(i), LogLevel::info,
                                    QStringLiteral("写入 %1").arg(i))
                              .result();
        if (id < 0) return 3;
        // Each id is printed and flushed only after insert has returned it, so every complete line
        // the parent reads names a row the child saw as stored.
        std::printf("%lld\n", static_cast<long long>(id));
        std::fflush(stdout);
    }
}
}  // namespace

// Each test starts from an empty file created by init; direct SQL through Inspect is used to plant
// rows that the API cannot write, such as other dates, unknown levels and broken timestamps.
class LogsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Replaced on every reopen, which deletes the previous directory together with its file.
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    LogDatabase& db = LogDatabase::instance();
    // Computed once when the test object is built, as an ISO date such as 2024-05-01; a run that
    // crosses midnight would query the wrong day.
    const QString today = QDate::currentDate().toString(Qt::ISODate);

    // The old file is closed before its directory is replaced, then a new empty file is
    // initialised at the new path.
    void openFresh()
    {
        QVERIFY(db.close().result());
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath(QStringLiteral("logs.db"));
        QVERIFY(db.initialize(path).result());
    }
    // Returns the new row id, or -1 when the insert is dropped, as it is after a failed or missing
    // initialize.
    qint64 write(const QString& message, LogLevel level = LogLevel::info, const QString& category = "app",
                 const QString& toolName = {})
    {
        return db.insert(category, {}, level, message, {}, toolName).result();
    }

private slots:
    void init()
    {
        // Restoring the real clock undoes any fake clock a previous test installed.
        env.resetSettings();
        db.setClock({});
        openFresh();
    }
    void cleanupTestCase() { db.close().waitForFinished(); }

    void writeBeforeInitializeIsDropped()
    {
        QVERIFY(db.close().result());
        // With the database closed, both the direct insert and the service report -1, reads come
        // back empty and clearAll reports failure.
        QCOMPARE(db.insert("app", {}, LogLevel::info, "早").result(), -1);
        QCOMPARE(LogService::instance().info("早").result(), -1);
        QVERIFY(db.queryByDate(today, {}, 0, {}).result().isEmpty());
        QVERIFY(db.countByDate(today).result().isEmpty());
        QVERIFY(!db.clearAll().result());
        // Reopening the same file shows zero rows, so nothing written while closed was kept and
        // stored later.
        QVERIFY(db.initialize(path).result());
        QCOMPARE(Inspect(path).scalar("SELECT COUNT(*) FROM logs").toInt(), 0);
    }

    void schemaAsCreated()
    {
        // defaultPath is checked only by name and folder; the tests themselves never write there.
        QCOMPARE(QFileInfo(LogDatabase::defaultPath()).fileName(), QStringLiteral("logs.db"));
        QVERIFY(LogDatabase::defaultPath().startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        Inspect in(path);
        // user_version 1 is the schema version; a file with any other version, as in
        // unusableFileMovedAside, gets moved aside rather than used.
        QCOMPARE(in.scalar("PRAGMA user_version").toInt(), 1);
        QCOMPARE(in.scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        // The stored CREATE statement is compared verbatim, so any change to column names, order
        // or constraints makes this test fail.
        QCOMPARE(in.scalar("SELECT sql FROM sqlite_master WHERE name = 'logs'").toString(),
                 QStringLiteral("CREATE TABLE logs (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp TEXT NOT NULL, "
                                "date TEXT NOT NULL, level TEXT NOT NULL, category TEXT NOT NULL, message TEXT NOT "
                                "NULL, detail TEXT, tool_id TEXT, tool_name TEXT, page TEXT)"));
        QCOMPARE(in.column("SELECT sql FROM sqlite_master WHERE type = 'index' ORDER BY name"),
                 (QStringList{"CREATE INDEX idx_logs_category ON logs(category)",
                              "CREATE INDEX idx_logs_date ON logs(date)",
                              "CREATE INDEX idx_logs_level ON logs(level)"}));
    }

    // Each row gives a local time plus extra microseconds, and the timestamp and date the row must
    // carry; the first two rows sit on either side of midnight.
    void timestampAndDateFromOneReading_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<int>("extraMicros");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("date");
        QTest::newRow("last moment of the day") << QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59, 999)) << 999
                                                << "2024-05-01T23:59:59.999999" << "2024-05-01";
        QTest::newRow("midnight") << QDateTime(QDate(2024, 5, 2), QTime(0, 0)) << 0 << "2024-05-02T00:00:00.000000"
                                  << "2024-05-02";
        QTest::newRow("micros kept") << QDateTime(QDate(2024, 12, 31), QTime(13, 45, 10, 123)) << 456
                                     << "2024-12-31T13:45:10.123456" << "2024-12-31";
    }
    void timestampAndDateFromOneReading()
    {
        QFETCH(QDateTime, local);
        QFETCH(int, extraMicros);
        QFETCH(QString, timestamp);
        QFETCH(QString, date);
        int readings = 0;
        const auto instant = localInstant(local.date(), local.time(), extraMicros);
        // The fake clock counts its readings; one reading per insert means timestamp and date
        // cannot fall on different days at midnight.
        db.setClock([&] {
            ++readings;
            return instant;
        });
        QVERIFY(write("午夜") > 0);
        QCOMPARE(readings, 1);
        const auto rows = db.queryByDate(date, {}, 0, {}).result();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("timestamp").toString(), timestamp);
        QCOMPARE(rows[0].value("date").toString(), date);
        // Columns that were not given come back as null rather than as empty strings.
        QVERIFY(rows[0].value("page").isNull());
        const auto entry = LogEntry::fromMap(rows[0]);
        QVERIFY(entry);
        // The parsed timestamp keeps only milliseconds: .999999 compares equal to a QDateTime at
        // .999.
        QCOMPARE(entry->timestamp, QDateTime(local.date(), local.time()));
    }

    // The search text is used as a LIKE pattern without escaping, so % and _ act as wildcards; the
    // expected lists are newest first.
    void searchUsesWildcardsUnescaped_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");  // newest first
        QTest::newRow("empty = all") << "" << QStringList{"axb", "a_b", "100 done", "100% done", "打开工具: JSON格式化", "API请求: weather (12ms)"};
        QTest::newRow("percent matches everything") << "%" << QStringList{"axb", "a_b", "100 done", "100% done", "打开工具: JSON格式化", "API请求: weather (12ms)"};
        QTest::newRow("percent inside") << "100%" << QStringList{"100 done", "100% done"};
        QTest::newRow("underscore is any char") << "a_b" << QStringList{"axb", "a_b"};
        QTest::newRow("category") << "api" << QStringList{"API请求: weather (12ms)"};
        QTest::newRow("tool name") << "JSON格式化" << QStringList{"打开工具: JSON格式化"};
        // The text is bound as a value, so it only fails to match; the row count checked after the
        // query shows the table is still there.
        QTest::newRow("quote is plain text") << "'; DROP TABLE logs; --" << QStringList{};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void searchUsesWildcardsUnescaped()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        write("API请求: weather (12ms)", LogLevel::info, "api");
        write("打开工具: JSON格式化", LogLevel::info, "tool", "JSON格式化");
        write("100% done");
        write("100 done");
        write("a_b");
        write("axb");
        // The six rows are written in a fixed order, so newest first is the reverse of the writes.
        QCOMPARE(messages(db.queryByDate(today, {}, 0, search).result()), expected);
        QCOMPARE(Inspect(path).scalar("SELECT COUNT(*) FROM logs").toInt(), 6);
    }

    // 120 numbered rows, pages of 50 newest first: the newest message on a page is 120 minus the
    // offset, e.g. offset 50 gives 70 down to 21, and offset 100 leaves 20 rows.
    void pagesOfFiftyNewestFirst_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");  // number in the newest message of the page
        QTest::newRow("first page") << 0 << 50 << 120;
        QTest::newRow("offset 50 = entries 51-100") << 50 << 50 << 70;
        QTest::newRow("last page") << 100 << 20 << 20;
        QTest::newRow("past the end") << 120 << 0 << 0;
    }
    void pagesOfFiftyNewestFirst()
    {
        QFETCH(int, offset);
        QFETCH(int, count);
        QFETCH(int, first);
        // Messages are the numbers 1 to 120, so a row's position on a page can be checked against
        // its number.
        for (int i = 1; i <= 120; ++i) db.insert("app", {}, LogLevel::info, QString::number(i));
        write("昨天", LogLevel::info);  // moved to another day: never on today's pages
        // Only the date column is changed, so the row stays in the file but belongs to another
        // day.
        Inspect(path).exec("UPDATE logs SET date = '2000-01-01' WHERE message = '昨天'");
        const QStringList got = messages(db.queryByDate(today, {}, offset, {}).result());
        QCOMPARE(got.size(), count);
        for (int i = 0; i < got.size(); ++i) QCOMPARE(got[i].toInt(), first - i);
    }

    void levelFilterAndCounts()
    {
        write("a", LogLevel::info);
        write("b", LogLevel::warning);
        write("c", LogLevel::error);
        write("d", LogLevel::error);
        // A debug row is planted directly because the API writes only known levels; it is counted
        // in total but in none of the level members.
        Inspect(path).exec("INSERT INTO logs (timestamp, date, level, category, message) VALUES (?, ?, 'debug', 'x', 'e')",
                           {QDateTime::currentDateTime().toString(Qt::ISODateWithMs), today});
        const QVariantMap counts = db.countByDate(today).result();
        QCOMPARE(counts, (QVariantMap{{"total", 5}, {"info", 1}, {"warning", 1}, {"error", 2}}));
        QCOMPARE(messages(db.queryByDate(today, LogLevel::error, 0, {}).result()), (QStringList{"d", "c"}));
        QCOMPARE(messages(db.queryByDate(today, LogLevel::info, 0, {}).result()), (QStringList{"a"}));

        // A day without entries counts zero in every member.
        QCOMPARE(db.countByDate("2024-01-01").result(),
                 (QVariantMap{{"total", 0}, {"info", 0}, {"warning", 0}, {"error", 0}}));

        // The unknown level reads back as info.
        const auto entries = LogService::instance().queryLogs(today).result();
        QVERIFY(entries);
        QCOMPARE(entries->size(), 5);
        QCOMPARE(entries->at(0).message, QStringLiteral("e"));
        QCOMPARE(entries->at(0).level, LogLevel::info);
        QCOMPARE(entries->at(1).level, LogLevel::error);
        QCOMPARE(entries->at(3).level, LogLevel::warning);
    }

    // Rows as a query returns them; with() copies the valid base row with one key replaced, to
    // test each field on its own.
    void entryFromRow_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("level");
        const QVariantMap base{{"id", 7}, {"timestamp", "2024-05-01T13:45:10.123456"}, {"level", "warning"},
                               {"message", "m"}, {"category", "nav"}};
        auto with = [&](const char* k, QVariant v) {
            QVariantMap m = base;
            m.insert(k, v);
            return m;
        };
        QTest::newRow("valid") << base << true << int(LogLevel::warning);
        QTest::newRow("unknown level") << with("level", "verbose") << true << int(LogLevel::info);
        QTest::newRow("empty level") << with("level", "") << true << int(LogLevel::info);
        QTest::newRow("level is case sensitive") << with("level", "ERROR") << true << int(LogLevel::info);
        QTest::newRow("no fraction") << with("timestamp", "2024-05-01T13:45:10") << true << int(LogLevel::warning);
        QTest::newRow("bad timestamp") << with("timestamp", "yesterday") << false << 0;
        // The id must be stored as an integer; the same number held as a string makes the row
        // invalid.
        QTest::newRow("id not integer") << with("id", "7") << false << 0;
        // A row without an id is rejected even though its timestamp is readable.
        QTest::newRow("id missing") << QVariantMap{{"timestamp", "2024-05-01T13:45:10"}} << false << 0;
    }
    void entryFromRow()
    {
        QFETCH(QVariantMap, row);
        QFETCH(bool, valid);
        QFETCH(int, level);
        const auto e = LogEntry::fromMap(row);
        QCOMPARE(bool(e), valid);
        if (!e) return;
        QCOMPARE(int(e->level), level);
        QCOMPARE(e->timestamp.date(), QDate(2024, 5, 1));
        QCOMPARE(e->timestamp.time().second(), 10);
        // Columns missing from the map stay empty in the entry rather than holding empty strings.
        QVERIFY(!e->detail && !e->toolId && !e->toolName && !e->page);
    }

    void unreadableRowFailsTheQuery()
    {
        write("gut");
        // The planted row has a timestamp that cannot be parsed, for the same day.
        Inspect(path).exec("INSERT INTO logs (timestamp, date, level, category, message) VALUES ('kaputt', ?, 'info', 'app', 'x')",
                           {today});
        // One unreadable row makes the service query fail as a whole, while the raw query still
        // returns both rows.
        QVERIFY(!LogService::instance().queryLogs(today).result());
        QCOMPARE(db.queryByDate(today, {}, 0, {}).result().size(), 2);
    }

    void serviceEntries()
    {
        LogService& log = LogService::instance();
        // The spy shows changed is emitted once for each logged entry.
        QSignalSpy spy(&log, &LogService::changed);
        log.logToolOpen("json_formatter", "JSON格式化");
        // Status 200 and a whole-number time give an info entry; its detail stores 123.0 as the
        // integer 123.
        log.logApiRequest("weather", "https://api.example/w", 200, 123.0);
        // With no status and no time but an error text, the entry is logged as a failure at error
        // level, and its detail holds the error instead of status and time.
        log.logApiRequest("ip-query", "https://ip.example/?format=json", {}, {}, QStringLiteral("Status: null"));
        log.logApiRequest("car-info", "https://c.example", 200, 45.6);
        QCOMPARE(spy.count(), 4);
        const auto entries = log.queryLogs(today).result();
        QVERIFY(entries);
        QCOMPARE(entries->size(), 4);

        // Newest first, so index 3 is the first entry written, the tool opening.
        const LogEntry& tool = entries->at(3);
        QCOMPARE(tool.message, QStringLiteral("打开工具: JSON格式化"));
        QCOMPARE(tool.category, QStringLiteral("tool"));
        QCOMPARE(tool.detail, QStringLiteral("{\"source\":\"toolbox\"}"));
        QCOMPARE(tool.toolId, QStringLiteral("json_formatter"));
        QCOMPARE(tool.toolName, QStringLiteral("JSON格式化"));

        const LogEntry& ok = entries->at(2);
        QCOMPARE(ok.message, QStringLiteral("API请求: weather (123ms)"));
        QCOMPARE(ok.level, LogLevel::info);
        QCOMPARE(ok.category, QStringLiteral("api"));
        QCOMPARE(ok.detail,
                 QStringLiteral("{\"api_id\":\"weather\",\"url\":\"https://api.example/w\",\"status_code\":200,"
                                "\"response_time_ms\":123}"));

        const LogEntry& failed = entries->at(1);
        QCOMPARE(failed.message, QStringLiteral("API请求失败: ip-query"));
        QCOMPARE(failed.level, LogLevel::error);
        QCOMPARE(failed.detail, QStringLiteral("{\"api_id\":\"ip-query\",\"url\":\"https://ip.example/?format=json\","
                                               "\"error\":\"Status: null\"}"));
        QVERIFY(!failed.toolId);

        // The message rounds 45.6 ms to 46, while the detail keeps 45.6; parsing it with
        // nlohmann::json checks the stored number, not its text.
        QCOMPARE(entries->at(0).message, QStringLiteral("API请求: car-info (46ms)"));
        QCOMPARE(QString::fromStdString(nlohmann::json::parse(entries->at(0).detail->toStdString())["response_time_ms"].dump()),
                 QStringLiteral("45.6"));
    }

    void clearRemovesEveryDayAndNotifies()
    {
        write("heute");
        write("früher");
        // Moving one row to an older date shows that clear removes every day, not only today.
        Inspect(path).exec("UPDATE logs SET date = '2024-01-01' WHERE message = 'früher'");
        QSignalSpy spy(&LogService::instance(), &LogService::changed);
        QVERIFY(LogService::instance().clear().result());
        // The count is retried because changed may arrive after clear's future has finished.
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(Inspect(path).scalar("SELECT COUNT(*) FROM logs").toInt(), 0);
        // The database stays usable after clearing.
        QVERIFY(write("danach") > 0);
    }

    // before rows are written directly with retention off; after rows go through the service once
    // the limit is set, so trimming happens on those writes.
    void retentionKeepsNewest_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("before");  // rows written with retention off
        QTest::addColumn<int>("after");   // rows written through the service with retention on
        QTest::addColumn<int>("remaining");
        QTest::newRow("keep 5 of 8") << 5 << 0 << 8 << 5;
        // Forty old rows and one new write with keep 3 leave ids 39 to 41: the whole excess goes
        // on a single write.
        QTest::newRow("shrinks a big table on the next write") << 3 << 40 << 1 << 3;
        QTest::newRow("fewer rows than the limit") << 100 << 0 << 7 << 7;
        QTest::newRow("0 keeps all") << 0 << 20 << 5 << 25;
    }
    void retentionKeepsNewest()
    {
        QFETCH(int, keep);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, remaining);
        for (int i = 0; i < before; ++i) db.insert("app", {}, LogLevel::info, QStringLiteral("alt %1").arg(i));
        // A keep of zero turns retention off, as the last row shows: 20 plus 5 rows all remain.
        SettingsController::instance().setLogRetentionCount(keep);
        qint64 last = 0;
        for (int i = 0; i < after; ++i) last = LogService::instance().info(QStringLiteral("neu %1").arg(i)).result();
        Inspect in(path);
        QCOMPARE(in.scalar("SELECT COUNT(*) FROM logs").toInt(), remaining);
        // Maximum id equal to the last insert and minimum equal to last minus remaining plus one
        // means the kept rows are exactly the newest, with no gaps.
        QCOMPARE(in.scalar("SELECT MAX(id) FROM logs").toLongLong(), last);
        QCOMPARE(in.scalar("SELECT MIN(id) FROM logs").toLongLong(), last - remaining + 1);
    }

    // Three kinds of unusable file: bytes that are not SQLite, a schema version above 1, and
    // version 1 with no logs table.
    void unusableFileMovedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage bytes") << "garbage";
        QTest::newRow("newer schema") << "newer";
        QTest::newRow("version without table") << "empty-v1";
    }
    void unusableFileMovedAside()
    {
        QFETCH(QString, kind);
        QVERIFY(db.close().result());
        QByteArray original;
        if (kind == "garbage") {
            // The garbage content is kept so the moved-aside file can be compared byte for byte
            // below.
            original = QByteArray("this is not a database at all\n").repeated(200);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(original);
        } else {
            QFile::remove(path);
            Inspect in(path);
            // Both non-garbage kinds also get an unrelated table, so the file is a real database,
            // just not a usable one.
            QVERIFY(in.exec(kind == "newer" ? "PRAGMA user_version = 2" : "PRAGMA user_version = 1"));
            if (kind == "newer") QVERIFY(in.exec("CREATE TABLE logs (x)"));
            QVERIFY(in.exec("CREATE TABLE other (y)"));
        }
        // initialize succeeds by moving the bad file aside and creating a new one at the same
        // path.
        QVERIFY(db.initialize(path).result());
        QVERIFY(write("frisch") > 0);

        // Exactly one backup is expected, named after the log file with a date and time stamp in
        // the form the pattern below spells out.
        const QStringList aside = QDir(dir->path()).entryList({"logs.db.*.bak"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(QRegularExpression("^logs\\.db\\.\\d{8}-\\d{6}\\.bak$").match(aside[0]).hasMatch(), qPrintable(aside[0]));
        if (!original.isEmpty()) {
            QFile f(dir->filePath(aside[0]));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), original);
        }
        Inspect in(path);
        // The new file carries the current schema version and only the row just written.
        QCOMPARE(in.scalar("PRAGMA user_version").toInt(), 1);
        QCOMPARE(in.scalar("SELECT message FROM logs").toString(), QStringLiteral("frisch"));
    }

    void unwritableFolderLeavesLogOff()
    {
        QVERIFY(db.close().result());
        // A plain file named file stands where the database's folder would have to be, so the
        // database cannot be created.
        QFile blocker(dir->filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!db.initialize(dir->filePath("file/logs.db")).result());
        // The failed initialize leaves logging off: writes are dropped and reads come back empty.
        QCOMPARE(write("nirgends"), -1);
        QVERIFY(db.queryByDate(today, {}, 0, {}).result().isEmpty());
        // Reopening the usual path leaves the singleton open for the tests that follow.
        QVERIFY(db.initialize(path).result());
    }

    // A writer process killed at arbitrary moments: the file must stay intact
    // and hold every row whose insert had returned its id.
    void killedWriterLosesNothingReported()
    {
        QVERIFY(db.close().result());
        const QString target = dir->filePath("killed.db");
        QList<qint64> reported;
        // The same file is used in all three rounds, each killing a new writer after at least 20,
        // 400 and 1500 reported ids; reported keeps growing, so rows from earlier rounds must also
        // survive later kills.
        for (int round : {20, 400, 1500}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QCoreApplication::applicationFilePath(), {"--log-writer", target});
            QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
            QByteArray out;
            QElapsedTimer timer;
            timer.start();
            // Reads until enough lines arrived or 60 seconds passed; a child that stopped running
            // fails at once with its error output.
            while (out.count('\n') < round && timer.elapsed() < 60000) {
                child.waitForReadyRead(1000);
                out += child.readAllStandardOutput();
                QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
            }
            child.kill();  // SIGKILL
            QVERIFY(child.waitForFinished(5000));
            // CrashExit confirms the child was killed and did not exit on its own error path.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            out += child.readAllStandardOutput();
            // Only complete lines are ids the child saw returned.
            const QList<QByteArray> lines = out.left(out.lastIndexOf('\n')).split('\n');
            QVERIFY(lines.size() >= round);
            for (const QByteArray& l : lines) reported << l.toLongLong();

            Inspect in(target);
            // The integrity check runs on the file exactly as the killed child left it, before any
            // check of individual ids.
            QCOMPARE(in.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            // A row committed just before the kill may be there unreported; every
            // reported one must be there.
            for (qint64 id : reported)
                if (in.scalar("SELECT COUNT(*) FROM logs WHERE id = ?", {id}).toInt() != 1)
                    QFAIL(qPrintable(QStringLiteral("row %1 lost").arg(id)));
        }
        // Reopens the usual file so the singleton is in the state the next test expects.
        QVERIFY(db.initialize(path).result());
    }
};

int main(int argc, char** argv)
{
    // The writer branch is taken before the test runner starts, so the child never runs any tests.
    if (argc >= 3 && qstrcmp(argv[1], "--log-writer") == 0) return runWriter(argc, argv);
    QCoreApplication app(argc, argv);
    LogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_logs.moc"
