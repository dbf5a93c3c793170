#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// The PC benchmark: six processor and memory workloads, a 1 MB disk round
// trip, and the score and grade from the total time.
namespace pc_benchmark {

using Result = QPair<QString, QString>;  // test name, result text ("123ms (...)")

// The six processor and memory tests, in display order. `cancelled` is
// checked between tests; a cancelled run returns what it has.
QList<Result> runCpuTests(const std::function<bool()>& cancelled = {});

// The disk test in `folder`: a new file is written, read back and removed
// (also when a step fails). "磁盘 IO" with "<ms>ms (1MB 读写)" or "测试失败: <reason>".
Result runDiskTest(const QString& folder);

// Leading whole number before "ms" of a result text, 0 when there is none.
long long leadingMilliseconds(const QString& resultText);
// round(5,000,000 / total ms), 0 when the total is 0.
int scoreFor(const QList<Result>& results);

struct Grade {
    QString label;
    int min;
    QString description;
};
const QList<Grade>& grades();
const Grade& gradeFor(int score);
// "15873 分 · S级 (顶级性能)"
QString scoreText(int score);

// Counting primes below 100,000 by trial division (9592); exposed for tests.
int countPrimesBelow(int limit);

}  // namespace pc_benchmark
