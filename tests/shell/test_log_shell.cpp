// The shell's activity reaches the log page: start-up, page changes and two
// tool openings show up as entries of today.
#include "TestEnvironment.h"
#include "core/AppTheme.h"
#include "service/LogDatabase.h"
#include "service/LogService.h"
#include "ui/ActivityHooks.h"
#include "ui/MainShell.h"
#include "ui/MainWindow.h"
#include "ui/pages/LogPage.h"
#include "ui/pages/ServiceStatusPage.h"
#include "ui/widgets/NavigationPanels.h"
#include "controller/ToolRegistry.h"
#include "class/ApiConfig.h"
#include "service/ApiManager.h"
#include <QTemporaryDir>
#include <QtTest>

class LogShellTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    QTemporaryDir dir;

private slots:
    void shellActivityShowsOnTheLogPage()
    {
        // The theme is installed before any widget is created, so the window and its pages are
        // built with these colours.
        AppThemes::apply(AppThemes::getAppTheme(QColor(0xFF2196F3), true, false));
        ToolRegistry::instance().initialize();
        // The log file lives in the test's temporary directory; result() blocks until
        // initialisation has finished, and it must succeed or none of the entries checked below
        // would be stored.
        QVERIFY(LogService::instance().initialize(dir.filePath("logs.db")).result());
        // The same sinks as start-up connects.
        ActivityHooks::setSinks(
            [](const QString& message, const QString& source) { LogService::instance().info(message, source); },
            [](const QString& id, const QString& name) { LogService::instance().logToolOpen(id, name); });

        MainWindow window;
        // installShell builds the pages, and both are checked by type before the test drives them,
        // so a wrong page fails here rather than as a null dereference further down.
        window.installShell();
        window.resize(1080, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MainShell* shell = window.shell();
        QVERIFY(qobject_cast<LogPage*>(shell->pageWidget(ShellPage::logs)));
        QVERIFY(qobject_cast<ServiceStatusPage*>(shell->pageWidget(ShellPage::serviceStatus)));

        // The order of these steps fixes the expected list: two page changes and two tool openings
        // are logged after start-up. Read back newest first, the log page switch comes first and
        // the start-up entry fifth.
        shell->setPage(ShellPage::catalogue);
        QVERIFY(window.openTool("json_formatter"));
        window.popPage();
        QVERIFY(window.openTool("base64_codec"));
        window.popPage();
        shell->setPage(ShellPage::logs);

        auto* page = qobject_cast<LogPage*>(shell->pageWidget(ShellPage::logs));
        // The check is retried until the page is shown, has finished loading and holds at least
        // the five entries, or until the default timeout passes.
        QTRY_VERIFY(page->isVisible() && !page->isLoading() && page->loadedCount() >= 5);
        QStringList messages;
        for (const LogEntry& e : page->entries()) messages << e.message;
        QCOMPARE(messages.mid(0, 5), (QStringList{"切换到 日志", "打开工具: Base64 转换", "打开工具: JSON 格式化",
                                                  "切换到 工具箱", "应用启动"}));
        // Index 1 is the later of the two tool openings, so it must carry the Base64 tool's id and
        // the toolbox source in its detail.
        const LogEntry& tool = page->entries().at(1);
        QCOMPARE(tool.toolId, QStringLiteral("base64_codec"));
        QCOMPARE(tool.detail, QStringLiteral("{\"source\":\"toolbox\"}"));
        if (!qEnvironmentVariableIsEmpty("TOVIK_SHOTS")) {
            QTest::qWait(100);
            window.grab().save(qEnvironmentVariable("TOVIK_SHOTS") + "/shell_log_page.png");
        }

        // The status page lists the endpoint table in its groups.
        ApiManager& api = ApiManager::instance();
        // resetForTest clears the manager both before registering and at the end, so the endpoints
        // registered here stay out of other tests.
        api.resetForTest();
        for (ApiConfig c : ApiManager::defaultEndpoints()) {
            c.healthCheckIntervalMs = 0;  // no checks, no network
            api.registerApi(c);
        }
        shell->setPage(ShellPage::serviceStatus);
        auto* status = qobject_cast<ServiceStatusPage*>(shell->pageWidget(ShellPage::serviceStatus));
        QTRY_VERIFY(status->isVisible());
        // The count and the three group titles come from the default endpoint table registered
        // just above.
        QCOMPARE(status->countText(), QStringLiteral("26 个服务"));
        QCOMPARE(status->groupTitles(), (QStringList{"系统服务", "工具接口", "安全服务"}));
        if (!qEnvironmentVariableIsEmpty("TOVIK_SHOTS")) {
            QTest::qWait(100);
            window.grab().save(qEnvironmentVariable("TOVIK_SHOTS") + "/shell_status_page.png");
        }
        api.resetForTest();
        // waitForFinished blocks until the database has closed, before the test object and its
        // temporary directory are destroyed.
        LogDatabase::instance().close().waitForFinished();
    }
};

QTEST_MAIN(LogShellTest)
#include "test_log_shell.moc"
