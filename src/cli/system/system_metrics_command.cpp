/*
 * Adds a metrics command that samples network rates, CPU usage and thermal readings from a
 * LinuxMetricsProbe and prints one JSON line per sample. Baselines are taken first. Each sample i
 * is then scheduled at i intervals from the start on a monotonic clock, so time lost while
 * sampling does not add up across lines. Rates come from the last successful network reading and
 * the time actually elapsed since it.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/system/system_metrics.h"
#include "platform/system/MetricsProbe.h"
#include <CLI/CLI.hpp>
#include <QElapsedTimer>
#include <QThread>
#include <iostream>

void addMetricsCommand(CLI::App& app, CommandAction& run)
{
    struct Options {
        int samples = 1;
        int intervalMs = 1000;
        std::vector<std::string> interfaces;
        std::string root = "/";
    };
    auto o = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("metrics", "Live network rates, CPU usage, CPU temperature and fan speed as JSON lines");
    cmd->add_option("--samples", o->samples, "Lines to print (default 1)")->check(CLI::PositiveNumber);
    cmd->add_option("--interval-ms", o->intervalMs, "Milliseconds each line covers (default 1000, at least 100)")
        ->check(CLI::Range(100, 86400000));
    cmd->add_option("--interface", o->interfaces, "Count only this network interface (repeatable; lo allowed)");
    // Hidden option that makes the probe read /proc and /sys under another folder.
    cmd->add_option("--root", o->root, "Read /proc and /sys under this folder")->group("");
    cmd->callback([o, &run] {
        run = [o] {
            QStringList only;
            for (const std::string& s : o->interfaces) only.append(QString::fromStdString(s));
            LinuxMetricsProbe probe(QString::fromStdString(o->root), only);
            // Baseline at once, so the first line already covers one interval.
            QElapsedTimer clock;
            clock.start();
            auto previous = probe.network();
            qint64 previousAt = clock.elapsed();
            // The result of this first call is dropped; it only gives the next call a reading to
            // measure against.
            probe.cpuUsage();
            for (int i = 1; i <= o->samples; ++i) {
                // Each sample has an absolute deadline: with 1000 ms, sample 3 wakes at 3000 ms
                // after the start, and if the program is already late the wait is zero or negative
                // and no sleep happens.
                const qint64 wait = qint64(i) * o->intervalMs - clock.elapsed();
                if (wait > 0) QThread::msleep(quint64(wait));
                const auto now = probe.network();
                const qint64 at = clock.elapsed();
                system_metrics::Rates rates;
                // Unless both readings exist, the rates keep their default values.
                if (previous && now) rates = system_metrics::ratesBetween(*previous, *now, at - previousAt);
                // A failed reading keeps the older baseline; for example, a failure at 1000 ms
                // followed by a success at 2000 ms gives a rate over the full 2000 ms.
                if (now) {
                    previous = now;
                    previousAt = at;
                }
                const std::optional<double> cpu = probe.cpuUsage();
                const system_metrics::Thermal thermal = probe.thermal();
                std::cout << system_metrics::snapshotJsonLine(rates.download, rates.upload, cpu, thermal.temperature,
                                                       thermal.fanRpm)
                                 .toStdString()
                          << std::endl;  // flushed: a reader sees each line as it is taken
            }
            return 0;
        };
    });
}
TOVIK_COMMAND(addMetricsCommand)
