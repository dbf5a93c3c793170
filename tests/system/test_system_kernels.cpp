// Kernels of the system tools (metrics parsers and arithmetic, the Linux
// probes on fake /proc and /sys trees, the metrics service, hardware sections,
// benchmark scoring, toolbox plans) and their command-line subcommands.
#include "CliRunner.h"
#include "logic/system/system_info.h"
#include "logic/system/pc_benchmark.h"
#include "logic/system/system_metrics.h"
#include "logic/system/system_tool.h"
#include "logic/system/windows_facts.h"
#include "FakeProcessRunner.h"
#include "platform/system/HardwareSource.h"
#include "platform/system/MetricsProbe.h"
#include "service/WindowsSystemMetricsService.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// A small tree of files under a temporary folder standing in for "/".
struct FakeRoot {
    // The folder is removed with its contents when the FakeRoot is destroyed, so each test gets a
    // fresh tree.
    QTemporaryDir dir;
    // Writes text at a path relative to the root, creating parent folders first. Truncate makes a
    // rewrite replace the old content, which the tests use to change counters between reads.
    void write(const QString& relative, const QByteArray& text)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failed open is recorded as a test failure but only returns from write; the calling
        // test carries on.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Passed to probes and to the command line as their root folder, under which proc/ and sys/
    // are read.
    QString root() const { return dir.path(); }
};

// These are the two heading lines of /proc/net/dev. Tests pass only interface lines to netDev,
// which puts these in front.
const QByteArray kNetDevHeader = "Inter-|   Receive                                                |  Transmit\n"
                                 " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n";

QByteArray netDev(const QByteArray& lines) { return kNetDevHeader + lines; }

// A probe whose answers the test hands out by hand, to see busy flags and late answers.
class ManualProbe : public MetricsProbe {
public:
    // Each read stores its callback instead of answering. The test then chooses when, and with
    // what, every pending read completes, and the list sizes show how many reads the service has
    // issued.
    QList<std::function<void(std::optional<system_metrics::NetCounters>)>> network;
    QList<std::function<void(std::optional<double>)>> cpu;
    QList<std::function<void(std::optional<system_metrics::Thermal>)>> thermal;
    void readNetwork(std::function<void(std::optional<system_metrics::NetCounters>)> done) override { network.append(done); }
    void readCpu(std::function<void(std::optional<double>)> done) override { cpu.append(done); }
    void readThermal(std::function<void(std::optional<system_metrics::Thermal>)> done) override { thermal.append(done); }
};

using Files = QList<QPair<QString, QByteArray>>;

}  // namespace

// QtTest runs each private slot as a test; a slot ending in _data fills the rows for the slot of
// the same name, which reads them with QFETCH or QTEST.
class SystemKernelsTest : public QObject {
    Q_OBJECT
private slots:
    void pollIntervals_data();
    void pollIntervals();
    void netDevParsing_data();
    void netDevParsing();
    void counterPairParsing_data();
    void counterPairParsing();
    void rates();
    void cpuUsage();
    void thermalJson_data();
    void thermalJson();
    void linuxProbeNetworkAndCpu();
    void linuxProbeThermal_data();
    void linuxProbeThermal();
    void serviceRatesWithInjectedClock();
    void serviceBusyFlagsAndKeptValues();
    void windowsProbeFailures();

    void sectionBuilders();
    void environmentSection();
    void copyTextOrder();
    void linuxHardwareSourceOnFakeTree();
    void powerShellHardwareQueries();
    void runAndWaitOnAWorkerThread();
    void pciNames();

    void scoresAndGrades_data();
    void scoresAndGrades();
    void cpuTestsAndDisk();
    void diskTestUnwritableFolder();

    void toolboxWindowsPlans();
    void toolboxLinuxPlans();

    void cliMetricsOnFakeTree();
    void cliMetricsRejectsShortInterval();
    void cliSysinfoAndBench();
};

void SystemKernelsTest::pollIntervals_data()
{
    QTest::addColumn<int>("periodMs");
    QTest::addColumn<int>("network");
    QTest::addColumn<int>("cpu");
    QTest::addColumn<int>("thermal");
    // Periods under a second are treated as one second. The rows fit three rules: the network
    // interval equals the period; the CPU interval is twice the period, capped at 5 s; the thermal
    // interval is four times the period, kept between 8 s and 15 s. So 3 s gives 3, 5 (not 6) and
    // 12.
    QTest::newRow("500 ms counts as 1 s") << 500 << 1 << 2 << 8;
    QTest::newRow("1 s") << 1000 << 1 << 2 << 8;
    QTest::newRow("2 s") << 2000 << 2 << 4 << 8;
    QTest::newRow("3 s") << 3000 << 3 << 5 << 12;
    QTest::newRow("4 s") << 4000 << 4 << 5 << 15;
    QTest::newRow("10 s") << 10000 << 10 << 5 << 15;
}

void SystemKernelsTest::pollIntervals()
{
    QFETCH(int, periodMs);
    // The table gives each interval in seconds; i holds them as milliseconds.
    const auto i = system_metrics::pollIntervals(std::chrono::milliseconds(periodMs));
    QFETCH(int, network);
    QCOMPARE(i.network, std::chrono::milliseconds(network * 1000));
    QFETCH(int, cpu);
    QFETCH(int, thermal);
    QCOMPARE(i.cpu, std::chrono::milliseconds(cpu * 1000));
    QCOMPARE(i.thermal, std::chrono::milliseconds(thermal * 1000));
}

void SystemKernelsTest::netDevParsing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("only");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("rx");
    QTest::addColumn<qint64>("tx");
    // Each line is the interface name, a colon, then eight receive and eight transmit counters.
    // The first receive field is bytes received and the ninth field is bytes sent.
    const QByteArray lo = "    lo: 5000 10 0 0 0 0 0 0 5000 10 0 0 0 0 0 0\n";
    const QByteArray eth = "  eth0: 1000 7 0 0 0 0 0 0 300 4 0 0 0 0 0 0\n";
    // There is no space after the colon, so the name must be split at the colon rather than at
    // whitespace.
    const QByteArray wlan = "wlan0:2000 7 0 0 0 0 0 0 700 4 0 0 0 0 0 0\n";
    const QByteArray idle = "docker0: 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    // lo is left out by default: received is 1000 + 2000 + 0 = 3000 and sent is 300 + 700 + 0 =
    // 1000.
    QTest::newRow("sums all but lo") << netDev(lo + eth + wlan + idle) << QStringList{} << true << qint64(3000) << qint64(1000);
    // A table with only the loopback still parses, to zero totals rather than a failure.
    QTest::newRow("only lo") << netDev(lo) << QStringList{} << true << qint64(0) << qint64(0);
    // With a list given, only the listed interfaces count, lo included: 5000 + 1000 = 6000
    // received and 5000 + 300 = 5300 sent.
    QTest::newRow("chosen interfaces, loopback allowed")
        << netDev(lo + eth + wlan) << QStringList{"lo", "eth0"} << true << qint64(6000) << qint64(5300);
    // A short line for a counted interface makes the whole table invalid. The row after next shows
    // that the same line is ignored when its interface is not asked for.
    QTest::newRow("truncated counted line") << netDev(eth + "wlan0: 2000 7 0\n") << QStringList{} << false << qint64(0) << qint64(0);
    QTest::newRow("letters in a counter") << netDev("eth0: 1x0 7 0 0 0 0 0 0 300 4 0 0 0 0 0 0\n") << QStringList{} << false
                                          << qint64(0) << qint64(0);
    QTest::newRow("truncated line of an interface not asked for")
        << netDev(eth + "wlan0: 2000 7\n") << QStringList{"eth0"} << true << qint64(1000) << qint64(300);
    QTest::newRow("no table") << QByteArray("garbage\n") << QStringList{} << false << qint64(0) << qint64(0);
    // The kernel's counters are unsigned 64-bit: one past qint64 and a sum past
    // it are held at the largest value, never wrapped to a negative.
    const qint64 max = std::numeric_limits<qint64>::max();
    // 2^64 − 1 is held at the qint64 maximum.
    QTest::newRow("counter past qint64")
        << netDev("eth0: 18446744073709551615 7 0 0 0 0 0 0 300 4 0 0 0 0 0 0\n") << QStringList{} << true << max << qint64(300);
    // Received is 9223372036854775000 plus 2000, and sent is the maximum plus 700; both sums stop
    // at the maximum.
    QTest::newRow("sum past qint64")
        << netDev("eth0: 9223372036854775000 7 0 0 0 0 0 0 9223372036854775807 4 0 0 0 0 0 0\n" + wlan) << QStringList{}
        << true << max << max;
    QTest::newRow("negative counter") << netDev("eth0: -5 7 0 0 0 0 0 0 300 4 0 0 0 0 0 0\n") << QStringList{} << false
                                      << qint64(0) << qint64(0);
    // An empty text has no heading, just like the garbage row.
    QTest::newRow("empty") << QByteArray() << QStringList{} << false << qint64(0) << qint64(0);
}

void SystemKernelsTest::netDevParsing()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, only);
    QFETCH(bool, valid);
    // only lists the interfaces to count; an empty list means every interface but lo.
    const auto c = system_metrics::parseProcNetDev(QString::fromUtf8(text), only);
    QCOMPARE(c.has_value(), valid);
    if (!valid) return;
    // QTEST compares against the column of that name in the current row.
    QTEST(qint64(c->received), "rx");
    QTEST(qint64(c->sent), "tx");
}

void SystemKernelsTest::counterPairParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // A trailing CR LF is tolerated. The text must be exactly two comma-separated whole numbers,
    // received then sent.
    QTest::newRow("pair") << "123,456\r\n" << true;
    QTest::newRow("three parts") << "1,2,3" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not a number") << "12a,4" << false;
    QTest::newRow("one part") << "123" << false;
}

void SystemKernelsTest::counterPairParsing()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto c = system_metrics::parseCounterPair(text);
    QCOMPARE(c.has_value(), valid);
    // Every valid row in the table is 123,456, so one expected value serves them all.
    if (valid) QCOMPARE(*c, (system_metrics::NetCounters{123, 456}));
}

void SystemKernelsTest::rates()
{
    // Rates are byte differences scaled to one second: (3000 − 1000) × 1000 / 2000 ms = 1000 down,
    // and (1500 − 500) × 1000 / 2000 = 500 up.
    const system_metrics::Rates r = system_metrics::ratesBetween({1000, 500}, {3000, 1500}, 2000);
    QCOMPARE(r.download, 1000.0);
    QCOMPARE(r.upload, 500.0);
    // Counters going back (an interface reset) give 0, never a negative rate.
    const system_metrics::Rates back = system_metrics::ratesBetween({5000, 5000}, {100, 6000}, 1000);
    QCOMPARE(back.download, 0.0);
    QCOMPARE(back.upload, 1000.0);
    // 0 ms counts as 1 ms.
    QCOMPARE(system_metrics::ratesBetween({0, 0}, {10, 0}, 0).download, 10000.0);
    // A long gap: the real elapsed time, not one clamped to a minute.
    QCOMPARE(system_metrics::ratesBetween({0, 0}, {120000, 0}, 120000).download, 1000.0);
}

void SystemKernelsTest::cpuUsage()
{
    // Only the aggregate "cpu" line is read; the cpu0 line after it is ignored.
    const auto a = system_metrics::parseProcStat(QStringLiteral("cpu  100 0 100 700 100 0 0 0 0 0\ncpu0 1 2 3 4\n"));
    const auto b = system_metrics::parseProcStat(QStringLiteral("cpu  250 0 150 1000 100 0 0 0 0 0\n"));
    QVERIFY(a && b);
    // busy 200 of 500 ticks.
    QCOMPARE(system_metrics::cpuUsageBetween(*a, *b), std::optional<double>(40.0));
    // The same sample twice has no elapsed ticks, so it gives no value instead of dividing by
    // zero.
    QCOMPARE(system_metrics::cpuUsageBetween(*a, *a), std::nullopt);
    // One decimal: 1 busy tick of 3.
    const auto c = system_metrics::parseProcStat(QStringLiteral("cpu 1 0 0 2\n"));
    // A braced {0, 0} sample has no ticks; 1 busy tick of 3 is 33.33…, rounded to 33.3. A line
    // with four values is enough, while the three-value line below is rejected.
    QCOMPARE(system_metrics::cpuUsageBetween({0, 0}, *c), std::optional<double>(33.3));
    QVERIFY(!system_metrics::parseProcStat(QStringLiteral("cpu  100 0 100\n")));
    QVERIFY(!system_metrics::parseProcStat(QStringLiteral("intr 1 2 3\n")));
    // parseCpuOutput reads one number from command output and trims the line end; blank text gives
    // none.
    QCOMPARE(system_metrics::parseCpuOutput(QStringLiteral("12.5\r\n")), std::optional<double>(12.5));
    QCOMPARE(system_metrics::parseCpuOutput(QStringLiteral("  ")), std::nullopt);
}

void SystemKernelsTest::thermalJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("temperature");  // -1: none
    QTest::addColumn<double>("fan");
    // Fields may be numbers or numeric text; null gives no value.
    QTest::newRow("numbers") << R"({"cpuTemperatureCelsius":55.4,"fanSpeedRpm":1200})" << true << 55.4 << 1200.0;
    QTest::newRow("numbers as text") << R"({"cpuTemperatureCelsius":"61.0","fanSpeedRpm":null})" << true << 61.0 << -1.0;
    QTest::newRow("nulls") << R"({"cpuTemperatureCelsius":null,"fanSpeedRpm":null})" << true << -1.0 << -1.0;
    // acpiTenthsKelvin is in tenths of a kelvin: 3026.5 / 10 − 273.15 = 29.5 °C. It is used only
    // when cpuTemperatureCelsius is null, and only within 1–130 °C: 2732 gives 0.05 °C and 4100
    // gives 136.85 °C, so both are dropped.
    QTest::newRow("ACPI 3026.5 = 29.5 C") << R"({"cpuTemperatureCelsius":null,"acpiTenthsKelvin":3026.5})" << true << 29.5 << -1.0;
    QTest::newRow("ACPI 2732 below 1 C") << R"({"cpuTemperatureCelsius":null,"acpiTenthsKelvin":2732})" << true << -1.0 << -1.0;
    QTest::newRow("ACPI above 130 C") << R"({"cpuTemperatureCelsius":null,"acpiTenthsKelvin":4100})" << true << -1.0 << -1.0;
    QTest::newRow("sensor wins over ACPI") << R"({"cpuTemperatureCelsius":70,"acpiTenthsKelvin":3032})" << true << 70.0 << -1.0;
    // Valid JSON that is not an object gives no result.
    QTest::newRow("array") << "[1,2]" << false << -1.0 << -1.0;
    QTest::newRow("empty") << "" << false << -1.0 << -1.0;
}

void SystemKernelsTest::thermalJson()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, temperature);
    QFETCH(double, fan);
    const auto t = system_metrics::parseThermalJson(text);
    QCOMPARE(t.has_value(), valid);
    if (!valid) return;
    // The -1 sentinel in the table becomes an empty optional.
    QCOMPARE(t->temperature, temperature < 0 ? std::nullopt : std::optional<double>(temperature));
    QCOMPARE(t->fanRpm, fan < 0 ? std::nullopt : std::optional<double>(fan));
}

void SystemKernelsTest::linuxProbeNetworkAndCpu()
{
    FakeRoot fake;
    // eth0 has received 1000 bytes and sent 300; no lo line is needed.
    fake.write("proc/net/dev", netDev("  eth0: 1000 7 0 0 0 0 0 0 300 4 0 0 0 0 0 0\n"));
    fake.write("proc/stat", "cpu  100 0 100 700 100 0 0 0 0 0\n");
    // The probe keeps the previous /proc/stat sample between calls, so CPU usage needs two reads.
    LinuxMetricsProbe probe(fake.root());
    QCOMPARE(probe.network(), std::optional<system_metrics::NetCounters>({1000, 300}));
    QCOMPARE(probe.cpuUsage(), std::nullopt);  // the first read is the baseline
    fake.write("proc/stat", "cpu  250 0 150 1000 100 0 0 0 0 0\n");
    // Against the baseline, busy is 200 of 500 ticks, which is 40%.
    QCOMPARE(probe.cpuUsage(), std::optional<double>(40.0));
    fake.write("proc/stat", "cpu  250\n");  // short line
    QCOMPARE(probe.cpuUsage(), std::nullopt);
    // Removing the file makes the network read fail rather than report zeros.
    QFile::remove(fake.dir.filePath("proc/net/dev"));
    QCOMPARE(probe.network(), std::nullopt);
}

void SystemKernelsTest::linuxProbeThermal_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<double>("temperature");  // -1: none
    QTest::addColumn<double>("fan");
    QTest::newRow("nothing at all") << Files{} << -1.0 << -1.0;
    // Values are in millidegrees. acpitz is not a CPU chip, so its 90 °C is ignored. The CPU
    // sensors, found by label or chip name, read 48, 52.5 and 51, and the hottest, 52.5, wins. The
    // faster fan, 1450 of 800 and 1450 rpm, is reported.
    QTest::newRow("hottest CPU sensor by label, chip sensors by name")
        << Files{{"sys/class/hwmon/hwmon0/name", "acpitz\n"},
                 {"sys/class/hwmon/hwmon0/temp1_input", "90000\n"},  // not the CPU
                 {"sys/class/hwmon/hwmon1/name", "nct6775\n"},
                 {"sys/class/hwmon/hwmon1/temp1_label", "Package id 0\n"},
                 {"sys/class/hwmon/hwmon1/temp1_input", "48000\n"},
                 {"sys/class/hwmon/hwmon1/temp2_label", "Core 1\n"},
                 {"sys/class/hwmon/hwmon1/temp2_input", "52500\n"},
                 {"sys/class/hwmon/hwmon2/name", "k10temp\n"},
                 {"sys/class/hwmon/hwmon2/temp1_label", "Tctl\n"},
                 {"sys/class/hwmon/hwmon2/temp1_input", "51000\n"},
                 {"sys/class/hwmon/hwmon1/fan1_input", "800\n"},
                 {"sys/class/hwmon/hwmon1/fan2_input", "1450\n"}}
        << 52.5 << 1450.0;
    // "-", "abc" and 200000 (200 °C) are skipped, which leaves 41000, or 41 °C. A fan that does
    // not read as a number gives no fan speed.
    QTest::newRow("bad values skipped: -, abc, 200000")
        << Files{{"sys/class/hwmon/hwmon0/name", "coretemp\n"},
                 {"sys/class/hwmon/hwmon0/temp1_input", "-\n"},
                 {"sys/class/hwmon/hwmon0/temp2_input", "abc\n"},
                 {"sys/class/hwmon/hwmon0/temp3_input", "200000\n"},
                 {"sys/class/hwmon/hwmon0/temp4_input", "41000\n"},
                 {"sys/class/hwmon/hwmon0/fan1_input", "abc\n"}}
        << 41.0 << -1.0;
    // The only hwmon reading is 200 °C and is dropped, so the thermal zones are tried. The acpitz
    // zone at 99 °C is passed over for the x86_pkg_temp zone at 45 °C.
    QTest::newRow("CPU thermal zone when no sensor answers")
        << Files{{"sys/class/hwmon/hwmon0/name", "coretemp\n"},
                 {"sys/class/hwmon/hwmon0/temp1_input", "200000\n"},
                 {"sys/class/thermal/thermal_zone0/type", "acpitz\n"},
                 {"sys/class/thermal/thermal_zone0/temp", "99000\n"},
                 {"sys/class/thermal/thermal_zone1/type", "x86_pkg_temp\n"},
                 {"sys/class/thermal/thermal_zone1/temp", "45000\n"}}
        << 45.0 << -1.0;
    // 500 millidegrees is 0.5 °C, under the 1 °C floor, so nothing is reported.
    QTest::newRow("zone outside 1-130 C")
        << Files{{"sys/class/thermal/thermal_zone0/type", "cpu-thermal\n"},
                 {"sys/class/thermal/thermal_zone0/temp", "500\n"}}
        << -1.0 << -1.0;
}

void SystemKernelsTest::linuxProbeThermal()
{
    QFETCH(Files, files);
    QFETCH(double, temperature);
    QFETCH(double, fan);
    FakeRoot fake;
    for (const auto& f : files) fake.write(f.first, f.second);
    // A new probe is built for each row and read once; thermal() answers directly with a Thermal.
    const system_metrics::Thermal t = LinuxMetricsProbe(fake.root()).thermal();
    QCOMPARE(t.temperature, temperature < 0 ? std::nullopt : std::optional<double>(temperature));
    QCOMPARE(t.fanRpm, fan < 0 ? std::nullopt : std::optional<double>(fan));
}

void SystemKernelsTest::serviceRatesWithInjectedClock()
{
    FakeRoot fake;
    // eth0 with 1000 bytes received and 500 sent.
    fake.write("proc/net/dev", netDev("eth0: 1000 0 0 0 0 0 0 0 500 0 0 0 0 0 0 0\n"));
    std::int64_t now = 10000;
    // The clock lambda returns now in milliseconds, so the test sets the elapsed time exactly. The
    // service owns the probe, and LinuxMetricsProbe answers within pollNetwork, so the snapshot
    // can be checked straight away.
    WindowsSystemMetricsService service(std::make_unique<LinuxMetricsProbe>(fake.root()), [&now] { return now; });
    service.pollNetwork();
    QCOMPARE(service.snapshot().downloadBytesPerSecond, 0.0);  // first sample: no rate yet
    fake.write("proc/net/dev", netDev("eth0: 3000 0 0 0 0 0 0 0 1500 0 0 0 0 0 0 0\n"));
    now += 500;
    service.pollNetwork();
    // 2000 bytes in 500 ms is 4000 B/s; 1000 bytes sent in the same time is 2000 B/s.
    QCOMPARE(service.snapshot().downloadBytesPerSecond, 4000.0);
    QCOMPARE(service.snapshot().uploadBytesPerSecond, 2000.0);
    // An unreadable total gives no sample: the rates stay and the next good
    // sample is measured against the last good one.
    fake.write("proc/net/dev", netDev("eth0: 9x 0 0\n"));
    now += 500;
    service.pollNetwork();
    QCOMPARE(service.snapshot().downloadBytesPerSecond, 4000.0);
    fake.write("proc/net/dev", netDev("eth0: 6000 0 0 0 0 0 0 0 1500 0 0 0 0 0 0 0\n"));
    now += 1000;
    service.pollNetwork();
    // The rate is measured from the last good sample at 10500 to 12000: 3000 bytes in 1500 ms is
    // 2000 B/s. Sent bytes did not change, so upload is 0.
    QCOMPARE(service.snapshot().downloadBytesPerSecond, 2000.0);
    QCOMPARE(service.snapshot().uploadBytesPerSecond, 0.0);
}

void SystemKernelsTest::serviceBusyFlagsAndKeptValues()
{
    // The service takes ownership; the raw pointer stays valid while service lives and is used to
    // answer the reads it issues.
    auto owned = std::make_unique<ManualProbe>();
    ManualProbe* probe = owned.get();
    // The clock always reads 0, and no network read is answered here.
    WindowsSystemMetricsService service(std::move(owned), [] { return std::int64_t(0); });
    // Counts the snapshotChanged signals sent from here on.
    QSignalSpy published(&service, &WindowsSystemMetricsService::snapshotChanged);
    // 500 ms is below one second, so the intervals are those for 1 s.
    service.start(500ms);
    QVERIFY(service.isRunning());
    QCOMPARE(service.intervals().network, 1000ms);
    QCOMPARE(service.intervals().cpu, 2000ms);
    QCOMPARE(service.intervals().thermal, 8000ms);
    // Starting issues a CPU read straight away.
    QCOMPARE(probe->cpu.size(), 1);
    service.pollCpu();  // the first read has not answered: skipped
    service.pollThermal();
    QCOMPARE(probe->cpu.size(), 1);
    QCOMPARE(probe->thermal.size(), 1);
    // Answering the pending callbacks is what updates the snapshot.
    probe->cpu.takeFirst()(12.5);
    probe->thermal.takeFirst()(system_metrics::Thermal{55.0, 900.0});
    QCOMPARE(service.snapshot().cpuUsagePercent, std::optional<double>(12.5));
    // The earlier read has answered, so this poll issues a new one.
    service.pollCpu();
    QCOMPARE(probe->cpu.size(), 1);
    probe->cpu.takeFirst()(std::nullopt);  // failed read: the value stays
    service.pollThermal();
    probe->thermal.takeFirst()(system_metrics::Thermal{std::nullopt, 1000.0});  // null temperature keeps the earlier one
    QCOMPARE(service.snapshot().cpuUsagePercent, std::optional<double>(12.5));
    QCOMPARE(service.snapshot().cpuTemperatureCelsius, std::optional<double>(55.0));
    QCOMPARE(service.snapshot().fanSpeedRpm, std::optional<double>(1000.0));
    // Three signals were sent across the four answers handed out.
    QCOMPARE(published.size(), 3);
    service.stop();
    QVERIFY(!service.isRunning());
    // Stopping keeps the last values in the snapshot.
    QCOMPARE(service.snapshot().cpuUsagePercent, std::optional<double>(12.5));
}

void SystemKernelsTest::windowsProbeFailures()
{
    // FakeProcessRunner records each call and returns whatever answer gives for it.
    FakeProcessRunner runner;
    WindowsMetricsProbe probe(runner);
    QList<std::optional<system_metrics::NetCounters>> network;
    QList<std::optional<double>> cpu;
    // PowerShell absent, exit 1, killed at the time limit, then good answers.
    QList<ProcessResult> answers{ProcessResult{}, FakeProcessRunner::output("5,6", 1),
                                 [] { ProcessResult r = FakeProcessRunner::output("7,8"); r.timedOut = true; return r; }(),
                                 FakeProcessRunner::output("5,6\r\n"), FakeProcessRunner::output("33.3\r\n")};
    // Answers are handed out in call order: the four network reads take the first four, and the
    // CPU read takes the fifth. A default ProcessResult is a run that never started. That case,
    // exit code 1 and a timeout each give no counters, even when there is output such as "5,6" or
    // "7,8".
    runner.answer = [&answers](const QString&, const QStringList&) { return answers.takeFirst(); };
    for (int i = 0; i < 4; ++i) probe.readNetwork([&network](auto c) { network.append(c); });
    probe.readCpu([&cpu](auto c) { cpu.append(c); });
    // Results arrive through the event loop, so QTRY_COMPARE spins it until the CPU answer is in;
    // the network list is checked after that.
    QTRY_COMPARE(cpu.size(), 1);
    QCOMPARE(network, (QList<std::optional<system_metrics::NetCounters>>{std::nullopt, std::nullopt, std::nullopt,
                                                                  system_metrics::NetCounters{5, 6}}));
    QCOMPARE(cpu.first(), std::optional<double>(33.3));
    // The program is powershell, and the last argument sets UTF-8 output before the script.
    QCOMPARE(runner.calls.first().program, QStringLiteral("powershell"));
    QVERIFY(runner.calls.first().arguments.last().startsWith("[Console]::OutputEncoding=[Text.Encoding]::UTF8"));
}

void SystemKernelsTest::sectionBuilders()
{
    using system_info::Record;
    using system_info::Row;
    // Records are blocks of "Name : value" lines with CR LF line ends, separated by blank lines.
    const QString gpus = "Name          : GPU One\r\nAdapterRAM    : 4294967296\r\nDriverVersion : 31.0\r\n\r\n"
                         "Name          : GPU Two\r\nAdapterRAM    : n/a\r\nDriverVersion : 2.1\r\n";
    const system_info::Section video = system_info::videoSection(system_info::parseRecords(gpus));
    // AdapterRAM is in bytes: 4294967296 / 1024³ = 4.00 GB. "n/a" is not a number and is shown as
    // it stands. Adapters are numbered and their details indented.
    QCOMPARE(video.rows, (QList<Row>{{"显卡 1", "GPU One"}, {"  显存", "4.00 GB"}, {"  驱动版本", "31.0"},
                                     {"显卡 2", "GPU Two"}, {"  显存", "n/a"}, {"  驱动版本", "2.1"}}));
    // Rows come out in a fixed order, not the record's: cores come before clock speeds.
    // MaxClockSpeed is in MHz, so 3600 becomes 3.60 GHz; a CurrentClockSpeed that is not a number
    // is kept as text.
    const system_info::Section cpu = system_info::cpuSection(QList<Record>{
        {{"Name", "X"}, {"MaxClockSpeed", "3600"}, {"CurrentClockSpeed", "unbekannt"}, {"NumberOfCores", "8"}}});
    QCOMPARE(cpu.rows, (QList<Row>{{"名称", "X"}, {"核心数", "8"}, {"最大频率", "3.60 GHz"}, {"当前频率", "unbekannt"}}));
    // A failed query gives a single 状态 row with the failure text, and so does a list holding only
    // an empty record.
    const system_info::Section failedOs = system_info::osSection(std::nullopt);
    QCOMPARE(failedOs.rows, (QList<Row>{{"状态", "获取失败"}}));
    QCOMPARE(system_info::boardSection(QList<Record>{Record{}}).rows, (QList<Row>{{"状态", "获取失败"}}));
    // Speed is in bits per second: 1000000000 / 10⁶ = 1000 Mbps.
    const system_info::Section net = system_info::networkSection(QList<Record>{{{"Name", "eth0"}, {"MACAddress", "AA"}, {"Speed", "1000000000"}}});
    QCOMPARE(net.rows, (QList<Row>{{"网卡 1", "eth0"}, {"  MAC", "AA"}, {"  速率", "1000 Mbps"}}));
    // With no module records, no module rows appear. TotalVisibleMemorySize is in KB, so 16777216
    // KB = 16.00 GB, and the missing FreePhysicalMemory gives 未知.
    const system_info::Section mem = system_info::memorySection(QList<Record>{},
                                                      QList<Record>{{{"TotalVisibleMemorySize", "16777216"}}});
    QCOMPARE(mem.rows, (QList<Row>{{"总内存", "16.00 GB"}, {"可用内存", "未知"}}));
    // Batteries: status texts, 7 unchanged; none when the query failed, an empty card without a battery.
    const auto battery = system_info::batterySection(QList<Record>{{{"Name", "BAT0"}, {"EstimatedChargeRemaining", "80"}, {"BatteryStatus", "7"}}});
    // BatteryStatus codes map to texts where known, 6 for example, while 7 is passed through as
    // the digit.
    QCOMPARE(battery->rows, (QList<Row>{{"名称", "BAT0"}, {"剩余电量", "80%"}, {"状态", "7"}}));
    QCOMPARE(system_info::batteryStatusText("6"), QStringLiteral("充电中"));
    // No battery list at all gives no section; an empty list gives a section with no rows.
    QVERIFY(!system_info::batterySection(std::nullopt));
    QVERIFY(system_info::batterySection(QList<Record>{})->rows.isEmpty());
    // Property lists: later labels win, lines without label or value are skipped.
    QCOMPARE(system_info::parsePropertyList(":x\nA : 1\nB :\nA : 2\nC: a:b\n"), (Record{{"A", "2"}, {"C", "a:b"}}));
}

void SystemKernelsTest::environmentSection()
{
    QStringList path;
    // 25 PATH entries, /p1 to /p25.
    for (int i = 1; i <= 25; ++i) path << QStringLiteral("/p%1").arg(i);
    // GOPATH is only a space and counts as unset. PATH ends in "::", adding two empty entries that
    // the count leaves out.
    const QMap<QString, QString> env{{"JAVA_HOME", "/jdk"}, {"GOPATH", " "}, {"QTDIR", "/qt"},
                                     {"PATH", path.join(':') + "::"}};
    // The lookup function and the separator are passed in, so the section is built without reading
    // the process environment.
    const auto s = system_info::environmentSection([&env](const QString& n) { return env.value(n); }, QLatin1Char(':'));
    QVERIFY(s);
    QCOMPARE(s->rows.size(), 3);
    // Rows come out as JAVA_HOME, QTDIR, then PATH, following the section's own list of names
    // rather than the map's alphabetical order.
    QCOMPARE(s->rows[0], (system_info::Row{"JAVA_HOME", "/jdk"}));
    QCOMPARE(s->rows[1], (system_info::Row{"QTDIR", "/qt"}));
    // The heading carries the entry count, 25, while the value lists only the first ten entries,
    // one per line.
    QCOMPARE(s->rows[2].first, QStringLiteral("PATH (25项)"));
    QCOMPARE(s->rows[2].second, path.mid(0, 10).join('\n'));
    // With nothing set there is no section at all.
    QVERIFY(!system_info::environmentSection([](const QString&) { return QString(); }, QLatin1Char(':')));
}

void SystemKernelsTest::copyTextOrder()
{
    const QList<system_info::Section> finished{{"电池", {}}, {"内存", {{"总内存", "1.00 GB"}}}, {"操作系统", {{"版本号", "6"}}}};
    // The basic-information block comes first, then the sections in a fixed order rather than the
    // order given. Blocks are separated by one blank line, and an empty section prints its heading
    // only.
    QCOMPARE(system_info::allAsText({{"操作系统", "linux"}}, finished),
             QStringLiteral("=== 基本信息 ===\n操作系统: linux\n\n=== 操作系统 ===\n版本号: 6\n\n=== 内存 ===\n"
                            "总内存: 1.00 GB\n\n=== 电池 ===\n"));
}

void SystemKernelsTest::powerShellHardwareQueries()
{
    using system_info::Kind;
    using system_info::Row;
    FakeProcessRunner runner;
    QMap<QString, ProcessResult> answers;  // by the script's first word after the preamble
    // Answers are keyed by the full script for each kind, without the preamble.
    const auto answerFor = [&answers](Kind kind, const ProcessResult& r) { answers[windows_facts::hardwareScript(kind)] = r; };
    // The runner strips the UTF-8 preamble from the last argument to find the answer. A script
    // with no answer gets a default ProcessResult, a run that never started.
    runner.answer = [&answers](const QString&, const QStringList& args) {
        const QString prefix = QStringLiteral("[Console]::OutputEncoding=[Text.Encoding]::UTF8; ");
        return args.last().startsWith(prefix) ? answers.value(args.last().mid(prefix.size())) : ProcessResult{};
    };
    // Two adapters with CRLF line ends and a driver text wrapped onto an indented line.
    answerFor(Kind::Video, FakeProcessRunner::output("\r\n\r\nName          : GPU One\r\nAdapterRAM    : 4294967296\r\n"
                                                     "DriverVersion : 31.0.15\r\n                .4680\r\n\r\n"
                                                     "Name          : GPU Two\r\nDriverVersion : 2\r\n\r\n"));
    // One line per module, with blank lines between; the second line ends in a space after "|".
    answerFor(Kind::MemoryModules,
              FakeProcessRunner::output("Slot: DIMM A | 8 GB | 3200 MHz | Kingston\r\n\r\nSlot: DIMM B | 8 GB | 3200 MHz | \r\n"));
    answerFor(Kind::MemoryTotals, FakeProcessRunner::output("TotalVisibleMemorySize : 16777216\r\nFreePhysicalMemory : 8388608\r\n"));
    answerFor(Kind::OperatingSystem, FakeProcessRunner::output("", 1));  // the query failed: nothing printed
    answerFor(Kind::Battery, FakeProcessRunner::output(""));               // a desktop: no battery
    // Output was printed but the run hit the time limit, so it counts as failed.
    answerFor(Kind::Disks, [] { ProcessResult r = FakeProcessRunner::output("DeviceID : C:"); r.timedOut = true; return r; }());
    // Kind::Bios is not answered: PowerShell could not be started.

    QCOMPARE(system_info::videoSection(queryHardwareWithPowerShell(runner, Kind::Video)).rows,
             (QList<Row>{{"显卡 1", "GPU One"}, {"  显存", "4.00 GB"}, {"  驱动版本", "31.0.15.4680"},
                         {"显卡 2", "GPU Two"}, {"  驱动版本", "2"}}));
    // The video rows above joined the indented ".4680" line onto the driver version, and GPU Two,
    // with no AdapterRAM, got no 显存 row. Here each module line becomes a 内存条 row with its trailing
    // space trimmed, and the totals in KB give 16.00 and 8.00 GB.
    QCOMPARE(system_info::memorySection(queryHardwareWithPowerShell(runner, Kind::MemoryModules),
                                   queryHardwareWithPowerShell(runner, Kind::MemoryTotals))
                 .rows,
             (QList<Row>{{"内存条", "Slot: DIMM A | 8 GB | 3200 MHz | Kingston"},
                         {"内存条", "Slot: DIMM B | 8 GB | 3200 MHz |"},
                         {"总内存", "16.00 GB"},
                         {"可用内存", "8.00 GB"}}));
    // A non-zero exit, a timeout and a run that never started all end in the same single failure
    // row.
    const QList<Row> failed{{"状态", "获取失败"}};
    QCOMPARE(system_info::osSection(queryHardwareWithPowerShell(runner, Kind::OperatingSystem)).rows, failed);
    QCOMPARE(system_info::diskSection(queryHardwareWithPowerShell(runner, Kind::Disks)).rows, failed);
    QCOMPARE(system_info::biosSection(queryHardwareWithPowerShell(runner, Kind::Bios)).rows, failed);
    const auto battery = system_info::batterySection(queryHardwareWithPowerShell(runner, Kind::Battery));
    // A run that succeeded with no output gives an empty battery card.
    QVERIFY(battery && battery->rows.isEmpty());
    QVERIFY(!system_info::batterySection(queryHardwareWithPowerShell(runner, Kind::Bios)));  // no PowerShell: no card

    // Every run is PowerShell with the UTF-8 preamble; every list printout is unwrapped.
    QVERIFY(!runner.calls.isEmpty());
    // Every call starts with the same four arguments before the script.
    for (const auto& call : runner.calls) {
        QCOMPARE(call.program, QStringLiteral("powershell"));
        QCOMPARE(call.arguments.mid(0, 4), (QStringList{"-NoProfile", "-ExecutionPolicy", "Bypass", "-Command"}));
    }
    // MemoryModules is not in this list; its answer is one line per module rather than Format-List
    // output.
    for (Kind kind : {Kind::OperatingSystem, Kind::Processor, Kind::MemoryTotals, Kind::Video, Kind::Disks,
                      Kind::Network, Kind::Board, Kind::Bios, Kind::Battery}) {
        const QString script = windows_facts::hardwareScript(kind);
        QVERIFY2(script.contains("| Format-List ") && script.endsWith("| Out-String -Width 4096"), qPrintable(script));
    }
}

void SystemKernelsTest::runAndWaitOnAWorkerThread()
{
    // The hardware queries wait for real processes on pool threads, which have no event loop of their own.
    ProcessResult printed, killed;
    // QThread::create runs the lambda on a plain thread with no event loop, as on the pool
    // threads. The results are captured by reference and read only after wait returns.
    QThread* worker = QThread::create([&] {
        // CR LF in the output becomes LF, and exit code 3 is reported with started set and no
        // timeout.
        printed = runAndWait(ProcessRunner::system(), "/bin/sh", {"-c", "printf 'a\\r\\nb'; exit 3"}, 10s);
        // A 200 ms limit on a 30 s sleep: the process is stopped, and the result is timed out and
        // not ok.
        killed = runAndWait(ProcessRunner::system(), "/bin/sh", {"-c", "sleep 30"}, 200ms);
    });
    worker->start();
    // The 20 s bound keeps a hung run from stalling the suite; the thread is deleted only after it
    // has finished.
    QVERIFY(worker->wait(20000));
    delete worker;
    QVERIFY(printed.started && !printed.timedOut);
    QCOMPARE(printed.exitCode, 3);
    QCOMPARE(printed.output, QStringLiteral("a\nb"));
    QVERIFY(killed.timedOut && !killed.ok());
}

void SystemKernelsTest::linuxHardwareSourceOnFakeTree()
{
    FakeRoot fake;
    // ARM cpuinfo without "model name"; no meminfo at all.
    fake.write("proc/cpuinfo", "processor\t: 0\nBogoMIPS\t: 48.00\nCPU part\t: 0xd08\n\nprocessor\t: 1\nBogoMIPS\t: 48.00\n\n"
                               "Hardware\t: BCM2835\nModel\t: Raspberry Pi 4 Model B\n");
    // cpuinfo_max_freq is in kHz, so 1500000 becomes 1.50 GHz.
    fake.write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "1500000\n");
    // eth0 is up, of type 1, with a MAC address and a speed.
    fake.write("sys/class/net/eth0/operstate", "up\n");
    fake.write("sys/class/net/eth0/type", "1\n");
    fake.write("sys/class/net/eth0/address", "dc:a6:32:00:00:01\n");
    fake.write("sys/class/net/eth0/speed", "1000\n");
    // lo has type 772 and wlan0 is down with no type file; of the three, only eth0 is listed.
    fake.write("sys/class/net/lo/operstate", "unknown\n");
    fake.write("sys/class/net/lo/type", "772\n");
    fake.write("sys/class/net/wlan0/operstate", "down\n");
    // BAT0 is of type Battery and is listed; AC is of type Mains and is not.
    fake.write("sys/class/power_supply/BAT0/type", "Battery\n");
    fake.write("sys/class/power_supply/BAT0/capacity", "64\n");
    fake.write("sys/class/power_supply/BAT0/status", "Charging\n");
    fake.write("sys/class/power_supply/AC/type", "Mains\n");
    // 0x030000 is a PCI display class, so this device is named from pci.ids. The 0x060100 device
    // is not shown among the graphics adapters.
    fake.write("sys/bus/pci/devices/0000:00:02.0/class", "0x030000\n");
    fake.write("sys/bus/pci/devices/0000:00:02.0/vendor", "0x8086\n");
    fake.write("sys/bus/pci/devices/0000:00:02.0/device", "0x3e92\n");
    fake.write("sys/bus/pci/devices/0000:00:1f.0/class", "0x060100\n");
    // A small pci.ids file: one vendor line and two of its devices, each device line starting with
    // one tab.
    fake.write("pci.ids", "8086  Intel Corporation\n\t3e91  Other\n\t3e92  CoffeeLake-S GT2 [UHD Graphics 630]\n");
    // The second argument is the pci.ids path that names are read from.
    LinuxHardwareSource source(fake.root(), fake.dir.filePath("pci.ids"));
    const auto sections = gatherSections(source);
    const auto find = [&sections](const QString& title) {
        for (const auto& s : sections)
            if (s.title == title) return s.rows;
        return QList<system_info::Row>{};
    };
    // There is no model name line, so the Model line names the CPU; two processor blocks give 2
    // logical processors.
    QCOMPARE(find("处理器"), (QList<system_info::Row>{{"名称", "Raspberry Pi 4 Model B"}, {"逻辑处理器", "2"}, {"最大频率", "1.50 GHz"}}));
    // With no meminfo at all, memory gets the failure row.
    QCOMPARE(find("内存"), (QList<system_info::Row>{{"状态", "获取失败"}}));
    // The MAC is shown upper-case, and the speed file gives 1000 Mbps.
    QCOMPARE(find("网络"), (QList<system_info::Row>{{"网卡 1", "eth0"}, {"  MAC", "DC:A6:32:00:00:01"}, {"  速率", "1000 Mbps"}}));
    // Status Charging shows as 充电中.
    QCOMPARE(find("电池"), (QList<system_info::Row>{{"名称", "BAT0"}, {"剩余电量", "64%"}, {"状态", "充电中"}}));
    QCOMPARE(find("显卡"), (QList<system_info::Row>{{"显卡 1", "Intel Corporation CoffeeLake-S GT2 [UHD Graphics 630]"}}));
    // Nothing in the tree describes the board, so that section fails.
    QCOMPARE(find("主板"), (QList<system_info::Row>{{"状态", "获取失败"}}));
    QStringList titles;
    for (const auto& s : sections) titles << s.title;
    // The first nine sections come in the order of sectionOrder.
    QCOMPARE(titles.mid(0, 9), system_info::sectionOrder().mid(0, 9));
}

void SystemKernelsTest::pciNames()
{
    // Device lines start with one tab and subsystem lines with two. A line starting "C " opens the
    // class list, and comments start with #.
    const QString ids = "# comment\n10de  NVIDIA Corporation\n\t1eb8  TU104GL [Tesla T4]\n\t\t10de 12a2  Sub\n"
                        "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n\t73bf  Navi 21\nC 03  Display controller\n";
    // IDs arrive with a 0x prefix and match the pci.ids hex without it; vendor and device names
    // are joined with a space.
    QCOMPARE(system_info::pciDeviceName(ids, "0x1002", "0x73bf"), QStringLiteral("Advanced Micro Devices, Inc. [AMD/ATI] Navi 21"));
    // An unknown device under a known vendor gives the vendor name alone.
    QCOMPARE(system_info::pciDeviceName(ids, "0x10de", "0xffff"), QStringLiteral("NVIDIA Corporation"));
    // An unknown vendor gives an empty string.
    QCOMPARE(system_info::pciDeviceName(ids, "0xabcd", "0x0001"), QString());
}

void SystemKernelsTest::scoresAndGrades_data()
{
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");
    // The score is 5,000,000 divided by the total of the leading milliseconds, as a whole number:
    // 120 + 80 + 30 + 10 + 40 + 20 + 15 = 315 ms gives 15873. Text after the number is ignored.
    QTest::newRow("315 ms") << QStringList{"120ms (a)", "80ms", "30ms", "10ms", "40ms", "20ms", "15ms (1MB 读写)"} << 15873
                            << "15873 分 · S级 (顶级性能)";
    QTest::newRow("5000 ms reaches A") << QStringList{"5000ms"} << 1000 << "1000 分 · A级 (优秀)";
    // A result that does not start with a number adds 0 ms: 4000 + 2000 = 6000 ms gives 833.
    QTest::newRow("failed disk adds 0")
        << QStringList{"4000ms", "测试失败: 权限不够", "2000ms"} << 833 << "833 分 · B级 (良好)";
    QTest::newRow("C") << QStringList{"10000ms"} << 500 << "500 分 · C级 (一般)";
    QTest::newRow("D") << QStringList{"50000ms"} << 100 << "100 分 · D级 (较弱)";
    // A total of 0 ms gives a score of 0 instead of dividing by zero, and that score is graded D.
    QTest::newRow("all 0 ms") << QStringList{"0ms", "0ms"} << 0 << "0 分 · D级 (较弱)";
}

void SystemKernelsTest::scoresAndGrades()
{
    QFETCH(QStringList, results);
    QList<pc_benchmark::Result> list;
    // The name "x" plays no part; only the result text is scored.
    for (const QString& r : results) list.append({"x", r});
    const int score = pc_benchmark::scoreFor(list);
    QTEST(score, "score");
    QTEST(pc_benchmark::scoreText(score), "text");
}

void SystemKernelsTest::cpuTestsAndDisk()
{
    // There are 9592 primes below 100000.
    QCOMPARE(pc_benchmark::countPrimesBelow(100000), 9592);
    const QList<pc_benchmark::Result> r = pc_benchmark::runCpuTests();
    QStringList names;
    for (const auto& x : r) names << x.first;
    // The six CPU and memory tests run in this fixed order.
    QCOMPARE(names, (QStringList{"CPU 素数计算", "CPU 浮点运算", "CPU 浮点精度", "CPU 整数运算", "字符串处理", "内存读写"}));
    QVERIFY(r[0].second.contains("(找到 9592 个素数)"));
    // The float precision result reports its time and the drift after 500,000 square roots and
    // squares, in scientific notation with three decimals.
    QVERIFY2(QRegularExpression(R"(^\d+ms \(50万次开方平方, 漂移=\d\.\d{3}e[-+]\d+\)$)").match(r[2].second).hasMatch(),
             qPrintable(r[2].second));
    QTemporaryDir dir;
    // The disk test times writing and reading 1 MB in the given folder and removes its file
    // afterwards.
    const pc_benchmark::Result disk = pc_benchmark::runDiskTest(dir.path());
    QCOMPARE(disk.first, QStringLiteral("磁盘 IO"));
    QVERIFY2(QRegularExpression(R"(^\d+ms \(1MB 读写\)$)").match(disk.second).hasMatch(), qPrintable(disk.second));
    QVERIFY(QDir(dir.path()).isEmpty());  // the file is gone
    // A cancelled run stops after the test that was running.
    QCOMPARE(pc_benchmark::runCpuTests([] { return true; }).size(), 1);
}

void SystemKernelsTest::diskTestUnwritableFolder()
{
    QTemporaryDir dir;
    // A folder that does not exist gives a failure text, which leadingMilliseconds reads as 0, so
    // it adds nothing to a score.
    const pc_benchmark::Result missing = pc_benchmark::runDiskTest(dir.filePath("no/such/folder"));
    QVERIFY2(missing.second.startsWith("测试失败: "), qPrintable(missing.second));
    QCOMPARE(pc_benchmark::leadingMilliseconds(missing.second), 0);
#ifdef Q_OS_UNIX
    // Owner read-and-enter permissions without write block the test file unless running as root,
    // which ignores them, so root skips this check.
    if (::geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(pc_benchmark::runDiskTest(dir.path()).second.startsWith("测试失败: "));
        // Write permission is restored so QTemporaryDir can delete the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
#endif
}

void SystemKernelsTest::toolboxWindowsPlans()
{
    // Looks an entry up by name. A name that is not found gives an empty Plan, so the comparison
    // fails instead of the test crashing.
    const auto plan = [](const QString& name) {
        for (const auto& e : system_tool::entries())
            if (e.name == name) return system_tool::windowsPlan(e);
        return system_tool::Plan{};
    };
    // There are sixteen tool entries in total.
    QCOMPARE(system_tool::entries().size(), 16);
    // A Plan holds the program, its arguments and a third field, empty here. These Windows tools
    // start through rundll32, cmd /c start, or directly.
    QCOMPARE(plan("环境变量"), (system_tool::Plan{"rundll32", {"sysdm.cpl,EditEnvironmentVariables"}, {}}));
    QCOMPARE(plan("服务"), (system_tool::Plan{"cmd", {"/c", "start", "services.msc"}, {}}));
    QCOMPARE(plan("防火墙"), (system_tool::Plan{"cmd", {"/c", "start", "firewall.cpl"}, {}}));
    QCOMPARE(plan("记事本"), (system_tool::Plan{"notepad", {}, {}}));
}

void SystemKernelsTest::toolboxLinuxPlans()
{
    const auto entry = [](const QString& name) {
        for (const auto& e : system_tool::entries())
            if (e.name == name) return e;
        return system_tool::Entry{};
    };
    // The programs the has predicate reports as present: a terminal, top, an editor and a
    // calculator.
    QStringList installed{"xterm", "top", "nano", "kcalc"};
    const auto has = [&installed](const QString& p) { return installed.contains(p); };
    // With xterm present, the command prompt entry opens a plain terminal.
    QCOMPARE(system_tool::linuxPlan(entry("命令提示符"), has, "/home/u"), std::optional<system_tool::Plan>({"xterm", {}, {}}));
    // Programs that need a terminal run inside xterm with -e.
    QCOMPARE(system_tool::linuxPlan(entry("任务管理器"), has, "/home/u"),
             std::optional<system_tool::Plan>({"xterm", {"-e", "top"}, {}}));
    QCOMPARE(system_tool::linuxPlan(entry("计算器"), has, "/home/u"), std::optional<system_tool::Plan>({"kcalc", {}, {}}));
    // The environment variables entry opens .profile under the home folder given as the third
    // argument, in nano inside xterm.
    QCOMPARE(system_tool::linuxPlan(entry("环境变量"), has, "/home/u"),
             std::optional<system_tool::Plan>({"xterm", {"-e", "nano", "/home/u/.profile"}, {}}));
    // A terminal alone does not make PowerShell available.
    QCOMPARE(system_tool::linuxPlan(entry("PowerShell"), has, "/home/u"), std::nullopt);
    // These entries have no plan on Linux.
    QCOMPARE(system_tool::linuxPlan(entry("注册表编辑器"), has, "/home/u"), std::nullopt);
    QCOMPARE(system_tool::linuxPlan(entry("设备管理器"), has, "/home/u"), std::nullopt);
    // System info is served by a built-in tool, named by toolId.
    QCOMPARE(system_tool::linuxPlan(entry("系统信息"), has, "/home/u")->toolId, QStringLiteral("system_info"));
    installed.clear();
    // With nothing present, the calculator falls back to calculator_tool, while paint gives no
    // plan.
    QCOMPARE(system_tool::linuxPlan(entry("计算器"), has, "/home/u")->toolId, QStringLiteral("calculator_tool"));
    QCOMPARE(system_tool::linuxPlan(entry("画图"), has, "/home/u"), std::nullopt);
}

void SystemKernelsTest::cliMetricsOnFakeTree()
{
    FakeRoot fake;
    // lo and eth0 counters that never change between samples.
    fake.write("proc/net/dev", netDev("  lo: 100 0 0 0 0 0 0 0 100 0 0 0 0 0 0 0\n"
                                      "eth0: 1000 0 0 0 0 0 0 0 500 0 0 0 0 0 0 0\n"));
    fake.write("proc/stat", "cpu  100 0 100 700 100 0 0 0 0 0\n");
    fake.write("sys/class/hwmon/hwmon0/name", "coretemp\n");
    fake.write("sys/class/hwmon/hwmon0/temp1_input", "47000\n");
    // Two samples 100 ms apart, read under the given root.
    const CliResult r = runCli({"metrics", "--samples", "2", "--interval-ms", "100", "--root", fake.root()});
    QCOMPARE(r.code, 0);
    // One JSON object per sample, one per line.
    const QStringList lines = r.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        // keys() comes back sorted, so this also checks that exactly these five fields are
        // printed.
        QCOMPARE(o.keys(), (QStringList{"cpuTemperatureCelsius", "cpuUsagePercent", "downloadBytesPerSecond",
                                        "fanSpeedRpm", "uploadBytesPerSecond"}));
        QCOMPARE(o.value("downloadBytesPerSecond").toDouble(), 0.0);  // the fake counters stand still
        QCOMPARE(o.value("cpuTemperatureCelsius").toDouble(), 47.0);
        QVERIFY(o.value("fanSpeedRpm").isNull());
        QVERIFY(o.value("cpuUsagePercent").isNull());  // no ticks passed in the fake /proc/stat
    }
    // The real system: the first line already has rates and CPU usage.
    const CliResult live = runCli({"metrics", "--interval-ms", "200"});
    QCOMPARE(live.code, 0);
    // Without --samples, the command prints a single line, parsed here as one object.
    const QJsonObject o = QJsonDocument::fromJson(live.out.trimmed()).object();
    QVERIFY(o.value("downloadBytesPerSecond").isDouble());
    // The printed output is shown if this check fails.
    QVERIFY2(o.value("cpuUsagePercent").isDouble(), live.out.constData());
}

void SystemKernelsTest::cliMetricsRejectsShortInterval()
{
    // An interval of 50 ms is refused (100 ms is accepted above), and so is zero samples; both
    // exit with code 2.
    QCOMPARE(runCli({"metrics", "--interval-ms", "50"}).code, 2);
    QCOMPARE(runCli({"metrics", "--samples", "0"}).code, 2);
}

void SystemKernelsTest::cliSysinfoAndBench()
{
    FakeRoot fake;
    // The available figure comes from MemAvailable, not MemFree: 8388608 kB = 8.00 GB, and
    // MemTotal 16777216 kB = 16.00 GB.
    fake.write("proc/meminfo", "MemTotal:       16777216 kB\nMemFree: 1 kB\nMemAvailable:    8388608 kB\n");
    const CliResult info = runCli({"sysinfo", "--root", fake.root()});
    QCOMPARE(info.code, 0);
    // The text starts with the basic-information block, in the same layout as allAsText.
    QVERIFY(info.outText().startsWith("=== 基本信息 ===\n操作系统: "));
    QVERIFY(info.outText().contains("\n=== 内存 ===\n总内存: 16.00 GB\n可用内存: 8.00 GB\n"));
    // With no cpuinfo in the tree, the processor section fails.
    QVERIFY(info.outText().contains("=== 处理器 ===\n状态: 获取失败\n"));
    // --quick skips the disk test: six CPU results, the skipped disk line and the score make eight
    // lines.
    const CliResult bench = runCli({"bench", "--quick"});
    QCOMPARE(bench.code, 0);
    const QStringList lines = bench.outText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[6], QStringLiteral("磁盘 IO: 已跳过"));
    QVERIFY(lines[7].startsWith("综合评分: "));
    QTemporaryDir dir;
    // A temp folder that does not exist turns the disk line into a failure text.
    const CliResult failed = runCli({"bench", "--temp-dir", dir.filePath("missing")});
    QVERIFY(failed.outText().contains("磁盘 IO: 测试失败: "));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(SystemKernelsTest)
#include "test_system_kernels.moc"
