/*
 * Tests the application root that ties the main window to the tray icon, the taskbar widget, saved
 * window bounds and the theme. Each test gets a new MainWindow with a TovikBoxApp owned by it,
 * whose tray availability, system dark preference and quit action are replaced by the test's
 * fields, so no real tray or exit is involved. Widget service calls are recorded and cleared once
 * the root exists, so each test compares only the sync and shutdown requests its own steps caused.
 * Settings are reset before every test; quitting destroys the window and the root with it, which
 * is why both are held through QPointer.
 */
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "main/StartUp.h"
#include "main/TovikBoxApp.h"
#include "service/TaskbarWidgetService.h"
#include "ui/MainWindow.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using Call = TaskbarWidgetService::Call;
using Type = TrayMenuItem::Type;

namespace {
// A sync call with force true stands for a forced restart of the widget; with false, for a plain
// update.
Call sync(bool force) { return {Call::Kind::sync, force}; }
const Call kShutdown{Call::Kind::shutdown, false};

// Depth-first list of "key:checked" for every check item of a menu tree.
QStringList checkStates(const QList<TrayMenuItem>& items)
{
    QStringList out;
    for (const TrayMenuItem& it : items) {
        if (it.type == Type::checkbox) out << it.key + (it.checked ? ":1" : ":0");
        out << checkStates(it.children);
    }
    return out;
}

// The same walk over the real QMenu handed to the tray.
QStringList checkStates(const QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            out << checkStates(a->menu());
        } else if (a->isCheckable()) {
            out << a->data().toString() + (a->isChecked() ? ":1" : ":0");
        }
    }
    return out;
}

// Submenu actions are skipped as matches, since a submenu header such as widget_menu carries a key
// too; the search goes depth first and returns the first leaf with the key.
QAction* findAction(const QMenu* menu, const QString& key)
{
    for (QAction* a : menu->actions()) {
        if (a->data().toString() == key && !a->menu()) return a;
        if (a->menu())
            if (QAction* found = findAction(a->menu(), key)) return found;
    }
    return nullptr;
}
}  // namespace

class RootTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    SettingsController& s = SettingsController::instance();
    TaskbarWidgetService& widget = TaskbarWidgetService::instance();
    // Quitting deletes the window and the root, and QPointer then reads as null, which closeButton
    // checks and cleanup relies on.
    QPointer<MainWindow> window;
    QPointer<TovikBoxApp> root;
    // Counts quit requests instead of ending the test process.
    int quits = 0;
    // Read through the lambdas given to the root, so a test can change tray availability or the
    // platform's colour scheme between steps.
    bool trayAvailable = true;
    bool systemDark = false;

    void makeRoot()
    {
        window = new MainWindow();
        root = new TovikBoxApp(window);
        root->setTrayAvailability([this] { return trayAvailable; });
        root->setSystemPrefersDark([this] { return systemDark; });
        root->setQuitHandler([this] { ++quits; });
    }

private slots:
    void init()
    {
        env.resetSettings();
        quits = 0;
        trayAvailable = true;
        systemDark = false;
        makeRoot();
        // Cleared after the root is built, so calls made during construction are not part of any
        // test's expected list.
        widget.clearCalls();
    }
    void cleanup()
    {
        // Deleting a null pointer does nothing, so this also works after a quit has already
        // destroyed the window; flushing deferred deletes then removes anything queued with
        // deleteLater.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- tray menu -----------------------------------------------------

    void trayMenuForDefaults()
    {
        // Built from settings alone, without a root; the tray's real QMenu is compared against it
        // further down.
        const QList<TrayMenuItem> menu = TovikBoxApp::buildTrayMenu(s);
        QCOMPARE(menu.size(), 4);
        QCOMPARE(menu[0].key, QStringLiteral("show"));
        QCOMPARE(menu[0].label, QStringLiteral("显示主窗口"));
        QCOMPARE(menu[1].type, Type::submenu);
        QCOMPARE(menu[1].key, QStringLiteral("widget_menu"));
        QCOMPARE(menu[1].label, QStringLiteral("任务栏小组件"));
        QCOMPARE(menu[2].type, Type::separator);
        QCOMPARE(menu[3].key, QStringLiteral("exit"));
        QCOMPARE(menu[3].label, QStringLiteral("退出"));

        const QList<TrayMenuItem>& sub = menu[1].children;
        QStringList shape;
        for (const TrayMenuItem& it : sub) shape << (it.type == Type::separator ? QStringLiteral("-") : it.key + u'=' + it.label);
        QCOMPARE(shape, (QStringList{"widget_enabled=启用小组件", "widget_compact=紧凑小尺寸", "widget_on_top=窗口置顶",
                                     "widget_click_through=点击穿透", "-", "widget_opacity_menu=透明度", "-",
                                     "widget_restart=重启小组件"}));
        QStringList opacity;
        // Index 5 of the submenu is the opacity submenu: four toggles and a separator come before
        // it.
        for (const TrayMenuItem& it : sub[5].children) opacity << it.key + u'=' + it.label;
        QCOMPARE(opacity, (QStringList{"widget_opacity_70=70%", "widget_opacity_80=80%", "widget_opacity_90=90%",
                                       "widget_opacity_100=100%"}));

        // defaults: widget off, compact and on top on, click-through off; 0.95 matches no opacity item
        QCOMPARE(checkStates(menu), (QStringList{"widget_enabled:0", "widget_compact:1", "widget_on_top:1",
                                                 "widget_click_through:0", "widget_opacity_70:0", "widget_opacity_80:0",
                                                 "widget_opacity_90:0", "widget_opacity_100:0"}));
        // the QMenu given to the tray carries the same items
        QCOMPARE(checkStates(root->trayMenu()), checkStates(menu));
        // The menu the root builds is the one installed as the tray icon's context menu.
        QCOMPARE(root->trayIcon()->contextMenu(), root->trayMenu());
    }

    // An item is checked when the current opacity is close to its value: 0.89 is 0.01 from 0.9 and
    // counts, 0.875 is 0.025 away and matches nothing.
    void opacityRule_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<QString>("checked");
        QTest::newRow("0.95 none") << 0.95 << "";
        QTest::newRow("exact 0.7") << 0.7 << "widget_opacity_70";
        QTest::newRow("0.805 within") << 0.805 << "widget_opacity_80";
        QTest::newRow("0.89 edge") << 0.89 << "widget_opacity_90";
        QTest::newRow("0.875 outside") << 0.875 << "";
        QTest::newRow("1.0") << 1.0 << "widget_opacity_100";
        QTest::newRow("0.5 none") << 0.5 << "";
    }
    void opacityRule()
    {
        QFETCH(double, current);
        QFETCH(QString, checked);
        QStringList on;
        for (int p : {70, 80, 90, 100}) {
            const TrayMenuItem it = TovikBoxApp::buildOpacityMenuItem(QStringLiteral("x"), p / 100.0, current);
            QCOMPARE(it.key, QStringLiteral("widget_opacity_%1").arg(p));
            if (it.checked) on << it.key;
        }
        // Joining the keys also proves at most one item is checked for each value.
        QCOMPARE(on.join(u','), checked);
    }

    // Choosing 90 % writes the setting, refreshes the menu and forces a widget restart.
    void choosingNinetyPercent()
    {
        QAction* action = findAction(root->trayMenu(), QStringLiteral("widget_opacity_90"));
        QVERIFY(action);
        // Triggering goes through the real QAction, as a click on the tray menu would.
        action->trigger();
        QCOMPARE(s.taskbarWidgetOpacity(), 0.9);
        const QStringList expected{"widget_opacity_70:0", "widget_opacity_80:0", "widget_opacity_90:1",
                                   "widget_opacity_100:0"};
        QCOMPARE(checkStates(TovikBoxApp::buildTrayMenu(s)).mid(4), expected);
        QCOMPARE(checkStates(root->trayMenu()).mid(4), expected);
        // The settings change causes a plain sync, and the opacity choice then forces a widget
        // restart.
        QCOMPARE(widget.calls(), (QList<Call>{sync(false), sync(true)}));
    }

    void toggles_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::function<bool()>>("value");
        QTest::newRow("enabled") << "widget_enabled" << std::function<bool()>([] { return SettingsController::instance().taskbarWidgetEnabled(); });
        QTest::newRow("compact") << "widget_compact" << std::function<bool()>([] { return SettingsController::instance().taskbarWidgetCompact(); });
        QTest::newRow("on top") << "widget_on_top" << std::function<bool()>([] { return SettingsController::instance().taskbarWidgetAlwaysOnTop(); });
        QTest::newRow("click through") << "widget_click_through" << std::function<bool()>([] { return SettingsController::instance().taskbarWidgetClickThrough(); });
    }
    // Each toggle flips its setting, refreshes the menu and forces a widget sync; toggling again
    // restores the value for the following rows.
    void toggles()
    {
        QFETCH(QString, key);
        QFETCH(std::function<bool()>, value);
        const bool before = value();
        root->onTrayMenuItemClick(key);
        QCOMPARE(value(), !before);
        // the notification asked for a plain sync, the toggle for a forced one
        QCOMPARE(widget.calls(), (QList<Call>{sync(false), sync(true)}));
        const QStringList states = checkStates(root->trayMenu());
        QVERIFY2(states.contains(key + (value() ? ":1" : ":0")), qPrintable(states.join(u' ')));
        // stored, not only in memory
        s.loadSettings();
        QCOMPARE(value(), !before);
        root->onTrayMenuItemClick(key);
        QCOMPARE(value(), before);
    }

    void restartUnknownAndShow()
    {
        root->onTrayMenuItemClick(QStringLiteral("widget_restart"));
        // Restart asks only for a forced sync and changes no setting, so no plain sync precedes
        // it.
        QCOMPARE(widget.calls(), (QList<Call>{sync(true)}));
        widget.clearCalls();
        // The submenu header and an unknown key are both ignored: no widget call and no quit.
        root->onTrayMenuItemClick(QStringLiteral("widget_menu"));
        root->onTrayMenuItemClick(QStringLiteral("no_such_key"));
        QVERIFY(widget.calls().isEmpty());
        QCOMPARE(quits, 0);
        // The window has never been shown, so it starts hidden.
        QVERIFY(window->isHidden());
        root->onTrayMenuItemClick(QStringLiteral("show"));
        QVERIFY(window->isVisible());
        window->hide();
        root->onTrayActivated(QSystemTrayIcon::Context);  // right button: the tray opens the menu
        QVERIFY(window->isHidden());
        root->onTrayActivated(QSystemTrayIcon::Trigger);  // left button
        QVERIFY(window->isVisible());
    }

    // ---- closing ---------------------------------------------------------

    void closeButton_data()
    {
        QTest::addColumn<bool>("minimizeToTray");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("hides");
        QTest::newRow("to tray") << true << true << true;
        QTest::newRow("to tray without a tray quits") << true << false << false;
        QTest::newRow("quit") << false << true << false;
        QTest::newRow("quit without tray") << false << false << false;
    }
    void closeButton()
    {
        QFETCH(bool, minimizeToTray);
        QFETCH(bool, tray);
        QFETCH(bool, hides);
        s.setMinimizeToTray(minimizeToTray);
        trayAvailable = tray;
        window->resize(700, 500);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        widget.clearCalls();
        // resized just before closing: only the quit itself can have saved 900 x 640
        window->resize(900, 640);

        window->close();
        if (hides) {
            QVERIFY(window);
            QVERIFY(window->isHidden());
            QCOMPARE(quits, 0);
            QVERIFY(widget.calls().isEmpty());
            // the tray's exit still ends the application
            root->onTrayMenuItemClick(QStringLiteral("exit"));
        }
        QCOMPARE(quits, 1);
        // A quit shuts the widget down exactly once.
        QCOMPARE(widget.calls(), QList<Call>{kShutdown});
        QCOMPARE(s.windowWidth().value_or(0), 900.0);
        QCOMPARE(s.windowHeight().value_or(0), 640.0);
        // Retried because the window is deleted later, not at once; the root goes with it since
        // the window owns it.
        QTRY_VERIFY(window.isNull());  // destroyed, and the root with it
        QVERIFY(root.isNull());
    }

    // ---- bounds ----------------------------------------------------------

    // The test drives the settle wait: with a long interval no stall of a busy
    // machine can end a burst early, and ending the wait is its own step.
    void boundsSavedWhenAMoveHasEnded()
    {
        auto* settle = root->findChild<QTimer*>(QStringLiteral("boundsSettleTimer"));
        QVERIFY(settle);
        QCOMPARE(settle->interval(), TovikBoxApp::kBoundsSettleMs);
        QVERIFY(settle->isSingleShot());
        // Setting the interval to zero restarts the single-shot timer so it fires at once; the
        // long interval is then put back for the next burst.
        auto endTheWait = [settle] {
            settle->setInterval(0);
            const bool ended = QTest::qWaitFor([settle] { return !settle->isActive(); });
            settle->setInterval(60000);
            return ended;
        };
        // A coarse timer may fire up to 5% of its interval early, which over 60 seconds would
        // break the remaining-time checks below.
        settle->setTimerType(Qt::PreciseTimer);  // a coarse one may shift by 5 % of the interval
        settle->setInterval(60000);
        window->resize(800, 600);
        window->move(10, 20);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(endTheWait());
        // Showing the window saved bounds of its own; resetting them means any value read later
        // comes from the moves below.
        env.resetSettings();  // forget what showing the window saved
        QVERIFY(!s.windowX());

        // a burst of moves is saved once, after it has settled; what is saved
        // is the client area (inside the frame the platform may draw)
        window->move(100, 120);
        QTRY_VERIFY(settle->isActive());
        // Some time has passed since the first move started the wait, so less than its full minute
        // remains.
        QTRY_VERIFY(settle->remainingTime() < 59800);
        window->move(110, 130);
        // The second move starts the wait again, giving back almost the full minute; nothing is
        // saved yet.
        QTRY_VERIFY(settle->remainingTime() > 59800);  // each move starts the wait again
        QVERIFY(!s.windowX());
        QVERIFY(endTheWait());
        // The saved position is the client area's, compared against geometry() and not against the
        // frame.
        QCOMPARE(s.windowX().value_or(-1), double(window->geometry().x()));
        QCOMPARE(s.windowY().value_or(-1), double(window->geometry().y()));

        // a second move, after a pause, is saved again
        window->move(300, 200);
        QTRY_VERIFY(settle->isActive());
        QVERIFY(endTheWait());
        QCOMPARE(s.windowX().value_or(-1), double(window->geometry().x()));
        QCOMPARE(s.windowY().value_or(-1), double(window->geometry().y()));
        QCOMPARE(s.windowWidth().value_or(-1), 800.0);
        QVERIFY(!s.windowMaximized());

        // resizing is saved the same way
        window->resize(820, 610);
        QTRY_VERIFY(settle->isActive());
        QVERIFY(endTheWait());
        QCOMPARE(s.windowWidth().value_or(-1), 820.0);
        QCOMPARE(s.windowHeight().value_or(-1), 610.0);
        // Restores the interval constant so later code on this root sees the usual settle delay.
        settle->setInterval(TovikBoxApp::kBoundsSettleMs);
    }

    // Quit and start again three times: the window comes back where it was,
    // maximised or not, with our own title bar or the system's (the offscreen
    // platform draws a frame around windows that have no own title bar).
    void boundsDoNotDriftAcrossRestarts_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("ownTitleBar");
        QTest::newRow("normal, own title bar") << false << true;
        QTest::newRow("normal, system title bar") << false << false;
        QTest::newRow("maximised, own title bar") << true << true;
        QTest::newRow("maximised, system title bar") << true << false;
    }
    // Three save-and-restore rounds starting from the same bounds; any frame offset added on save
    // or restore would show as drift by the second round.
    void boundsDoNotDriftAcrossRestarts()
    {
        QFETCH(bool, maximized);
        QFETCH(bool, ownTitleBar);
        s.setDesktopTitlebar(ownTitleBar);
        s.saveWindowBounds(200, 150, 900, 600, maximized);
        const QRect bounds(200, 150, 900, 600);
        for (int run = 1; run <= 3; ++run) {
            // Options are computed from the settings the previous round saved, as a real start-up
            // does.
            const WindowOptions options = computeWindowOptions(s);
            QCOMPARE(options.maximize, maximized);
            std::unique_ptr<MainWindow> w(new MainWindow());
            applyWindowOptions(w.get(), options);
            auto* app = new TovikBoxApp(w.get());
            // Without a tray and with a quit handler that does nothing, the window can be saved
            // and discarded without ending the test.
            app->setTrayAvailability([] { return false; });
            app->setQuitHandler([] {});
            if (options.maximize)
                w->showMaximized();
            else
                w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            // With the system title bar and a normal window, the platform's frame makes
            // frameGeometry differ from geometry, so the test covers the case where the two can be
            // confused.
            if (!ownTitleBar && !maximized) QVERIFY(w->frameGeometry() != w->geometry());  // a frame is drawn
            if (maximized) {
                QTRY_VERIFY(w->isMaximized());
            } else {
                QCOMPARE(w->geometry(), bounds);
            }
            // Called directly, as quitting would, so each round saves what the next one restores.
            app->saveWindowState();  // what quitting does
            const QRect saved(int(s.windowX().value_or(-1)), int(s.windowY().value_or(-1)),
                              int(s.windowWidth().value_or(-1)), int(s.windowHeight().value_or(-1)));
            QVERIFY2(saved == bounds, qPrintable(QStringLiteral("run %1 saved %2,%3 %4x%5")
                                                    .arg(run).arg(saved.x()).arg(saved.y()).arg(saved.width()).arg(saved.height())));
            QCOMPARE(s.windowMaximized(), maximized);
        }
    }

    // ---- theme -----------------------------------------------------------

    void rethemesOnlyWhenInputsChange()
    {
        s.setThemeMode(AppThemeMode::light);
        // themeInstallCount counts how often the theme was installed; checks are made relative to
        // its value here.
        const int base = root->themeInstallCount();
        s.setMinimizeToTray(true);  // no theme input
        // Pitch black only applies in dark mode, so neither change reinstalls the theme.
        s.setPitchBlack(true);      // no effect in light mode
        QCOMPARE(root->themeInstallCount(), base);

        // Pitch black is still on from above, so the dark theme gives a black window colour.
        s.setThemeMode(AppThemeMode::dark);  // dark, pitch black
        QCOMPARE(root->themeInstallCount(), base + 1);
        QVERIFY(AppThemes::current().pitchBlack);
        QCOMPARE(qApp->palette().color(QPalette::Window), QColor(0, 0, 0));
        s.setPitchBlack(false);
        QCOMPARE(root->themeInstallCount(), base + 2);
        // Turning pitch black off must give exactly the theme built from the same seed with both
        // flags off, both as palette and as style sheet.
        const AppTheme expected = AppThemes::getAppTheme(QColor::fromRgba(0xFF2196F3u), false, false);
        QCOMPARE(qApp->palette().color(QPalette::Window), expected.pageBackground);
        QCOMPARE(qApp->styleSheet(), AppThemes::styleSheet(expected));

        s.setSeedColor(0xFF4CAF50u);
        QCOMPARE(root->themeInstallCount(), base + 3);
        QCOMPARE(AppThemes::current().primary,
                 AppThemes::getAppTheme(QColor::fromRgba(0xFF4CAF50u), false, false).primary);
        // Setting the same seed again does not reinstall the theme.
        s.setSeedColor(0xFF4CAF50u);  // same value again
        QCOMPARE(root->themeInstallCount(), base + 3);
    }

    // The text scale setting is a theme input too: the whole interface grows.
    void fontScaleIsApplied()
    {
        const int base = root->themeInstallCount();
        QCOMPARE(QApplication::font().pixelSize(), 14);
        // The scale is applied in whole pixels: 14 times 1.2 is 16.8, giving 17.
        s.setFontSize(1.2);
        QCOMPARE(root->themeInstallCount(), base + 1);
        QCOMPARE(QApplication::font().pixelSize(), 17);
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("font-size: 29px")));  // headline 24 * 1.2
        s.setFontSize(1.0);
        QCOMPARE(QApplication::font().pixelSize(), 14);
    }

    // The title-bar switch changes the frame of the live window and keeps its place.
    void titleBarSwitchKeepsGeometry()
    {
        // Registering the window lets the title bar setting change it directly; it is detached
        // again at the end so later tests are not affected.
        s.setMainWindow(window);
        window->setWindowFlag(Qt::FramelessWindowHint, s.desktopTitlebar());
        window->setGeometry(120, 90, 900, 650);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect before = window->geometry();
        // Turning the setting off removes the frameless flag while the window stays visible and in
        // the same place.
        s.setDesktopTitlebar(false);
        QVERIFY(!window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), before);
        s.setDesktopTitlebar(true);
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->geometry(), before);
        s.setMainWindow(nullptr);
    }

    void systemModeFollowsThePlatform()
    {
        // In system mode the root asks the platform callback, here the systemDark field, on each
        // scheme change.
        s.setThemeMode(AppThemeMode::system);
        systemDark = false;
        root->onSystemColorSchemeChanged();
        QVERIFY(root->effectiveLight());
        QVERIFY(AppThemes::current().light);
        const int base = root->themeInstallCount();

        systemDark = true;
        root->onSystemColorSchemeChanged();
        QVERIFY(!root->effectiveLight());
        QVERIFY(!AppThemes::current().light);
        // Only the real change to dark reinstalls the theme; the first call, already light, counts
        // none.
        QCOMPARE(root->themeInstallCount(), base + 1);

        // an explicit mode ignores the platform
        s.setThemeMode(AppThemeMode::light);
        systemDark = false;
        root->onSystemColorSchemeChanged();
        systemDark = true;
        root->onSystemColorSchemeChanged();
        QVERIFY(AppThemes::current().light);
        QCOMPARE(root->themeInstallCount(), base + 2);
    }

    // A widget that exists before a re-theme shows the new colours at once.
    void openWidgetsAreRecoloured()
    {
        s.setThemeMode(AppThemeMode::light);
        QWidget child(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The child widget exists before the theme changes and is expected to follow it without
        // being recreated.
        const QColor before = child.palette().color(QPalette::Window);
        s.setThemeMode(AppThemeMode::dark);
        const QColor after = child.palette().color(QPalette::Window);
        QVERIFY(before != after);
        QCOMPARE(after, AppThemes::current().pageBackground);
        const QImage shot = window->grab().toImage();
        // The grabbed pixel shows the new colour is also painted, not just set in the palette.
        QCOMPARE(shot.pixelColor(5, 5), AppThemes::current().pageBackground);
    }
};

int main(int argc, char** argv)
{
    // A QApplication rather than a QCoreApplication is needed because these tests create and show
    // widgets.
    QApplication app(argc, argv);
    RootTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_root.moc"
