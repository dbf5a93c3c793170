// Throughput of format, compress and validate over documents of different
// shapes, in memory: where the kernel spends its time without any I/O.
#include "logic/dev/json_formatter.h"
#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

// Records with short keys, numbers, ASCII and CJK strings, escapes and nesting.
std::string records(std::size_t bytes, bool pretty)
{
    // The fixed seed makes every run build the same document, so timings compare from run to run.
    std::mt19937 rng(7);
    const char* words[] = {"alpha", "beta", "数据", "格式化", "résumé", "tab\\tsep", "quote\\\"d", "\\u4e2d\\u6587"};
    std::string s = "[";
    const char* sep = pretty ? ",\n    " : ",";
    // Growth stops once the target is reached, so the document overshoots by up to one record plus
    // the closing bracket.
    for (int i = 0; s.size() < bytes; ++i) {
        if (i) s += pretty ? ",\n  " : ",";
        // The score is written as a number with a fraction and an exponent, and big is a 30-digit
        // integer beyond 64-bit range.
        s += "{\"id\":" + std::to_string(i) + sep + "\"name\":\"" + words[rng() % 8] + ' ' + words[rng() % 8] + "\"" + sep +
             "\"score\":" + std::to_string(rng() % 100000) + "." + std::to_string(rng() % 1000) + "e-3" + sep +
             "\"big\":123456789012345678901234567890" + sep + "\"ok\":" + (rng() % 2 ? "true" : "false") + sep +
             "\"tags\":[\"a\",\"b\",null,[1,2,3]]" + sep + "\"text\":\"Lorem ipsum dolor sit amet, consectetur adipiscing elit\"}";
    }
    return s + "]";
}
// One long string of CJK text.
std::string cjk(std::size_t bytes)
{
    // The opening and closing quotes make the whole document a single JSON string value.
    std::string s = "\"";
    while (s.size() < bytes) s += "中文文本的格式化与校验，";
    return s + "\"";
}

void run(benchmark::State& state, json_formatter::Mode mode, const std::string& doc)
{
    std::string out;
    for (auto _ : state) {
        // The same out buffer is passed on every iteration, and each result is checked so a
        // failing document is reported rather than timed.
        const json_formatter::Result r = json_formatter::run(mode, doc, out);
        if (!r) state.SkipWithError(r.error.describe().c_str());
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput is counted in input bytes: iterations times the document size.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(doc.size()));
}

const std::string& compact()
{
    // Function-local static: the 8 MiB document (8 << 20 bytes) is built on first call and reused,
    // outside the timed loop.
    static const std::string d = records(8 << 20, false);
    return d;
}
const std::string& pretty()
{
    static const std::string d = records(8 << 20, true);
    return d;
}
const std::string& text()
{
    static const std::string d = cjk(8 << 20);
    return d;
}

}  // namespace

// Compact records run under all three modes, pretty records under format and compress, and the CJK
// string under format only.
BENCHMARK_CAPTURE(run, FormatCompact, json_formatter::Mode::Format, compact())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, CompressCompact, json_formatter::Mode::Compress, compact())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, ValidateCompact, json_formatter::Mode::Validate, compact())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, FormatPretty, json_formatter::Mode::Format, pretty())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, CompressPretty, json_formatter::Mode::Compress, pretty())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, FormatCjkString, json_formatter::Mode::Format, text())->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
