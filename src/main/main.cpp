#include "controller/SettingsController.h"
#include "core/Guarded.h"
#include "core/Resources.h"
#include "main/GuardedApplication.h"
#include "main/StartUp.h"
#include "platform/system/WidgetProcessControl.h"
#include "service/TaskbarWidgetService.h"
#include "Version.h"
#include <clocale>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const StartMode mode = modeFromArguments(arguments);

    // The video and web views share GL resources with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GuardedApplication app(argc, argv);
    // Constructing the application may set a decimal-comma numeric locale,
    // which the media engine refuses.
    std::setlocale(LC_NUMERIC, "C");
    initTovikResources();
    QCoreApplication::setOrganizationName(QStringLiteral("TovikBox"));
    QCoreApplication::setApplicationName(QStringLiteral("TovikBox"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOVIK_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral(TOVIK_APP_NAME));

    try {
        SettingsController::instance().loadSettings();
        if (mode == StartMode::taskbarWidget) return runTaskbarWidgetMode(app);
        // Only the real application manages widget processes (tests leave it recording).
        TaskbarWidgetService::instance().setProcessControl(WidgetProcessControl::createDefault());
        runMainAppMode(app, arguments);
    } catch (...) {
        Guarded::reportCurrentException();
    }
    return app.exec();
}
