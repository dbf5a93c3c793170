/*
 * Tests the SettingsController singleton against the temporary settings store that TestEnvironment
 * provides. It covers the defaults on an empty store and the defaults returned when stored values
 * have the wrong type. It also checks that setters persist through loadSettings, which setters
 * emit changed, that clearCache removes only the remote document keys, and the rules for the
 * recent tools list. All tests share the one controller instance, so each relies on init resetting
 * the store before it runs.
 */
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

class SettingsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Bound once when the test object is built; every test talks to the same process-wide
    // controller.
    SettingsController& s = SettingsController::instance();

private slots:
    // Runs before every test function and every data row, so no value written by one case reaches
    // the next.
    void init() { env.resetSettings(); }

    void defaultsOnEmptyStore()
    {
        QCOMPARE(s.themeMode(), AppThemeMode::system);
        QCOMPARE(s.seedColor(), 0xFF2196F3u);
        QCOMPARE(s.cardOpacity(), 0.7);
        QVERIFY(s.desktopTitlebar());
        QVERIFY(s.recentToolIds().isEmpty());
        // Window geometry is held as optionals, and a fresh store leaves them empty.
        QVERIFY(!s.windowX() && !s.windowWidth());
        QCOMPARE(s.proxyMode(), QStringLiteral("system"));
        QCOMPARE(s.proxyPort(), 7890);
        QCOMPARE(s.logRetentionCount(), 500);
        QCOMPARE(s.proxyTestTimeoutSeconds(), 6);
        QVERIFY(s.taskbarWidgetCompact());
        QVERIFY(!s.taskbarWidgetClickThrough());
        QCOMPARE(s.taskbarWidgetOpacity(), 0.95);
        QCOMPARE(s.taskbarWidgetRefreshSeconds(), 2);
        QVERIFY(s.restoreWindowPosition());
    }

    // Stored values of the wrong type read as the default, never crash.
    void badValuesReadAsDefaults_data()
    {
        // Each row holds the raw contents of the settings file for one bad case.
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("theme names no mode") << QByteArray("[General]\ntheme=blue\n");
        QTest::newRow("seed colour is text") << QByteArray("[General]\nseed_color=purple\n");
        QTest::newRow("seed colour out of range") << QByteArray("[General]\nseed_color=99999999999\n");
        QTest::newRow("bool is garbage") << QByteArray("[General]\ncompact=1\ntaskbar_widget_compact=maybe\n");
        QTest::newRow("port is a fraction") << QByteArray("[General]\nproxy_port=80.5\n");
        QTest::newRow("opacity is nan") << QByteArray("[General]\ntaskbar_widget_opacity=nan\n");
        // The explicit length 14 keeps the leading NUL and the bytes after it; the char pointer
        // constructor would stop at the first NUL.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01\x02=\x03\n", 14);
        QTest::newRow("width is a list") << QByteArray("[General]\nwindow_width=1, 2\n");
    }
    // Whatever the row wrote, every getter checked here must fall back to its default, including
    // keys the row did not touch.
    void badValuesReadAsDefaults()
    {
        QFETCH(QByteArray, ini);
        env.writeSettingsFile(ini);
        QCOMPARE(s.themeMode(), AppThemeMode::system);
        QCOMPARE(s.seedColor(), 0xFF2196F3u);
        QVERIFY(s.taskbarWidgetCompact());
        QCOMPARE(s.proxyPort(), 7890);
        QCOMPARE(s.taskbarWidgetOpacity(), 0.95);
        QVERIFY(!s.windowWidth());
    }

    void valuesRoundTripThroughTheStore()
    {
        s.setThemeMode(AppThemeMode::dark);
        s.setSeedColor(0xFF4CAF50u);
        s.setCardOpacity(0.4);
        s.setProxyHost(QStringLiteral("127.0.0.1"));
        s.setProxyPort(8080);
        s.setLogRetentionCount(0);
        s.setTaskbarWidgetOpacity(0.8);
        // A fractional position is stored as a double: the x of 10.5 must read back unchanged.
        s.saveWindowBounds(10.5, 20, 900, 600, true);
        // Reloads from the store before the comparisons, so they check what was written and not
        // only what the setters left in memory.
        s.loadSettings();
        QCOMPARE(s.themeMode(), AppThemeMode::dark);
        QCOMPARE(s.seedColor(), 0xFF4CAF50u);
        QCOMPARE(s.cardOpacity(), 0.4);
        QCOMPARE(s.proxyHost(), QStringLiteral("127.0.0.1"));
        QCOMPARE(s.proxyPort(), 8080);
        QCOMPARE(s.logRetentionCount(), 0);
        QCOMPARE(s.taskbarWidgetOpacity(), 0.8);
        QCOMPARE(*s.windowX(), 10.5);
        QCOMPARE(*s.windowHeight(), 600.0);
        QVERIFY(s.windowMaximized());
    }

    void notifyRules()
    {
        // Counts changed emissions from here on. The first four calls must be silent, while
        // enabling the proxy and clearing recent tools emit once each.
        QSignalSpy spy(&s, &SettingsController::changed);
        s.setProxyHost(QStringLiteral("h"));
        s.setProxyPort(1);
        s.saveWindowBounds(1, 2, 3, 4, false);
        s.clearCache();
        QCOMPARE(spy.count(), 0);
        s.setProxyEnabled(true);
        QCOMPARE(spy.count(), 1);
        s.clearRecentTools();
        QCOMPARE(spy.count(), 2);
    }

    void clearCacheRemovesOnlyRemoteDocuments()
    {
        // Written behind the controller's back, as keys a remote configuration fetch would leave
        // in the store.
        env.writeRaw(QStringLiteral("remote_config_tool-status"), QStringLiteral("{}"));
        env.writeRaw(QStringLiteral("remote_config_tool-status_time"), 123);
        s.setProxyHost(QStringLiteral("proxy.local"));
        s.clearCache();
        // Opens a separate QSettings over the same store, owned by the unique_ptr, to see what
        // actually remains on disk.
        std::unique_ptr<QSettings> store(SettingsController::openStore());
        QVERIFY(!store->contains(QStringLiteral("remote_config_tool-status")));
        QVERIFY(!store->contains(QStringLiteral("remote_config_tool-status_time")));
        QCOMPARE(store->value(QStringLiteral("proxy_host")).toString(), QStringLiteral("proxy.local"));
        QCOMPARE(s.proxyHost(), QStringLiteral("proxy.local"));
    }

    void recentToolsNewestFirstNoDuplicatesCapped()
    {
        // Recording "a" again moves it to the front instead of adding a duplicate.
        s.recordRecentTool(QStringLiteral("a"));
        s.recordRecentTool(QStringLiteral("b"));
        s.recordRecentTool(QStringLiteral("a"));
        QCOMPARE(s.recentToolIds(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // Thirty more ids overflow the list. The oldest entries are dropped at kMaxRecentTools,
        // and the last one recorded, "29", is first.
        for (int i = 0; i < 30; ++i) s.recordRecentTool(QString::number(i));
        QCOMPARE(s.recentToolIds().size(), SettingsController::kMaxRecentTools);
        QCOMPARE(s.recentToolIds().first(), QStringLiteral("29"));
        // The cap also holds for the persisted list after a reload.
        s.loadSettings();
        QCOMPARE(s.recentToolIds().size(), SettingsController::kMaxRecentTools);
        // Clearing must reach the store too, since the list is still empty after reloading.
        s.clearRecentTools();
        s.loadSettings();
        QVERIFY(s.recentToolIds().isEmpty());
    }

    // The persisted list must come back as a one-element list after a reload, not empty or
    // altered.
    void singleRecentToolSurvivesReload()
    {
        s.recordRecentTool(QStringLiteral("json_formatter"));
        s.loadSettings();
        QCOMPARE(s.recentToolIds(), QStringList{QStringLiteral("json_formatter")});
    }
};

// Runs without a GUI application object, since these tests build no widgets.
QTEST_GUILESS_MAIN(SettingsTest)
#include "test_settings.moc"
