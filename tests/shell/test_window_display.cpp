// Runs the real main-window start-up on an X server (xvfb-run) and checks the
// native window the user gets: title, size, centring, minimum size, frame.
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "main/GuardedApplication.h"
#include "main/StartUp.h"
#include "ui/MainShell.h"
#include "ui/MainWindow.h"
#include <QScreen>
#include <QtTest>

// Starts the application's real main-window path under xcb and checks the native window it
// produces: title, size, minimum size, frameless flag, centring in the available screen area and
// tablet layout. initTestCase must run first: it points the remote service hosts at a closed local
// port and reloads settings before start-up reads them.
class WindowDisplayTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    // Finds the main window among the top-level widgets, or returns null if start-up created none.
    static MainWindow* mainWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<MainWindow*>(w)) return m;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // The native window checks need a real X server, not the offscreen platform.
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run under xvfb-run");
        // Remote services point at a closed local port: start-up must not reach out.
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort());
        env.writeRaw(QStringLiteral("service_host_config"), closed);
        env.writeRaw(QStringLiteral("service_host_utility_api"), closed);
        SettingsController::instance().loadSettings();
    }

    void firstStartOpensCentredWindow()
    {
        runMainAppMode(*qApp, {});
        MainWindow* window = mainWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Tovik Box"));
        QCOMPARE(window->size(), QSize(1080, 700));
        QCOMPARE(window->minimumSize(), QSize(760, 540));
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        const QRect area = window->screen()->availableGeometry();
        // The centres may differ by a pixel or two because of integer rounding.
        QVERIFY(qAbs(window->geometry().center().x() - area.center().x()) <= 2);
        QVERIFY(qAbs(window->geometry().center().y() - area.center().y()) <= 2);
        QVERIFY(window->shell());
        QCOMPARE(window->shell()->layoutMode(), LayoutMode::tablet);

        // The title-bar switch changes the live window without losing its place.
        const QRect before = window->geometry();
        // Changing window flags hides the native window, so QTRY waits until it is shown again.
        SettingsController::instance().setDesktopTitlebar(false);
        QTRY_VERIFY(window->isVisible());
        QVERIFY(!window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->size(), before.size());
        SettingsController::instance().setDesktopTitlebar(true);
        QTRY_VERIFY(window->isVisible());
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        // Hidden at the end so the window does not stay on screen after the test.
        window->hide();
    }
};

int main(int argc, char** argv)
{
    // The application is created before the test object and any widget.
    GuardedApplication app(argc, argv);
    WindowDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_display.moc"
