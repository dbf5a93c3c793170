/*
 * Tests the shell's start-up decisions: reading the start mode and an open-tool id from the
 * command line, turning stored settings into window options, and keeping the program running when
 * an event handler or a wrapped callback throws. Before every test, init resets the stored
 * settings through TestEnvironment, so the settings-driven cases start from defaults. The suite
 * runs inside the GuardedApplication made in main. The guarded-zone case relies on it to report
 * the handler's exception, and reads the report back with captureStderr.
 */
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "core/Guarded.h"
#include "main/GuardedApplication.h"
#include "main/StartUp.h"
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {
// Runs f with stderr redirected to a file and returns what it printed.
template <typename F>
QByteArray captureStderr(F f)
{
    // If the temporary file cannot be opened, f is never called and an empty array comes back.
    QTemporaryFile file;
    if (!file.open()) return {};
    // Flushing before the swap keeps text already buffered by stdio out of the capture.
    std::fflush(stderr);
    // A duplicate of descriptor 2 is kept so the real stderr can be put back; dup2 then points
    // descriptor 2 at the temporary file.
    const int saved = dup(2);
    dup2(file.handle(), 2);
    f();
    // Flush again so everything f printed reaches the file before descriptor 2 is restored, or it
    // would be written to the real stderr later.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Writes went through descriptor 2, so the file is rewound before readAll.
    file.seek(0);
    return file.readAll();
}

class Thrower : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Only the User event throws; every other event goes through normal QObject handling.
        if (e->type() == QEvent::User) throw std::runtime_error("boom in handler");
        return QObject::event(e);
    }
};
}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Shared singleton: the reset in init is what isolates one test case from the next.
    SettingsController& s = SettingsController::instance();

private slots:
    void init() { env.resetSettings(); }

    void modeSelection_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("widget");
        QTest::newRow("none") << QStringList{} << false;
        // The switch counts anywhere in the list. It must match exactly and case-sensitively, with
        // no value or partial prefix.
        QTest::newRow("only switch") << QStringList{"--taskbar-widget"} << true;
        QTest::newRow("switch last") << QStringList{"--foo", "bar", "--taskbar-widget"} << true;
        QTest::newRow("upper case") << QStringList{"--TASKBAR-WIDGET"} << false;
        QTest::newRow("with value") << QStringList{"--taskbar-widget=1"} << false;
        QTest::newRow("prefix only") << QStringList{"--taskbar"} << false;
    }
    void modeSelection()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, widget);
        // The mode is reduced to a bool, so any mode other than taskbarWidget expects false.
        QCOMPARE(modeFromArguments(args) == StartMode::taskbarWidget, widget);
    }

    // Restore decision: restoreWindowPosition on and both saved width and height.
    void restoreDecision_data()
    {
        QTest::addColumn<bool>("restoreSetting");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("centered");
        QTest::addColumn<bool>("hasPosition");
        QTest::addColumn<bool>("maximize");
        const QVariantMap full{{"window_x", 40}, {"window_y", 50}, {"window_width", 900}, {"window_height", 650},
                               {"window_maximized", true}};
        const QVariantMap sizeOnly{{"window_width", 900}, {"window_height", 650}};
        const QVariantMap widthOnly{{"window_width", 900}, {"window_x", 1}, {"window_y", 2}};
        QTest::newRow("first start") << true << QVariantMap{} << QSize(1080, 700) << true << false << false;
        QTest::newRow("full restore") << true << full << QSize(900, 650) << false << true << true;
        QTest::newRow("size without position") << true << sizeOnly << QSize(900, 650) << false << false << false;
        QTest::newRow("restore off ignores all") << false << full << QSize(1080, 700) << true << false << false;
        // A width without a height falls back to the 1080x700 default and centering, and the
        // stored x and y are ignored.
        QTest::newRow("width without height") << true << widthOnly << QSize(1080, 700) << true << false << false;
    }
    void restoreDecision()
    {
        QFETCH(bool, restoreSetting);
        QFETCH(QVariantMap, stored);
        QFETCH(QSize, size);
        QFETCH(bool, centered);
        QFETCH(bool, hasPosition);
        QFETCH(bool, maximize);
        // Raw keys are written first and loadSettings runs afterwards, so the controller sees
        // them.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) env.writeRaw(it.key(), it.value());
        env.writeRaw(QStringLiteral("restore_window_position"), restoreSetting);
        s.loadSettings();
        const WindowOptions o = computeWindowOptions(s);
        QCOMPARE(o.size, size);
        QCOMPARE(o.centered, centered);
        QCOMPARE(o.position.has_value(), hasPosition);
        QCOMPARE(o.maximize, maximize);
        // Minimum size and title are the same in every row.
        QCOMPARE(o.minimumSize, QSize(760, 540));
        QCOMPARE(o.title, QStringLiteral("Tovik Box"));
        // Only the full row stores a position, x 40 and y 50.
        if (hasPosition) QCOMPARE(*o.position, QPoint(40, 50));
    }

    void titleBarSettingDecidesFrameless()
    {
        // With the reset defaults the window is frameless; turning the desktop title bar setting
        // off gives a framed window.
        QVERIFY(computeWindowOptions(s).frameless);
        s.setDesktopTitlebar(false);
        QVERIFY(!computeWindowOptions(s).frameless);
    }

    void openToolArgument_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("id");
        QTest::newRow("separate") << QStringList{"--open-tool", "json_formatter"} << "json_formatter";
        QTest::newRow("equals") << QStringList{"--open-tool=weather"} << "weather";
        // A trailing switch with no value yields no id, which shows here as an empty string.
        QTest::newRow("missing value") << QStringList{"--open-tool"} << "";
        QTest::newRow("absent") << QStringList{"x"} << "";
    }
    void openToolArgument()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, id);
        // The leading :: calls the free function, not this slot of the same name; value_or maps an
        // empty optional to an empty string.
        QCOMPARE(::openToolArgument(args).value_or(QString()), id);
    }

    void guardedZonePrintsAndGoesOn()
    {
        Thrower thrower;
        bool after = false;
        const QByteArray err = captureStderr([&] {
            // postEvent only queues the event; processEvents delivers it, so the throw happens
            // inside event dispatch.
            QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
            QCoreApplication::processEvents();
            // Calling the wrapped callable must print and swallow the exception, otherwise after
            // stays false.
            auto wrapped = Guarded::wrap([] { throw std::runtime_error("boom in continuation"); });
            wrapped();
            after = true;
        });
        QVERIFY(after);
        // The handler error must be the first thing printed, ahead of the continuation error.
        QVERIFY2(err.startsWith("[ERROR] boom in handler\n"), err.constData());
        QVERIFY(err.contains("[ERROR] boom in continuation\n"));
        // a stack trace follows each error line
        QVERIFY(err.count('\n') > 3);
    }
};

int main(int argc, char** argv)
{
    // The GuardedApplication must exist before qExec, since the guarded-zone test dispatches
    // events through it.
    GuardedApplication app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup.moc"
