// The taskbar widget's panel: size and place tables, value texts, and the
// window's flags and readings.
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "logic/system/taskbar_panel.h"
#include "platform/system/MetricsProbe.h"
#include "service/WindowsSystemMetricsService.h"
#include "ui/windows/TaskbarWidgetApp.h"
#include <QPropertyAnimation>
#include <QtTest>

namespace {
// Fixed readings keep the panel texts predictable: no network counters, 37.4 percent CPU and an
// empty thermal reading.
class SteadyProbe : public MetricsProbe {
public:
    void readNetwork(std::function<void(std::optional<system_metrics::NetCounters>)> done) override { done(std::nullopt); }
    void readCpu(std::function<void(std::optional<double>)> done) override { done(37.4); }
    void readThermal(std::function<void(std::optional<system_metrics::Thermal>)> done) override { done(system_metrics::Thermal{}); }
};
}  // namespace

class TaskbarWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void panelSize_data();
    void panelSize();
    void position_data();
    void position();
    void texts();
    void window();
    void fadeInEndsAtTheOpacitySetting_data();
    void fadeInEndsAtTheOpacitySetting();

private:
    TestEnvironment env_;
};

void TaskbarWidgetTest::panelSize_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("labelsShown");
    // Columns are tile count, compact, labels wanted, then the expected width, height and whether
    // labels show.
    QTest::newRow("five, labels") << 5 << false << true << 398 << 58 << true;
    QTest::newRow("three compact, labels") << 3 << true << true << 192 << 46 << true;
    // Five compact tiles hide the labels even though they were asked for.
    QTest::newRow("five compact: labels hidden, room kept") << 5 << true << true << 312 << 46 << false;
    // With no tiles the panel keeps one tile's width: 82, and 146 for two, so each further tile
    // adds 64.
    QTest::newRow("none keeps one tile") << 0 << false << false << 82 << 58 << false;
    QTest::newRow("two, no labels") << 2 << false << false << 146 << 58 << false;
}

void TaskbarWidgetTest::panelSize()
{
    QFETCH(int, count);
    QFETCH(bool, compact);
    QFETCH(bool, labels);
    const taskbar_panel::Options o{count, compact, labels};
    QTEST(taskbar_panel::panelWidth(o), "width");
    QTEST(taskbar_panel::panelHeight(compact), "height");
    QTEST(taskbar_panel::labelsShown(o), "labelsShown");
}

void TaskbarWidgetTest::position_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QPoint>("expected");
    // The panel sits inside the work area's lower right corner with a margin: 1920 - 398 - 8 =
    // 1514 across and 1040 - 58 - 8 = 974 down.
    QTest::newRow("lower right") << QRect(0, 0, 1920, 1040) << false << QPoint(1920 - 398 - 8, 1040 - 58 - 8);
    // Compact mode only shrinks the margin here, from 8 to 4.
    QTest::newRow("compact margin") << QRect(0, 0, 1920, 1040) << true << QPoint(1920 - 398 - 4, 1040 - 58 - 4);
    // The right edge of a work area starting at -1280 with width 1280 is 0, so x is -398 - 8 =
    // -406.
    QTest::newRow("work area at negative x") << QRect(-1280, 0, 1280, 1000) << false << QPoint(-398 - 8, 1000 - 58 - 8);
    // A work area too small for the panel puts it at the area's top left corner rather than left
    // of or above it.
    QTest::newRow("narrower than the panel") << QRect(-100, 20, 300, 40) << false << QPoint(-100, 20);
}

void TaskbarWidgetTest::position()
{
    QFETCH(QRect, available);
    QFETCH(bool, compact);
    // The panel size is the same for every row, so only the area and the margin change the result.
    QTEST(taskbar_panel::positionWindow(available, QSize(398, 58), compact), "expected");
}

void TaskbarWidgetTest::texts()
{
    // Speeds below 1024 bytes show whole bytes, kibibytes show one decimal, as 1536 gives 1.5K/s,
    // and mebibytes and gibibytes two decimals.
    QCOMPARE(taskbar_panel::formatSpeed(0), QStringLiteral("0B/s"));
    QCOMPARE(taskbar_panel::formatSpeed(1023), QStringLiteral("1023B/s"));
    QCOMPARE(taskbar_panel::formatSpeed(1536), QStringLiteral("1.5K/s"));
    QCOMPARE(taskbar_panel::formatSpeed(5 * 1048576.0), QStringLiteral("5.00M/s"));
    QCOMPARE(taskbar_panel::formatSpeed(1073741824.0), QStringLiteral("1.00G/s"));
    QCOMPARE(taskbar_panel::cpuText(std::nullopt), QStringLiteral("--"));
    // CPU is rounded to a whole percent, and a missing reading shows two dashes.
    QCOMPARE(taskbar_panel::cpuText(37.6), QStringLiteral("38%"));
    // Temperature keeps one decimal: 55.25 shows as 55.3.
    QCOMPARE(taskbar_panel::temperatureText(55.25), QStringLiteral("55.3C"));
    QCOMPARE(taskbar_panel::fanText(1200), QStringLiteral("1200R"));
}

void TaskbarWidgetTest::window()
{
    SettingsController& s = SettingsController::instance();
    s.setTaskbarWidgetClickThrough(true);
    s.setTaskbarWidgetCompact(false);
    // The window takes ownership of the service through setParent below, so it is deleted with the
    // window at the end of the test.
    auto* service = new WindowsSystemMetricsService(std::make_unique<SteadyProbe>(), [] { return std::int64_t(0); });
    TaskbarWidgetApp w(service);
    service->setParent(&w);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Tovik Taskbar Widget"));
    QVERIFY(w.windowFlags() & Qt::Tool);
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    // Click-through makes the window transparent for input.
    QVERIFY(w.windowFlags() & Qt::WindowTransparentForInput);
    QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
    // Two speeds at 0B/s from the absent network counters, 37% from the probe's 37.4, and two
    // dashes for the empty thermal reading.
    QCOMPARE(w.valueTexts(), (QStringList{"0B/s", "0B/s", "37%", "--", "--"}));
    QCOMPARE(w.size(), QSize(398, 58));
    // A setting written by the other process arrives with the next refresh.
    s.setTaskbarWidgetClickThrough(false);
    s.setTaskbarWidgetShowUpload(false);
    s.setAnimationsEnabled(false);
    // The settings changed above only take effect when the window is told to refresh.
    w.refreshSettings();
    QVERIFY(!(w.windowFlags() & Qt::WindowTransparentForInput));
    QVERIFY(w.isVisible());  // shown again after the flag change
    // Hiding the upload speed leaves four values, and the width shrinks to four tiles.
    QCOMPARE(w.valueTexts().size(), 4);
    QCOMPARE(w.size(), QSize(taskbar_panel::panelWidth({4, false, true}), 58));
}

void TaskbarWidgetTest::fadeInEndsAtTheOpacitySetting_data()
{
    QTest::addColumn<bool>("animations");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("changedTo");  // written while fading; < 0: unchanged
    QTest::newRow("fades to 70%") << true << 0.7 << -1.0;
    QTest::newRow("a change while fading is the new end") << true << 0.7 << 0.9;
    QTest::newRow("no animations: at once") << false << 0.8 << -1.0;
}

void TaskbarWidgetTest::fadeInEndsAtTheOpacitySetting()
{
    QFETCH(bool, animations);
    QFETCH(double, opacity);
    QFETCH(double, changedTo);
    SettingsController& s = SettingsController::instance();
    s.setAnimationsEnabled(animations);
    s.setTaskbarWidgetOpacity(opacity);
    auto* service = new WindowsSystemMetricsService(std::make_unique<SteadyProbe>(), [] { return std::int64_t(0); });
    TaskbarWidgetApp w(service);
    service->setParent(&w);
    // The window's one property animation drives the fade-in.
    auto* fade = w.findChild<QPropertyAnimation*>();
    QVERIFY(fade);
    w.show();
    if (!animations) {
        QCOMPARE(fade->state(), QAbstractAnimation::Stopped);
        QVERIFY(qAbs(w.windowOpacity() - opacity) < 0.01);
        QCOMPARE(w.slideOffset(), 0.0);
        return;
    }
    // With animations on, showing starts the fade at once.
    QCOMPARE(fade->state(), QAbstractAnimation::Running);
    QVERIFY(w.windowOpacity() < opacity - 0.1);  // starts clear, not at the setting
    QVERIFY(w.slideOffset() > TaskbarWidgetApp::kSlideInPx / 2.0);  // and below its place
    // An opacity written while fading becomes the fade's new end value.
    if (changedTo >= 0) s.setTaskbarWidgetOpacity(changedTo);
    QTRY_COMPARE(fade->state(), QAbstractAnimation::Stopped);
    QVERIFY2(qAbs(w.windowOpacity() - (changedTo >= 0 ? changedTo : opacity)) < 0.01,
             qPrintable(QString::number(w.windowOpacity())));
    QCOMPARE(w.slideOffset(), 0.0);
    // Shown again after a flag change: no second fade.
    s.setTaskbarWidgetClickThrough(!s.taskbarWidgetClickThrough());
    QVERIFY(w.isVisible());
    QCOMPARE(fade->state(), QAbstractAnimation::Stopped);
}

QTEST_MAIN(TaskbarWidgetTest)
#include "test_taskbar_widget.moc"
