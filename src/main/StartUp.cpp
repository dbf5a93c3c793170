#include "main/StartUp.h"
#include "controller/ConnectivityController.h"
#include "controller/SettingsController.h"
#include "controller/ToolController.h"
#include "controller/ToolRegistry.h"
#include "core/Language.h"
#include "main/TovikBoxApp.h"
#include "platform/QuitSignals.h"
#include "ui/windows/TaskbarWidgetApp.h"
#include "platform/AutoStart.h"
#include "service/ApiManager.h"
#include "service/HttpService.h"
#include "service/LogService.h"
#include "service/RemoteConfigService.h"
#include "service/TaskbarWidgetService.h"
#include "tools/ToolLaunch.h"
#include "ui/ActivityHooks.h"
#include "ui/MainWindow.h"
#include "ui/pages/ToolPage.h"
#include "Version.h"
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdio>

StartMode modeFromArguments(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--taskbar-widget"), Qt::CaseSensitive) ? StartMode::taskbarWidget
                                                                                     : StartMode::mainWindow;
}

WindowOptions computeWindowOptions(const SettingsController& s)
{
    WindowOptions o;
    o.frameless = s.desktopTitlebar();
    const bool restore = s.restoreWindowPosition() && s.windowWidth() && s.windowHeight();
    if (!restore) return o;
    o.size = QSize(int(std::lround(*s.windowWidth())), int(std::lround(*s.windowHeight())));
    o.centered = false;
    if (s.windowX() && s.windowY()) o.position = QPoint(int(std::lround(*s.windowX())), int(std::lround(*s.windowY())));
    o.maximize = s.windowMaximized();
    return o;
}

void applyWindowOptions(QWidget* window, const WindowOptions& options)
{
    window->setWindowTitle(options.title);
    window->setMinimumSize(options.minimumSize);
    window->setWindowFlag(Qt::FramelessWindowHint, options.frameless);
    window->resize(options.size);
    if (options.centered) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            window->move(area.center() - QPoint(options.size.width() / 2, options.size.height() / 2));
        }
    }
    if (options.position) window->setGeometry(QRect(*options.position, options.size));
}

std::optional<QString> openToolArgument(const QStringList& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--open-tool") && i + 1 < arguments.size()) return arguments.at(i + 1);
        if (a.startsWith(QLatin1String("--open-tool="))) return a.mid(12);
    }
    return std::nullopt;
}

QStringList openToolItems(const QStringList& arguments)
{
    QStringList items;
    bool after = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--open-tool")) {
            after = true;
            ++i;  // the id
            continue;
        }
        if (a.startsWith(QLatin1String("--open-tool="))) {
            after = true;
            continue;
        }
        if (after && !a.startsWith(QLatin1String("--"))) items << a;
    }
    return items;
}

void runMainAppMode(QApplication& app, const QStringList& arguments)
{
    Q_UNUSED(app);
    SettingsController& settings = SettingsController::instance();

    // Start at login: the entry is refreshed at every start, enabled only when asked.
    AutoStart::setup(QStringLiteral(TOVIK_APP_NAME), QCoreApplication::applicationFilePath());
    if (settings.autoStart()) AutoStart::enable();

    Language::installQtTranslations();
    const WindowOptions options = computeWindowOptions(settings);
    auto* window = new MainWindow();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    applyWindowOptions(window, options);
    settings.setMainWindow(window);

    Language::instance().initialize();
    HttpService::instance().initialize();
    ApiManager::instance().initialize();
    ApiManager::instance().setRequestLogger(
        [](const QString& id, const QString& url, std::optional<int> status, std::optional<double> ms,
           const std::optional<QString>& error) { LogService::instance().logApiRequest(id, url, status, ms, error); });
    ApiManager::instance().startHealthChecks();
    // Whether a tool may be opened comes from the remote tool status; every new
    // document renews the answers, so maintenance marks follow it live.
    ToolController::instance().setStatusSource(
        [](const QString& id) { return RemoteConfigService::instance().isToolEnabled(id); });
    QObject::connect(&RemoteConfigService::instance(), &RemoteConfigService::changed, &ToolController::instance(),
                     &ToolController::renewToolStatus);
    // The tool page's health icon reads the same document.
    setToolStatusSource([](const QString& id) { return RemoteConfigService::instance().getToolStatus(id); });
    ToolRegistry::instance().initialize();
    // The log is open before the root application and its first screen write
    // to it (a few ms, on the log's own thread).
    LogService::instance().initialize().waitForFinished();
    // The root application: theme, tray, close and bounds handling. It installs
    // the theme now, so the window is never shown in the platform's colours.
    QPointer<TovikBoxApp> root(new TovikBoxApp(window));
    installQuitSignals([root] {
        if (root)
            root->quitApplication();
        else
            QCoreApplication::quit();
    });
    ActivityHooks::setSinks(
        [](const QString& message, const QString& source) { LogService::instance().info(message, source); },
        [](const QString& id, const QString& name) { LogService::instance().logToolOpen(id, name); });
    window->installShell();

    if (options.maximize)
        window->showMaximized();
    else
        window->show();
    window->activateWindow();

    const std::optional<QString> toolId = openToolArgument(arguments);
    // Files or addresses after the tool id go to that tool's screen ("open with").
    if (toolId) ToolLaunch::setArguments(*toolId, openToolItems(arguments));
    if (toolId && !ToolRegistry::instance().findById(*toolId)) {
        std::fprintf(stderr, "tovik-box: no tool with the id \"%s\"; opening the main window\n", qPrintable(*toolId));
    }

    // Not waited for, once the window is up: the online state, the remote
    // documents and the widget process follow in the background. A tool asked
    // for on the command line opens once the tool status is known (fetched,
    // cached or bundled), so a tool under maintenance stays closed.
    ConnectivityController::instance().initialize();
    QPointer<MainWindow> target(window);
    RemoteConfigService::instance().fetchAll(window, [target, toolId] {
        if (!target || !toolId || !ToolRegistry::instance().findById(*toolId)) return;
        if (!target->openTool(*toolId))
            std::fprintf(stderr, "tovik-box: the tool \"%s\" is under maintenance; opening the main window\n",
                         qPrintable(*toolId));
    });
    TaskbarWidgetService::instance().syncWithSettings(false);
}

int runTaskbarWidgetMode(QApplication& app)
{
    Q_UNUSED(app);
    return runTaskbarWidget();
}
