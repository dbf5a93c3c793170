/*
 * Times a fixed set of CPU workloads and a 1MB disk round trip, then turns the timings into a
 * score and grade. Each Result pairs a name with text that starts with elapsed milliseconds.
 * scoreFor parses those numbers back out, sums them and divides a constant by the total. gradeFor
 * maps that score onto a table ordered best to worst.
 */
#include "logic/system/pc_benchmark.h"
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pc_benchmark {
namespace {

// Results go through volatile sinks so the optimiser cannot drop the work.
volatile double gDoubleSink = 0;
volatile std::uint64_t gIntSink = 0;

// Truncates to whole milliseconds: 1,999,999 ns gives 1.
long long msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1000000; }

QString ms(long long v) { return QString::number(v) + QStringLiteral("ms"); }

}  // namespace

int countPrimesBelow(int limit)
{
    int count = 0;
    // Uses trial division up to the square root; a limit of 10 counts 2, 3, 5 and 7 and returns 4.
    for (int n = 2; n < limit; ++n) {
        bool prime = true;
        for (int d = 2; d * d <= n; ++d) {
            if (n % d == 0) {
                prime = false;
                break;
            }
        }
        count += prime ? 1 : 0;
    }
    return count;
}

QList<Result> runCpuTests(const std::function<bool()>& cancelled)
{
    // cancelled is checked only between tests, so a running test always finishes. An empty
    // function never cancels.
    const auto stop = [&cancelled] { return cancelled && cancelled(); };
    QList<Result> out;
    QElapsedTimer t;

    t.start();
    const int primes = countPrimesBelow(100000);
    gIntSink = std::uint64_t(primes);
    out.append({QStringLiteral("CPU 素数计算"), ms(msSince(t)) + QStringLiteral(" (找到 %1 个素数)").arg(primes)});
    if (stop()) return out;

    t.start();
    double sum = 0;
    for (int i = 0; i < 1000000; ++i) sum += std::sin(double(i)) * std::cos(double(i));
    gDoubleSink = sum;
    out.append({QStringLiteral("CPU 浮点运算"), ms(msSince(t)) + QStringLiteral(" (100万次三角函数)")});
    if (stop()) return out;

    t.start();
    volatile double seed = 2.0;  // read through volatile so the loop is not folded away
    double a = seed;
    // Each step should give a back exactly, so drift measures the rounding that builds up over the
    // loop.
    for (int i = 0; i < 500000; ++i) a = std::sqrt(a) * std::sqrt(a);
    gDoubleSink = a;
    const double drift = std::fabs(a - 2.0);
    out.append({QStringLiteral("CPU 浮点精度"),
                ms(msSince(t)) + QStringLiteral(" (50万次开方平方, 漂移=%1)").arg(QString::number(drift, 'e', 3))});
    if (stop()) return out;

    t.start();
    std::uint64_t acc = 0x9E3779B97F4A7C15ULL;
    for (std::uint64_t i = 0; i < 2000000; ++i) {
        acc ^= (acc << 13) | i;
        acc ^= acc >> 7;
        acc = (acc + (i & 0xFF)) % 1000000007ULL;
    }
    gIntSink = acc;
    out.append({QStringLiteral("CPU 整数运算"), ms(msSince(t)) + QStringLiteral(" (200万次位运算+取模)")});
    if (stop()) return out;

    t.start();
    QString buffer;
    for (int k = 0; k < 100000; ++k) {
        buffer += QLatin1String("benchmark");
        buffer += QString::number(k);
    }
    int matches = 0;
    const QLatin1String bench("bench");
    // Samples every 100th position instead of searching the whole buffer.
    for (qsizetype i = 0; i < buffer.size() - 5; i += 100)
        if (QStringView(buffer).mid(i, 5) == bench) ++matches;
    gIntSink = std::uint64_t(matches);
    out.append({QStringLiteral("字符串处理"), ms(msSince(t)) + QStringLiteral(" (10万次拼接+搜索)")});
    if (stop()) return out;

    t.start();
    std::vector<std::int64_t> list(1000000, 0);
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = std::int64_t(2 * i + 1);
    std::int64_t total = 0;
    for (std::int64_t v : list) total += v;
    gIntSink = std::uint64_t(total);
    out.append({QStringLiteral("内存读写"), ms(msSince(t)) + QStringLiteral(" (100万次读写)")});
    return out;
}

Result runDiskTest(const QString& folder)
{
    const QString name = QStringLiteral("磁盘 IO");
    QByteArray data(1048576, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i) data[i] = char(i % 256);
    const QString path = QDir(folder).filePath(
        QStringLiteral("tovik_bench_%1.tmp").arg(QDateTime::currentMSecsSinceEpoch()));
    QFile file(path);
    QElapsedTimer t;
    // Timing starts before the open, so creating and deleting the file count along with the write
    // and read.
    t.start();
    // New only: never overwrite (or follow a link planted at) an existing name.
    if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return {name, QStringLiteral("测试失败: ") + file.errorString()};
    QString failure;
    if (file.write(data) != data.size() || !file.flush()) {
        failure = file.errorString();
    } else {
        file.seek(0);
        // A mismatch leaves no error string, so a fixed message stands in for it.
        if (file.readAll() != data) failure = file.errorString().isEmpty() ? QStringLiteral("读回的数据不一致") : file.errorString();
    }
    file.close();
    const bool removed = QFile::remove(path);
    // A failed delete fails the test only when nothing failed earlier.
    if (failure.isEmpty() && !removed) failure = QStringLiteral("无法删除临时文件");
    if (!failure.isEmpty()) return {name, QStringLiteral("测试失败: ") + failure};
    return {name, ms(msSince(t)) + QStringLiteral(" (1MB 读写)")};
}

long long leadingMilliseconds(const QString& resultText)
{
    // Takes the number before the first ms, so 120ms (1MB 读写) gives 120. Text without ms or
    // without a leading number gives 0.
    const qsizetype at = resultText.indexOf(QLatin1String("ms"));
    if (at < 0) return 0;
    bool ok = false;
    const long long v = resultText.left(at).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

int scoreFor(const QList<Result>& results)
{
    long long total = 0;
    for (const Result& r : results) total += leadingMilliseconds(r.second);
    // Example: timings summing to 2500 ms give 5000000/2500 = 2000, which is grade S. A total of 0
    // gives score 0 instead of dividing by zero.
    return total >= 1 ? int(std::llround(5000000.0 / double(total))) : 0;
}

const QList<Grade>& grades()
{
    static const QList<Grade> table{{QStringLiteral("S"), 1500, QStringLiteral("顶级性能")},
                                    {QStringLiteral("A"), 1000, QStringLiteral("优秀")},
                                    {QStringLiteral("B"), 600, QStringLiteral("良好")},
                                    {QStringLiteral("C"), 300, QStringLiteral("一般")},
                                    {QStringLiteral("D"), 0, QStringLiteral("较弱")}};
    return table;
}

const Grade& gradeFor(int score)
{
    // The first min reached wins, so 700 gives B. The last min is 0, so only a negative score
    // reaches the final return, which also gives D.
    for (const Grade& g : grades())
        if (score >= g.min) return g;
    return grades().last();
}

QString scoreText(int score)
{
    const Grade& g = gradeFor(score);
    return QStringLiteral("%1 分 · %2级 (%3)").arg(score).arg(g.label, g.description);
}

}  // namespace pc_benchmark
