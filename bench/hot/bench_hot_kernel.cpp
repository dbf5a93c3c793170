// The list parsers in memory, for bench/hot_parsers:
//   bench_hot_kernel SOURCE FILE RUNS ORIGIN
// Reads FILE as the source's fetched data (every host at ORIGIN), parses it
// RUNS times and prints the items as JSON lines (as `tovik hot` does) on
// stdout and the best wall and CPU time of one parse in milliseconds on stderr.
#include "logic/data/hot_sources.h"
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_hot_kernel SOURCE FILE RUNS ORIGIN\n");
        return 2;
    }
    const hot_sources::Source* source = hot_sources::findSource(QString::fromLocal8Bit(argv[1]));
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!source || !file.open(QIODevice::ReadOnly)) return 2;
    const hot_sources::Data data = hot_sources::Data::fromBody(file.readAll());
    hot_sources::Origins origins;
    for (const QString& name : hot_sources::hostNames()) origins.insert(name, QString::fromLocal8Bit(argv[4]));
    const int runs = std::max(1, std::atoi(argv[3]));
    auto cpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    double bestWall = 1e18, bestCpu = 1e18;
    std::optional<hot_sources::Items> items;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const double c = cpuMs();
        items = hot_sources::parse(*source, data, origins);
        bestCpu = std::min(bestCpu, cpuMs() - c);
        bestWall = std::min(bestWall, t.nsecsElapsed() / 1e6);
    }
    int rank = 0;
    for (const hot_sources::Item& item : items.value_or(hot_sources::Items{})) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["rank"] = ++rank;
        line["title"] = item.title.toStdString();
        line["url"] = item.url.toStdString();
        line["hot"] = item.hot.toStdString();
        line["desc"] = item.desc.toStdString();
        std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    }
    std::fprintf(stderr, "%.3f %.3f\n", bestWall, bestCpu);
    return 0;
}
