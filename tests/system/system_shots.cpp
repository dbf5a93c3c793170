// Renders the system tool screens in their tool pages to PNG files for a
// visual check:
//   QT_QPA_PLATFORM=offscreen build/test/tests/system_shots OUT_DIR [light|dark|black]
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "FakeProcessRunner.h"
#include "platform/system/HardwareSource.h"
#include "tools/system/system_info.h"
#include "tools/system/system_tool.h"
#include "controller/SettingsController.h"
#include "service/WindowsSystemMetricsService.h"
#include "ui/windows/TaskbarWidgetApp.h"
#include "ui/MainWindow.h"
#include <QApplication>
#include <QSemaphore>
#include <QTest>
#include <functional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);

    ToolShotWindow shotWindow(shots);
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill) {
        shotWindow.shot(name, id, fill);
    };
    shot(QStringLiteral("system_info"), QStringLiteral("system_info"), [](ScreenHarness&) {});
    // The hardware page while one section (the graphics query) is still out.
    static QSemaphore held;
    class HeldSource : public HardwareSource {
    public:
        std::optional<QList<system_info::Record>> query(system_info::Kind kind) override
        {
            // Only the graphics query waits for a permit before going to the default source.
            if (kind == system_info::Kind::Video) held.acquire();
            return real_->query(kind);
        }

    private:
        std::unique_ptr<HardwareSource> real_ = HardwareSource::createDefault();
    };
    shotWindow.shot(QStringLiteral("system_info-loading"), QStringLiteral("system_info"), [](ScreenHarness& h) {
        auto* tool = qobject_cast<SystemInfoTool*>(h.screen());
        if (!tool) tool = h.screen()->findChild<SystemInfoTool*>();
        if (tool) tool->setSourceFactory([] { return std::make_unique<HeldSource>(); });
    }, 1500);
    // 100 permits free the held query and any later ones, since each acquire takes a single
    // permit.
    held.release(100);
    shot(QStringLiteral("pc_benchmark"), QStringLiteral("pc_benchmark"),
         [](ScreenHarness& h) { h.click(QStringLiteral("startButton")); });
    FakeProcessRunner runner;
    shot(QStringLiteral("system_tool"), QStringLiteral("system_tool"), [&runner](ScreenHarness& h) {
        // A machine with a terminal and top but no paint program.
        if (auto* tool = h.screen()->findChild<SystemTool*>())
            tool->setLauncher(&runner, [](const QString& p) { return p == "xterm" || p == "top" || p == "nano"; });
        h.click(QStringLiteral("tile_9"));
    });
    shotWindow.window().close();

    // The widget panel with sample readings, normal and compact.
    class SampleProbe : public MetricsProbe {
    public:
        // No network counters are read; the speeds are set on the snapshot below instead.
        void readNetwork(std::function<void(std::optional<system_metrics::NetCounters>)> d) override { d(std::nullopt); }
        void readCpu(std::function<void(std::optional<double>)> d) override { d(23.0); }
        void readThermal(std::function<void(std::optional<system_metrics::Thermal>)> d) override { d(system_metrics::Thermal{54.5, std::nullopt}); }
    };
    for (const bool compact : {false, true}) {
        SettingsController::instance().setTaskbarWidgetCompact(compact);
        // The service is created without a parent and handed to the widget on the next lines, so
        // each iteration's widget deletes it when it leaves scope.
        auto* service = new WindowsSystemMetricsService(std::make_unique<SampleProbe>(), [] { return std::int64_t(0); });
        TaskbarWidgetApp widget(service);
        service->setParent(&widget);
        widget.show();
        // The snapshot comes from the service's own readings, then its speeds are overwritten:
        // 1536 B/s is 1.5 KiB/s and 3.2 * 1048576 is about 3355443 B/s, 3.2 MiB/s.
        SystemMetricsSnapshot s = service->snapshot();
        s.downloadBytesPerSecond = 1536;
        s.uploadBytesPerSecond = 3.2 * 1048576;
        widget.showSnapshot(s);
        // 300 ms lets the panel paint before the grab.
        QTest::qWait(300);
        widget.grab().save(shots.file(compact ? QStringLiteral("widget-compact") : QStringLiteral("widget")));
    }
    return 0;
}
