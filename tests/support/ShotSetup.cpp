/*
 * Prepares screenshot programs and takes their shots: ShotSetup turns the command line into
 * settings and the installed theme before any window is built, and ToolShotWindow opens each tool
 * in one shown main window, drives it, and saves a grab of the whole window.
 */
#include "ShotSetup.h"
#include "controller/SettingsController.h"
#include "controller/ToolRegistry.h"
#include "core/AppTheme.h"
#include "ScreenHarness.h"
#include "ui/MainWindow.h"
#include <QDir>
#include <QTest>

ShotSetup::ShotSetup(int argc, char** argv)
    : out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots")),
      mode(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light")),
      light(mode == QLatin1String("light"))
{
    QDir().mkpath(out);
    SettingsController& s = SettingsController::instance();
    s.setAnimationsEnabled(false);
    s.setThemeMode(light ? AppThemeMode::light : AppThemeMode::dark);
    s.setPitchBlack(mode == QLatin1String("black"));
    // A seed that does not parse as hex reads as 0.
    if (argc > 3) s.setSeedColor(QString::fromLocal8Bit(argv[3]).toUInt(nullptr, 16));
    ToolRegistry::instance().initialize();
    AppThemes::apply(AppThemes::getAppTheme(QColor::fromRgba(s.seedColor()), light, !light && s.pitchBlack()));
}

QString ShotSetup::file(const QString& name) const { return out + u'/' + mode + u'-' + name + QStringLiteral(".png"); }

ToolShotWindow::ToolShotWindow(const ShotSetup& shots) : shots_(shots), window_(std::make_unique<MainWindow>())
{
    window_->installShell();
    window_->resize(1080, 760);
    window_->show();
}

ToolShotWindow::~ToolShotWindow() = default;

void ToolShotWindow::shot(const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill,
                          int idleMs)
{
    window_->openTool(id);
    // The harness adopts the page without owning it; popPage() at the end closes it.
    ScreenHarness h(window_->topPage());
    QTest::qWait(50);
    fill(h);
    h.waitIdle(idleMs);
    QTest::qWait(100);  // the result's first paint
    window_->grab().save(shots_.file(name));
    window_->popPage();
}
