/*
 * Qt Test suite that drives a real MainWindow and its MainShell through layout changes,
 * navigation, search, tool pages, the drawer, greetings, health and maintenance marks, and a few
 * standalone widgets. initTestCase fills the tool registry once and routes ActivityHooks log and
 * tool-open events into two member lists that the tests then inspect. Before each test, init
 * resets settings and the tool controller, clears those lists and builds a fresh shown window.
 * cleanup destroys that window again. Table-driven tests pair a _data slot that adds rows with a
 * slot of the same name that fetches each row's columns.
 */
#include "TestEnvironment.h"
#include "class/ToolStatusInfo.h"
#include "controller/SettingsController.h"
#include "controller/ToolController.h"
#include "controller/ToolRegistry.h"
#include "tools/ToolBuilders.h"
#include "ui/ActivityHooks.h"
#include "ui/MainShell.h"
#include "ui/MainWindow.h"
#include "ui/kit/Chip.h"
#include "ui/kit/PageBar.h"
#include "ui/kit/WindowChrome.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include "ui/pages/Greeting.h"
#include "ui/pages/HomePage.h"
#include "ui/pages/ToolPage.h"
#include "ui/pages/ToolSearchPage.h"
#include "ui/pages/WelcomePage.h"
#include "ui/widgets/ApiHealthIndicator.h"
#include "ui/widgets/DesktopAppBar.h"
#include "ui/widgets/FramelessResizer.h"
#include "ui/widgets/InnerDrawer.h"
#include "ui/widgets/NavButton.h"
#include "ui/widgets/NavigationPanels.h"
#include "ui/widgets/ToolCard.h"
#include "ui/widgets/WinButton.h"
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include "core/AppTheme.h"
#include <QLineEdit>
#include <QListWidget>
#include "ShownText.h"
#include <QSet>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
// One captured activity-log entry: the message text and its source tag, which the tests expect to
// be "app", "nav" or "tool".
struct Logged {
    QString message, source;
};
}  // namespace

// Each private slot is one test; init and cleanup run around every slot, so window and both
// capture lists start fresh each time, while env and the installed sinks live for the whole run.
class ShellTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Appended in call order by the log sink from initTestCase; tests check its size and its last
    // entry.
    QList<Logged> logged;
    // Tool id and display name for every tool open reported through the tool-open sink.
    QList<QPair<QString, QString>> toolOpens;
    // Replaced in each init and reset in cleanup, so no test sees widgets left by the previous
    // one.
    std::unique_ptr<MainWindow> window;

    // Dereferences window, so it is only usable between init and cleanup.
    MainShell* shell() const { return window->shell(); }

private slots:
    void initTestCase()
    {
        // The registry is filled once for the whole run; later tests rely on its 60 entries and
        // look tools up by id.
        ToolRegistry::instance().initialize();
        // Both sinks capture this and append to the member lists; they are set only here, which is
        // why init merely clears the lists instead of reinstalling them.
        ActivityHooks::setSinks([this](const QString& m, const QString& s) { logged.append({m, s}); },
                                [this](const QString& id, const QString& name) { toolOpens.append({id, name}); });
    }

    void init()
    {
        // Clears settings written by an earlier test, such as recent tool ids, display mode or the
        // title bar option, before the new window exists.
        env.resetSettings();
        // The tool controller is a singleton, so its search, category and cached enabled answers
        // must be reset by hand between tests.
        ToolController::instance().resetForTest();
        // Drops any per-tool status source an earlier test installed, so tool health icons start
        // from a fresh source.
        setToolStatusSource({});
        // Cleared before the window is built, so the start-up entry logged by the new window is
        // the only one; startLogsAppStartOnce depends on this order.
        logged.clear();
        toolOpens.clear();
        window = std::make_unique<MainWindow>();
        window->installShell();
        // 1300 pixels wide gives the desktop layout, which layoutSwitchKeepsPage asserts before
        // shrinking the window.
        window->resize(1300, 800);
        window->show();
        // Waiting for exposure makes geometry, visibility and pixel grabs in the tests reflect a
        // shown window.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // Destroying the window here runs its teardown before the next init builds a new one.
        window.reset();
        // Clears the clock that greetingBoundaries and bannerAndCountLine pin to a fixed time, so
        // later tests do not inherit it.
        Greeting::setClock({});
    }

    void startLogsAppStartOnce()
    {
        // Exactly one entry is present because init cleared the list before building the window.
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged.first().message, QStringLiteral("应用启动"));
        QCOMPARE(logged.first().source, QStringLiteral("app"));
    }

    void layoutSwitchKeepsPage()
    {
        // Widths used below: 1300 gives desktop, 1000 tablet and 500 mobile; the chosen page must
        // survive every switch.
        shell()->setPage(ShellPage::serviceStatus);
        QCOMPARE(shell()->layoutMode(), LayoutMode::desktop);
        window->resize(1000, 800);
        // QTRY waits because the layout mode changes only after the resize is processed.
        QTRY_COMPARE(shell()->layoutMode(), LayoutMode::tablet);
        QCOMPARE(shell()->currentPage(), int(ShellPage::serviceStatus));
        for (NavButton* item : shell()->railBar()->items()) QVERIFY(!item->isSelected());  // rail has no entry for page 5
        window->resize(500, 800);
        QTRY_COMPARE(shell()->layoutMode(), LayoutMode::mobile);
        QCOMPARE(shell()->currentPage(), int(ShellPage::serviceStatus));
        // In the mobile layout the service-status page is highlighted as bottom bar index 4, and
        // its name becomes the mobile title.
        QCOMPARE(shell()->bottomBarHighlight(), 4);
        QVERIFY(shell()->bottomBarItems().at(4)->isSelected());
        QCOMPARE(shell()->mobileTitle(), QStringLiteral("服务状态"));
        window->resize(1300, 800);
        QTRY_COMPARE(shell()->layoutMode(), LayoutMode::desktop);
        // Back on desktop the page name moves to the app bar title.
        QCOMPARE(shell()->appBar()->title(), QStringLiteral("服务状态"));
    }

    void typingInTitleSearchJumpsToCatalogue()
    {
        HomePage* home = shell()->homePage();
        QSignalSpy spy(&ToolController::instance(), &ToolController::changed);
        // One typed letter jumps to the catalogue and stores the query at once, but filtering is
        // deferred: the grid still shows all 60 cards until ToolController::changed fires once
        // within one second.
        QTest::keyClicks(shell()->appBar()->searchField(), QStringLiteral("j"));
        QCOMPARE(shell()->currentPage(), int(ShellPage::catalogue));
        QCOMPARE(ToolController::instance().searchQuery(), QStringLiteral("j"));
        QCOMPARE(home->grid()->visibleCards().size(), 60);  // not filtered yet
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 1000);
        QVERIFY(home->grid()->visibleCards().size() < 60);
        // After the deferred update every card left visible must satisfy the registry's own match
        // rule for the query.
        for (ToolCard* c : home->grid()->visibleCards()) QVERIFY(ToolRegistry::matches(c->tool(), QStringLiteral("j")));
        // The jump to the catalogue is logged like any other page switch.
        QCOMPARE(logged.last().message, QStringLiteral("切换到 工具箱"));
        // The text stays in the field when navigating away.
        shell()->setPage(ShellPage::welcome);
        QCOMPARE(shell()->appBar()->searchField()->text(), QStringLiteral("j"));
    }

    void ctrlKFocusesSearchWithoutChangingPage()
    {
        shell()->setPage(ShellPage::about);
        // The window must be active, or the Ctrl+K shortcut never reaches it.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Focus moves to the shell first, so the search field cannot already hold focus before the
        // shortcut.
        shell()->setFocus();
        QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(shell()->appBar()->searchField()->hasFocus());
        QCOMPARE(shell()->currentPage(), int(ShellPage::about));
    }

    void selectingCurrentPageLogsNothingButCollapses()
    {
        window->resize(1000, 800);
        QTRY_COMPARE(shell()->layoutMode(), LayoutMode::tablet);
        // Tablet layout with the navigation expanded: choosing the current page again logs nothing
        // yet still collapses it, while choosing another page logs exactly one entry with source
        // "nav".
        shell()->setNavigationExpanded(true);
        // Logged size is converted to int so it compares with the int counts below.
        const int before = int(logged.size());
        shell()->setPage(ShellPage::welcome);
        QCOMPARE(logged.size(), before);
        QVERIFY(!shell()->navigationExpanded());
        shell()->setPage(ShellPage::settings);
        QCOMPARE(logged.size(), before + 1);
        QCOMPARE(logged.last().message, QStringLiteral("切换到 设置"));
        QCOMPARE(logged.last().source, QStringLiteral("nav"));
        // In the tablet layout the home button toggles the drawer instead of navigating.
        shell()->appBar()->homeButton()->click();
        QVERIFY(shell()->navigationExpanded());
        QCOMPARE(shell()->currentPage(), int(ShellPage::settings));
    }

    void maximiseButtonFollowsState()
    {
        DesktopAppBar* bar = shell()->appBar();
        // The maximise button label flips between two texts each time toggleMaximized is called
        // and returns to the first after two calls.
        QCOMPARE(bar->maximizeButton()->label(), QStringLiteral("最大化"));
        bar->toggleMaximized();
        QCOMPARE(bar->maximizeButton()->label(), QStringLiteral("还原"));
        bar->toggleMaximized();
        QCOMPARE(bar->maximizeButton()->label(), QStringLiteral("最大化"));
    }

    void frameEdgesResize()
    {
        // The resizer is a child of the window, found without knowing its owner.
        auto* resizer = window->findChild<FramelessResizer*>();
        QVERIFY(resizer);
        // Changing window flags hides a shown widget in Qt, hence show() after each change.
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        window->show();
        // Edge rule by example: x = 2 hits the left edge, the bottom-right pixel hits both right
        // and bottom, and (300, 300) is interior.
        QCOMPARE(resizer->edgesAt(QPoint(2, 300)), Qt::Edges(Qt::LeftEdge));
        QCOMPARE(resizer->edgesAt(QPoint(window->width() - 1, window->height() - 1)), Qt::RightEdge | Qt::BottomEdge);
        QCOMPARE(resizer->edgesAt(QPoint(300, 300)), Qt::Edges());
        window->setWindowFlag(Qt::FramelessWindowHint, false);
        window->show();
        QCOMPARE(resizer->edgesAt(QPoint(2, 300)), Qt::Edges());  // the platform frame resizes
    }

    void drawerReleaseRule_data()
    {
        // Rows pin the release rule: when still, 0.45 opens while 0.40 and 0.35 stay closed, so
        // the threshold is strict; a 400 fling overrides position in either direction.
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<bool>("opens");
        QTest::newRow("45% still") << 0.45 << 0.0 << true;
        QTest::newRow("35% still") << 0.35 << 0.0 << false;
        QTest::newRow("10% fast fling right") << 0.10 << 400.0 << true;
        QTest::newRow("90% fast fling left") << 0.90 << -400.0 << false;
        QTest::newRow("exactly 40%") << 0.40 << 0.0 << false;
    }
    void drawerReleaseRule()
    {
        QFETCH(double, progress);
        QFETCH(double, velocity);
        QFETCH(bool, opens);
        // opensOnRelease is static, so the rule is checked without any drawer widget.
        QCOMPARE(InnerDrawer::opensOnRelease(progress, velocity), opens);
    }

    void drawerDragAndTap()
    {
        window->resize(500, 800);
        // The inner drawer is checked in the mobile layout.
        QTRY_COMPARE(shell()->layoutMode(), LayoutMode::mobile);
        InnerDrawer* drawer = shell()->innerDrawer();
        // Worked values: start 0.2 plus a move of 0.25 × 235 gives exactly 0.45; start 0.9 with a
        // 300-unit move gives 1.0, so the result is capped at 1.0.
        QCOMPARE(InnerDrawer::dragProgress(0.2, 100, 100 + 0.25 * 235, 235), 0.45);
        QCOMPARE(InnerDrawer::dragProgress(0.9, 100, 400, 235), 1.0);
        // With animations off, opening and closing take effect at once, so the checks below need
        // no QTRY.
        SettingsController::instance().setAnimationsEnabled(false);
        drawer->openDrawer();
        QVERIFY(drawer->isOpen());
        QVERIFY(drawer->panel()->isVisible());
        // The panel's entries navigate and close the drawer.
        shell()->setPage(ShellPage::settings);
        // Navigating while open leaves progress at 0.0 with the content shown again.
        QCOMPARE(drawer->progress(), 0.0);
        QVERIFY(drawer->content()->isVisible());
    }

    void greetingBoundaries_data()
    {
        // Rows sit on both sides of each switch time: 05:59 is still night, 06:00 morning, 13:59
        // still midday, 14:00 afternoon, 18:00 evening.
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("title");
        QTest::newRow("05:59") << 5 << 59 << QStringLiteral("夜深了，注意休息 🌙");
        QTest::newRow("06:00") << 6 << 0 << QStringLiteral("早上好 ☀\uFE0F");
        QTest::newRow("13:59") << 13 << 59 << QStringLiteral("中午好 🌤\uFE0F");
        QTest::newRow("14:00") << 14 << 0 << QStringLiteral("下午好 ⛅");
        QTest::newRow("18:00") << 18 << 0 << QStringLiteral("晚上好 🌆");
    }
    void greetingBoundaries()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, title);
        // Only the time matters; the fixed date just completes the QDateTime. refresh() makes the
        // page read the pinned clock.
        Greeting::setClock([=] { return QDateTime(QDate(2026, 1, 1), QTime(hour, minute)); });
        shell()->welcomePage()->refresh();
        QCOMPARE(shell()->welcomePage()->title(), title);
    }

    void bannerAndCountLine()
    {
        // 09:00 pins the greeting part of the banner title.
        Greeting::setClock([] { return QDateTime(QDate(2026, 1, 1), QTime(9, 0)); });
        HomePage* home = shell()->homePage();
        ToolController::instance().setCategory(ToolCategory::all);
        // Leaving and returning to all makes the banner rebuild after the clock above was pinned.
        ToolController::instance().setCategory(ToolCategory::dev);
        ToolController::instance().setCategory(ToolCategory::all);
        QCOMPARE(home->bannerTitle(), QStringLiteral("早上好! 全部工具"));
        QCOMPARE(home->bannerSubtitle(), QStringLiteral("共 60 个工具"));
        // Query "ai" within the text category leaves one tool: the subtitle counts only matches,
        // while the count line shows matches over the full catalogue of 60.
        ToolController::instance().setSearchQuery(QStringLiteral("ai"));
        ToolController::instance().setCategory(ToolCategory::text);
        QCOMPARE(home->bannerSubtitle(), QStringLiteral("1 个工具"));
        QCOMPARE(home->countLine(), QStringLiteral("显示 1 / 60 个工具"));
        // Category chips are indexed by the ToolCategory value.
        QVERIFY(home->categoryChips().at(int(ToolCategory::text))->isChecked());
        ToolController::instance().setSearchQuery(QStringLiteral("zzzz"));
        // QTRY because filtering is deferred, as in the title-search test.
        QTRY_VERIFY(home->showsEmptyState());
    }

    void recentToolsSkipStaleIds()
    {
        // Eleven stored ids, two of them unknown ("gone_tool", "x"), leave nine valid ones in
        // stored order.
        env.writeRaw(QStringLiteral("recent_tool_ids"),
                     QStringList{"gone_tool", "weather", "json_formatter", "x", "bmi_calculator", "dns_query",
                                 "ip_lookup", "uuid_generator", "hmac_generator", "text_diff", "qr_generator"});
        // Settings are reloaded so the raw write is read back.
        SettingsController::instance().loadSettings();
        const auto eight = recentTools(8);
        // Trace: of the nine valid ids the first eight run from weather to text_diff, dropping
        // qr_generator; a limit of 5 ends at ip_lookup.
        QCOMPARE(eight.size(), 8);
        QCOMPARE(eight.first().id, QStringLiteral("weather"));
        QCOMPARE(eight.last().id, QStringLiteral("text_diff"));
        QCOMPARE(recentTools(5).last().id, QStringLiteral("ip_lookup"));
        shell()->welcomePage()->refresh();
        QCOMPARE(shell()->welcomePage()->recentChips().size(), 8);
        // A recent chip on the welcome page logs and opens the tool.
        shell()->welcomePage()->recentChips().first()->click();
        QCOMPARE(logged.last().message, QStringLiteral("打开工具: 全国详细天气"));
        QCOMPARE(logged.last().source, QStringLiteral("tool"));
        QCOMPARE(window->pageDepth(), 1);
    }

    void builderTableMatchesTheCatalogueBothWays()
    {
        const auto& builders = toolBuilders();
        // The builder table maps ids to builders: it must have one key per catalogue id, and a
        // non-null builder exactly where an id is registered.
        QCOMPARE(builders.size(), 60);
        QStringList catalogueIds;
        for (const ToolDefinition& t : ToolRegistry::instance().allTools()) {
            QVERIFY2(builders.contains(t.id), qPrintable(t.id));
            catalogueIds << t.id;
        }
        // Every registered screen belongs to a catalogue id and is the one the table builds.
        const QStringList registered = registeredToolIds();
        QVERIFY(registered.contains(QStringLiteral("json_formatter")));
        for (const QString& id : registered) {
            QVERIFY2(catalogueIds.contains(id), qPrintable(QStringLiteral("registered but not in the catalogue: ") + id));
            QVERIFY2(builders.value(id), qPrintable(id));
        }
        // Reverse check: a key has a builder if and only if its id is registered.
        for (auto it = builders.cbegin(); it != builders.cend(); ++it)
            QCOMPARE(bool(it.value()), registered.contains(it.key()));
    }

    void openingAToolLogsAndShowsItsPage()
    {
        // Opening reports id and display name once, puts the id first in recent tools, and pushes
        // a ToolPage.
        QVERIFY(window->openTool(QStringLiteral("calculator_tool")));
        QCOMPARE(toolOpens.size(), 1);
        QCOMPARE(toolOpens.first(), qMakePair(QStringLiteral("calculator_tool"), QStringLiteral("科学计算器")));
        auto* page = qobject_cast<ToolPage*>(window->topPage());
        QVERIFY(page);
        QCOMPARE(SettingsController::instance().recentToolIds().first(), QStringLiteral("calculator_tool"));
        auto* icon = page->findChild<ToolHealthIcon*>();
        // With no status source installed, the health icon shows the checking text.
        QCOMPARE(icon->tooltipText(), QStringLiteral("状态检查中"));
        // Esc pops the page.
        QTest::keyClick(page, Qt::Key_Escape);
        // Esc on the page itself pops it; unknown ids make openTool return false.
        QCOMPARE(window->pageDepth(), 0);
        QVERIFY(!window->openTool(QStringLiteral("no_such_tool")));
    }

    // Esc typed in a field belongs to the field; elsewhere on the tool page it goes back.
    void escapeLeavesTheToolPageOnlyOutsideTextInput()
    {
        // Key events and focus need an active window.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(window->openTool(QStringLiteral("json_formatter")));
        auto* page = qobject_cast<ToolPage*>(window->topPage());
        QVERIFY(page);
        // Editor and button are found by object name on the built json_formatter page.
        auto* editor = page->findChild<QPlainTextEdit*>(QStringLiteral("jsonInput"));
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("{\"a\":1}"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // Esc inside the editor neither pops the page nor changes the typed text.
        QCOMPARE(window->pageDepth(), 1);
        QCOMPARE(editor->toPlainText(), QStringLiteral("{\"a\":1}"));
        auto* button = page->findChild<QPushButton*>(QStringLiteral("formatButton"));
        QVERIFY(button);
        button->setFocus();
        // The same key on a button leaves the page.
        QTest::keyClick(button, Qt::Key_Escape);
        QCOMPARE(window->pageDepth(), 0);
    }

    // Over a tool the page bar stands in for the title bar: it carries the
    // window buttons while the own title bar is on, and a double click on it
    // maximises and restores the window.
    void toolPageBarControlsTheWindow()
    {
        QVERIFY(window->openTool(QStringLiteral("json_formatter")));
        // The bar is found by object name on the top page.
        auto* bar = window->topPage()->findChild<PageBar*>(QStringLiteral("toolPageBar"));
        QVERIFY(bar);
        QVERIFY(bar->windowButtons());
        QVERIFY(bar->windowButtons()->isVisible());
        // The window buttons follow the desktop title bar setting live, without reopening the
        // page.
        SettingsController::instance().setDesktopTitlebar(false);
        QVERIFY(!bar->windowButtons()->isVisible());
        SettingsController::instance().setDesktopTitlebar(true);
        QVERIFY(bar->windowButtons()->isVisible());
        QVERIFY(!window->isMaximized());
        // The bar's centre, away from the window buttons, so the double click lands on the bar
        // itself.
        const QPoint free(bar->width() / 2, bar->height() / 2);
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, free);
        // QTRY because the maximised state is reported back by the window system.
        QTRY_VERIFY(window->isMaximized());
        QCOMPARE(bar->windowButtons()->maximizeButton()->label(), QStringLiteral("还原"));
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, free);
        QTRY_VERIFY(!window->isMaximized());
    }

    void placeholderForToolsWithoutScreen()
    {
        // An entry without a registered screen (every catalogue tool may have one by now).
        ToolDefinition unbuilt = *ToolRegistry::instance().findById(QStringLiteral("json_formatter"));
        // A copy of a real definition with a new id has no registered screen, so the page shows
        // its placeholder text; it is built without the window.
        unbuilt.id = QStringLiteral("tool_without_screen");
        ToolPage page(unbuilt);
        QVERIFY(page.showsPlaceholder());
        auto* text = page.findChild<QLabel*>(QStringLiteral("placeholderText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("功能开发中..."));
    }

    void toolHealthIcon_data()
    {
        // Rules in the rows: no record is amber; down is red and uses its message or a default;
        // disabled is red and uses its lock reason or a default, unless health is healthy, which
        // is green; degraded is orange.
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("health");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lockReason");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("colour");  // "amber", "red", "green", "orange"
        QTest::newRow("no record") << false << true << int(ToolHealthStatus::unknown) << "" << "" << "状态检查中" << "amber";
        QTest::newRow("down with message") << true << true << int(ToolHealthStatus::down) << "接口维护" << "" << "接口维护" << "red";
        QTest::newRow("down no message") << true << true << int(ToolHealthStatus::down) << "" << "" << "工具可能不可用" << "red";
        QTest::newRow("disabled unknown") << true << false << int(ToolHealthStatus::unknown) << "" << "" << "工具已禁用" << "red";
        QTest::newRow("disabled with reason") << true << false << int(ToolHealthStatus::unknown) << "" << "源站关闭" << "源站关闭" << "red";
        QTest::newRow("disabled but healthy") << true << false << int(ToolHealthStatus::healthy) << "" << "" << "工具可用" << "green";
        QTest::newRow("degraded") << true << true << int(ToolHealthStatus::degraded) << "" << "" << "工具可能不稳定" << "orange";
        // Texts from the status server are shown as they are, never as markup.
        QTest::newRow("message with markup") << true << true << int(ToolHealthStatus::down) << "<img src=\"file:///etc/hostname\">"
                                             << "" << "<img src=\"file:///etc/hostname\">" << "red";
        QTest::newRow("reason with markup") << true << false << int(ToolHealthStatus::unknown) << "" << "<b>关闭</b> & 维护"
                                            << "<b>关闭</b> & 维护" << "red";
    }
    void toolHealthIcon()
    {
        QFETCH(bool, hasRecord);
        QFETCH(bool, enabled);
        QFETCH(int, health);
        QFETCH(QString, message);
        QFETCH(QString, lockReason);
        QFETCH(QString, tooltip);
        QFETCH(QString, colour);
        // The source copies the row values; lockReason is set only when non-empty, so the disabled
        // rows test both with and without a reason.
        setToolStatusSource([=](const QString&) -> std::optional<ToolStatusInfo> {
            if (!hasRecord) return std::nullopt;
            ToolStatusInfo info;
            info.enabled = enabled;
            info.healthStatus = ToolHealthStatus(health);
            info.message = message;
            if (!lockReason.isEmpty()) info.lockReason = lockReason;
            return info;
        });
        ToolHealthIcon icon(QStringLiteral("weather"));
        // shownToolTip turns the tooltip into the text a user sees, so the markup rows prove tags
        // and entities appear literally.
        QCOMPARE(shownToolTip(icon.tooltipText()), tooltip);
        const AppTheme& t = AppThemes::current();
        // The colour names map to theme colours; "orange" falls through to the warning colour.
        const QColor expected = colour == "amber" ? t.amber() : colour == "red" ? t.error : colour == "green" ? t.success() : t.warning();
        QCOMPARE(icon.color(), expected);
    }

    void disabledCardIgnoresTaps()
    {
        // Only gold_price is reported disabled.
        ToolController::instance().setStatusSource([](const QString& id) { return id != QLatin1String("gold_price"); });
        ToolController::instance().resetForTest();  // the catalogue already asked: first answers are cached
        ToolCard card(*ToolRegistry::instance().findById(QStringLiteral("gold_price")));
        QVERIFY(!card.isToolEnabled());
        QSignalSpy spy(&card, &ToolCard::activated);
        card.resize(200, 120);
        // (50, 50) lies inside the 200 × 120 card, so the click is a real tap; the disabled card
        // emits nothing while the enabled one emits once.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(spy.count(), 0);
        ToolCard ok(*ToolRegistry::instance().findById(QStringLiteral("weather")));
        ok.resize(200, 120);
        QSignalSpy okSpy(&ok, &ToolCard::activated);
        QTest::mouseClick(&ok, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(okSpy.count(), 1);
        // The all-enabled source is put back so later tests see every tool enabled.
        ToolController::instance().setStatusSource([](const QString&) { return true; });
    }

    void healthIndicatorWords_data()
    {
        // Each health state has one wording for the shell indicator and another for the welcome
        // chip; clicking the indicator always leads to the service-status page.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("indicator");
        QTest::addColumn<QString>("chip");
        QTest::newRow("unknown") << int(ApiHealthState::unknown) << "服务状态  检测中" << "检测中";
        QTest::newRow("healthy") << int(ApiHealthState::healthy) << "服务状态  正常" << "服务正常";
        QTest::newRow("degraded") << int(ApiHealthState::degraded) << "服务状态  部分降级" << "部分降级";
        QTest::newRow("unhealthy") << int(ApiHealthState::unhealthy) << "服务状态  异常" << "服务异常";
    }
    void healthIndicatorWords()
    {
        QFETCH(int, state);
        QFETCH(QString, indicator);
        QFETCH(QString, chip);
        shell()->setHealth(ApiHealthState(state));
        QCOMPARE(shell()->healthIndicator()->labelText(), indicator);
        QCOMPARE(shell()->welcomePage()->healthText(), chip);
        shell()->healthIndicator()->click();
        QCOMPARE(shell()->currentPage(), int(ShellPage::serviceStatus));
    }

    // The tool-status document arrives after the catalogue was built: the
    // card, its list row and the search result turn to "维护中", and no way in
    // opens the tool any more; a later document lifts it again.
    void maintenanceMarksFollowTheDocument()
    {
        ToolController& tools = ToolController::instance();
        // The shared set lets the test change answers after the source is installed;
        // renewToolStatus then re-asks.
        auto disabled = std::make_shared<QSet<QString>>();
        tools.setStatusSource([disabled](const QString& id) { return !disabled->contains(id); });
        shell()->setPage(ShellPage::catalogue);
        ToolCard* card = nullptr;
        // The card pointer is kept across the later display-mode switch to show the same card
        // object is updated.
        for (ToolCard* c : shell()->homePage()->grid()->visibleCards())
            if (c->tool().id == QLatin1String("weather")) card = c;
        QVERIFY(card && card->isToolEnabled());
        // Recording weather as recent prepares the recent-chip way in named further down.
        SettingsController::instance().recordRecentTool(QStringLiteral("weather"));
        window->showToolSearch();
        auto* search = qobject_cast<ToolSearchPage*>(window->topPage());
        QVERIFY(search);
        search->field()->setText(QStringLiteral("天气"));
        // Rows are found by the id in Qt::UserRole because the row text changes when marked.
        auto weatherRow = [search]() -> QListWidgetItem* {
            for (int i = 0; i < search->results()->count(); ++i)
                if (search->results()->item(i)->data(Qt::UserRole).toString() == QLatin1String("weather"))
                    return search->results()->item(i);
            return nullptr;
        };
        QVERIFY(weatherRow() && weatherRow()->flags().testFlag(Qt::ItemIsEnabled));

        disabled->insert(QStringLiteral("weather"));
        tools.renewToolStatus();  // what a new document does
        QVERIFY(!card->isToolEnabled());
        QVERIFY(!weatherRow()->flags().testFlag(Qt::ItemIsEnabled));
        QVERIFY(weatherRow()->text().contains(QStringLiteral("维护中")));
        // A click on the centre of the marked row must not open anything.
        QTest::mouseClick(search->results()->viewport(), Qt::LeftButton, {},
                          search->results()->visualItemRect(weatherRow()).center());
        QCOMPARE(window->topPage(), search);  // a marked row cannot be chosen
        // Pops the search page before the list-mode check.
        window->popPage();

        // The list mode shows the same cards.
        SettingsController::instance().setToolDisplayMode(QStringLiteral("list"));
        QVERIFY(!card->isToolEnabled());
        QSignalSpy taps(card, &ToolCard::activated);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        QCOMPARE(taps.count(), 0);
        // Every other way in goes through one gate: recent chips, search, start-up option.
        const int depth = window->pageDepth();
        // Both the shell request signal and a direct openTool are refused, the depth is unchanged
        // and the snackbar shows the maintenance text.
        emit shell()->toolRequested(QStringLiteral("weather"));
        QVERIFY(!window->openTool(QStringLiteral("weather")));
        QCOMPARE(window->pageDepth(), depth);
        QCOMPARE(Snackbar::currentText(window.get()), QStringLiteral("该工具正在维护中"));

        // Emptying the set and renewing again re-enables the card and lets the tool open, adding
        // one page.
        disabled->clear();
        tools.renewToolStatus();
        QVERIFY(card->isToolEnabled());
        QVERIFY(window->openTool(QStringLiteral("weather")));
        QCOMPARE(window->pageDepth(), depth + 1);
        // Restores the all-enabled source for later tests.
        tools.setStatusSource([](const QString&) { return true; });
    }

    // A tool goes into maintenance while its page is open: the page stays,
    // says so, its bolt turns red, and it cannot be opened again.
    void openPageLearnsOfMaintenance()
    {
        ToolController& tools = ToolController::instance();
        // One shared flag drives both sources: while true the detail source has no record, so the
        // bolt shows the checking text; once false it reports a lock reason.
        auto enabled = std::make_shared<bool>(true);
        tools.setStatusSource([enabled](const QString&) { return *enabled; });
        setToolStatusSource([enabled](const QString&) -> std::optional<ToolStatusInfo> {
            if (*enabled) return std::nullopt;
            ToolStatusInfo info;
            info.enabled = false;
            info.lockReason = QStringLiteral("接口升级");
            return info;
        });
        QVERIFY(window->openTool(QStringLiteral("weather")));
        auto* page = qobject_cast<ToolPage*>(window->topPage());
        QVERIFY(page);
        auto* bolt = page->findChild<ToolHealthIcon*>();
        QCOMPARE(bolt->tooltipText(), QStringLiteral("状态检查中"));

        *enabled = false;
        tools.renewToolStatus();
        // The open page stays on top and shows the maintenance snackbar, its bolt showing the lock
        // reason in the error colour.
        QCOMPARE(window->topPage(), page);
        QCOMPARE(Snackbar::currentText(page), QStringLiteral("该工具正在维护中"));
        QCOMPARE(bolt->tooltipText(), QStringLiteral("接口升级"));
        QCOMPARE(bolt->color(), AppThemes::current().error);
        window->popPage();
        // After popping, the tool can no longer be opened.
        QVERIFY(!window->openTool(QStringLiteral("weather")));
        tools.setStatusSource([](const QString&) { return true; });
    }

    // Colours baked into the announcement document follow a theme switch:
    // after light -> dark the text is light, not the old dark grey.
    void announcementFollowsTheTheme()
    {
        // Two themes are built from different seed colours and applied in turn.
        const AppTheme light = AppThemes::getAppTheme(QColor::fromRgba(0xFF2196F3u), true, false);
        const AppTheme dark = AppThemes::getAppTheme(QColor::fromRgba(0xFF4CAF50u), false, false);
        AppThemes::apply(light);
        WelcomePage* w = shell()->welcomePage();
        // The link colour tracks the primary colour of whichever theme is applied, including after
        // the text was set.
        w->setAnnouncement(QStringLiteral("新版本上线 <a href='https://example.com/'>详情</a>"));
        QCOMPARE(w->announcementLinkColor(), light.primary);
        AppThemes::apply(dark);
        QCOMPARE(w->announcementLinkColor(), dark.primary);
        // And on screen: the brightest text pixel is now light.
        auto* notes = w->findChild<QWidget*>(QStringLiteral("announcementText"));
        shell()->setPage(ShellPage::welcome);
        QTRY_VERIFY(notes->isVisible());
        // qGray runs 0–255; some pixel brighter than 180 shows light text on the dark theme.
        const QImage shot = notes->grab().toImage();
        int brightest = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) brightest = std::max(brightest, qGray(shot.pixel(x, y)));
        QVERIFY2(brightest > 180, "the announcement text is not light on the dark theme");
        // The light theme is applied again so later tests do not run on the dark one.
        AppThemes::apply(light);
    }

    void announcementHiddenWhenEmpty()
    {
        WelcomePage* w = shell()->welcomePage();
        // Hidden by default, shown for any markup text, hidden again for an empty string.
        QVERIFY(!w->announcementVisible());
        w->setAnnouncement(QStringLiteral("<b>新版本</b> 上线"));
        QVERIFY(w->announcementVisible());
        w->setAnnouncement(QString());
        QVERIFY(!w->announcementVisible());
    }

    void mobileSearchClearsQueryAndLogs()
    {
        // A stale query is set first to prove that opening from search clears it.
        ToolController::instance().setSearchQuery(QStringLiteral("天气"));
        window->showToolSearch();
        auto* search = qobject_cast<ToolSearchPage*>(window->topPage());
        QVERIFY(search);
        QTest::keyClicks(search->field(), QStringLiteral("qq"));
        // The name that starts with the text comes first (pinyin initials may add more).
        QVERIFY(search->results()->count() >= 1);
        // Emitting itemClicked directly selects the first row without depending on its on-screen
        // position.
        emit search->results()->itemClicked(search->results()->item(0));
        QCOMPARE(ToolController::instance().searchQuery(), QString());
        QCOMPARE(logged.last().message, QStringLiteral("搜索打开工具: QQ 信息"));
        QVERIFY(qobject_cast<ToolPage*>(window->topPage()));
        window->showToolSearch();
        search = qobject_cast<ToolSearchPage*>(window->topPage());
        QTest::keyClicks(search->field(), QStringLiteral("zzzz"));
        QVERIFY(search->showsEmptyState());
        // Esc on the search page returns to the tool page opened before.
        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY(qobject_cast<ToolPage*>(window->topPage()));
    }

    void copyActionAndSnackbar()
    {
        // One call copies the text and shows a notice; the notice is cleared within two seconds.
        copyWithNotice(shell(), QStringLiteral("hello"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello"));
        QCOMPARE(Snackbar::currentText(shell()), QStringLiteral("已复制"));
        QTRY_COMPARE_WITH_TIMEOUT(Snackbar::currentText(shell()), QString(), 2000);
    }

    void resultAreaErrorColouring()
    {
        ResultArea area;
        // The area shows a placeholder until filled; showError turns on error state with the theme
        // error colour, as #AARRGGBB, in its style sheet, and showResult clears it.
        QCOMPARE(area.placeholderText(), QStringLiteral("结果将显示在这里"));
        area.showError(QStringLiteral("格式化失败: x"));
        QVERIFY(area.isError());
        QVERIFY(area.styleSheet().contains(AppThemes::current().error.name(QColor::HexArgb)));
        area.showResult(QStringLiteral("ok"));
        QVERIFY(!area.isError());
        QCOMPARE(area.text(), QStringLiteral("ok"));
        // requestFailureText prefixes the given reason with a fixed label.
        QCOMPARE(requestFailureText(QStringLiteral("超时")), QStringLiteral("请求异常: 超时"));
    }
};

// QTEST_MAIN supplies main() with a QApplication and runs every private slot; the moc include is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(ShellTest)
#include "test_shell.moc"
