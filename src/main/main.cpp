#include "controller/SettingsController.h"
#include "core/Guarded.h"
#include "core/Resources.h"
#include "main/GuardedApplication.h"
#include "main/StartUp.h"
#include "Version.h"

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const StartMode mode = modeFromArguments(arguments);

    GuardedApplication app(argc, argv);
    initTovikResources();
    QCoreApplication::setOrganizationName(QStringLiteral("TovikBox"));
    QCoreApplication::setApplicationName(QStringLiteral("TovikBox"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOVIK_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral(TOVIK_APP_NAME));

    try {
        SettingsController::instance().loadSettings();
        if (mode == StartMode::taskbarWidget) return runTaskbarWidgetMode(app);
        runMainAppMode(app, arguments);
    } catch (...) {
        Guarded::reportCurrentException();
    }
    return app.exec();
}
