#include "ShotSetup.h"
#include "controller/SettingsController.h"
#include "controller/ToolRegistry.h"
#include "core/AppTheme.h"
#include <QDir>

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
    if (argc > 3) s.setSeedColor(QString::fromLocal8Bit(argv[3]).toUInt(nullptr, 16));
    ToolRegistry::instance().initialize();
    AppThemes::apply(AppThemes::getAppTheme(QColor::fromRgba(s.seedColor()), light, !light && s.pitchBlack()));
}

QString ShotSetup::file(const QString& name) const { return out + u'/' + mode + u'-' + name + QStringLiteral(".png"); }
