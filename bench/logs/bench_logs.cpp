// Activity-log timings on a day with 100 000 entries: the log page's first
// page (and its counts, a filtered and a searched page), plus the cost a
// write puts on the calling (UI) thread.
#include "service/LogDatabase.h"
#include "service/LogService.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
// Runs f the given number of times and returns the shortest wall time in milliseconds; the 1e300
// start is replaced by the first run.
template <typename F>
double bestOf(int runs, F f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The entry count comes from the first argument when given, otherwise 100 000.
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    LogDatabase& db = LogDatabase::instance();
    // initialize returns a future; result() waits for it, and a failed open ends with exit code 1.
    if (!db.initialize(dir.filePath("logs.db")).result()) return 1;
    LogService& log = LogService::instance();

    // Fill one day; time only what the caller's thread spends per write.
    const char* categories[] = {"app", "nav", "tool", "api"};
    QElapsedTimer fill;
    fill.start();
    double callerMax = 0, callerTotal = 0;
    QFuture<qint64> last;
    for (int i = 0; i < entries; ++i) {
        QElapsedTimer t;
        t.start();
        // Every tenth entry is an error, otherwise every seventh a warning, the rest info; for
        // example, i = 70 is an error and i = 14 a warning.
        const LogLevel level = i % 10 == 0 ? LogLevel::error : i % 7 == 0 ? LogLevel::warning : LogLevel::info;
        // Only the time insert takes to return on this thread is measured; last keeps the final
        // write's future.
        last = db.insert(QString::fromLatin1(categories[i % 4]),
                         QStringLiteral("{\"api_id\":\"weather\",\"url\":\"https://example.test/w\",\"n\":%1}").arg(i),
                         level, QStringLiteral("API请求: weather (%1ms)").arg(i % 500), {}, {});
        const double ms = t.nsecsElapsed() / 1e6;
        callerTotal += ms;
        callerMax = std::max(callerMax, ms);
    }
    // Waits for the last write before the fill time is read and the queries start.
    last.waitForFinished();
    const double fillMs = fill.elapsed();

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // This single run comes first, so it is the day's first query after the fill; the best of 5
    // that follows repeats the same query.
    const double coldFirst = bestOf(1, [&] { log.queryLogs(today).waitForFinished(); });
    const double firstPage = bestOf(5, [&] { log.queryLogs(today).waitForFinished(); });
    const double counts = bestOf(5, [&] { log.getLogCounts(today).waitForFinished(); });
    const double errors = bestOf(5, [&] { log.queryLogs(today, LogLevel::error).waitForFinished(); });
    const double search = bestOf(5, [&] { log.queryLogs(today, {}, 0, QStringLiteral("weather (42")).waitForFinished(); });
    const double deepPage = bestOf(5, [&] { log.queryLogs(today, {}, 5000).waitForFinished(); });
    // The rows count printed below comes from this page, or -1 when no result is held.
    const auto page = log.queryLogs(today).result();

    std::printf("entries in one day          : %d (filled in %.0f ms)\n", entries, fillMs);
    std::printf("write, caller thread        : mean %.4f ms, max %.3f ms\n", callerTotal / entries, callerMax);
    std::printf("first page (50 rows)        : %.2f ms first run, %.2f ms best of 5  [target < 100 ms] rows=%lld\n",
                coldFirst, firstPage, page ? static_cast<long long>(page->size()) : -1LL);
    std::printf("day counts                  : %.2f ms\n", counts);
    std::printf("first page, level = error   : %.2f ms\n", errors);
    std::printf("first page, search          : %.2f ms\n", search);
    std::printf("page at offset 5000         : %.2f ms\n", deepPage);
    // The database is closed and the close awaited before the process exits.
    db.close().waitForFinished();
    // The exit code depends only on the first run of the first page being under 100 ms.
    return coldFirst < 100 ? 0 : 1;
}
