/*
 * Drives the log page widget against a real log database stored in a temporary directory. Before
 * each test the settings are reset and the database file, with its WAL and shared-memory
 * companions, is deleted and created again, so every test starts from an empty store. After each
 * test the hosting window is destroyed. Entries are written through LogService and can be moved to
 * an older day by rewriting the date column over a second SQLite connection. The page is then
 * opened in a window and waited on until its asynchronous load finishes.
 */
#include "TestEnvironment.h"
#include "core/AppTheme.h"
#include "service/LogDatabase.h"
#include "service/LogService.h"
#include "ui/kit/Snackbar.h"
#include "ui/pages/LogPage.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// Screenshots are written only when the TOVIK_SHOTS environment variable names a directory;
// otherwise the call does nothing.
void saveShot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TOVIK_SHOTS");
    if (!dir.isEmpty()) w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
}  // namespace

class LogPageTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // The directory lives as long as the test object, so the database files stay in it across all
    // test functions.
    QTemporaryDir dir;
    LogDatabase& db = LogDatabase::instance();
    // Computed once, in the page's own date format (for example 2024-01-05), so it can be compared
    // with selectedDate and passed to setSelectedDate.
    const QString today = LogPage::formatDate(QDate::currentDate());
    // The window owns the page as its child, so resetting it in cleanup also deletes the page.
    std::unique_ptr<QWidget> window;
    LogPage* page = nullptr;

    void write(const QString& message, LogLevel level = LogLevel::info, const QString& category = "app",
               const QString& detail = {}, const QString& toolId = {}, const QString& toolName = {})
    {
        // result() waits for the asynchronous write to finish; only a value above zero counts as a
        // successful write.
        QVERIFY(LogService::instance().log(message, category, detail, level, toolId, toolName).result() > 0);
    }
    void moveToDay(const QString& date)
    {
        // The writer stamps "now"; older days are made by rewriting the date column.
        QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", "probe");
        probe.setDatabaseName(db.path());
        QVERIFY(probe.open());
        QSqlQuery q(probe);
        // The statement has no WHERE clause, so every existing row moves to the given day; entries
        // meant for today must therefore be written after this call.
        q.prepare("UPDATE logs SET date = ?");
        q.addBindValue(date);
        QVERIFY(q.exec());
        // The query and the database handle are released before removeDatabase, because Qt warns
        // when a connection that is still in use is removed.
        q = QSqlQuery();
        probe.close();
        probe = {};
        QSqlDatabase::removeDatabase("probe");
    }
    void openPage()
    {
        window = std::make_unique<QWidget>();
        // The fixed size keeps the scroll range and card positions stable, and later tests rely on
        // that, for example when they pick cards above y 200.
        window->resize(900, 640);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new LogPage(window.get());
        layout->addWidget(page);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        waitIdle();
    }
    void waitIdle()
    {
        // The first wait covers the initial load; after the layout settles, reaching the scroll
        // end can start another load, hence the second wait.
        QTRY_VERIFY(!page->isLoading());
        QTest::qWait(20);  // let the layout settle (scroll range)
        QTRY_VERIFY(!page->isLoading());
    }
    // The page is expected to hold a single scroll area, and its vertical bar drives paging.
    QScrollBar* bar() { return page->findChild<QScrollArea*>()->verticalScrollBar(); }
    QString emptyTitle()
    {
        auto* l = page->findChild<QLabel*>("emptyTitle");
        // Returns an empty string when the label is missing or hidden, so a visible list reads as
        // no empty state.
        return l && l->isVisible() ? l->text() : QString();
    }

private slots:
    void initTestCase()
    {
        AppThemes::apply(AppThemes::getAppTheme(QColor(0xFF2196F3), true, false));
    }
    void init()
    {
        env.resetSettings();
        // The singleton database stays open between tests and must be closed before its files can
        // be deleted.
        QVERIFY(db.close().result());
        QFile::remove(dir.filePath("logs.db"));
        QFile::remove(dir.filePath("logs.db-wal"));
        QFile::remove(dir.filePath("logs.db-shm"));
        QVERIFY(db.initialize(dir.filePath("logs.db")).result());
    }
    void cleanup()
    {
        window.reset();
        page = nullptr;
    }

    void pagesLoadWhileScrolling()
    {
        for (int i = 1; i <= 120; ++i)
            write(QStringLiteral("条目 %1").arg(i), i % 3 ? LogLevel::info : LogLevel::warning);
        openPage();
        // The first page holds 50 entries, newest first, so the first entry shown is number 120.
        QCOMPARE(page->loadedCount(), 50);
        QVERIFY(page->hasMore());
        QCOMPARE(page->entries().first().message, QStringLiteral("条目 120"));
        // The counts cover the whole day, not only the loaded page.
        QCOMPARE(page->counts().value("total").toInt(), 120);
        QCOMPARE(page->counts().value("warning").toInt(), 40);
        saveShot(*window, "log_page");

        // "复制日志" copies only what is loaded.
        page->findChild<QToolButton*>("copyLogs")->click();
        // No entry here has a detail, so each copied entry takes one line: 49 newlines mean 50
        // entries.
        QCOMPARE(QGuiApplication::clipboard()->text().count('\n') + 1, 50);
        QCOMPARE(Snackbar::currentText(page), QStringLiteral("已复制 50 条日志到剪贴板"));

        // Pages of 50 give 50, then 100, then 120; the last page holds only 20.
        const QList<int> expected{100, 120};
        for (int n : expected) {
            // Scrolled to the end (again, should the range still grow): the next page loads.
            QTRY_VERIFY((bar()->setValue(bar()->maximum()), page->loadedCount() >= n));
            QCOMPARE(page->loadedCount(), n);
            waitIdle();
        }
        QVERIFY(!page->hasMore());
        QCOMPARE(page->entries().last().message, QStringLiteral("条目 1"));
        // With no more pages left, scrolling to the end again must load nothing.
        bar()->setValue(bar()->maximum());
        QTest::qWait(50);
        QCOMPARE(page->loadedCount(), 120);
    }

    void filtersAndEmptyStates()
    {
        openPage();
        QCOMPARE(emptyTitle(), QStringLiteral("当天暂无日志记录"));
        QVERIFY(!page->findChild<QToolButton*>("copyLogs")->isEnabled());
        QVERIFY(!page->findChild<QToolButton*>("clearLogs")->isEnabled());

        write("切换到 工具箱", LogLevel::info, "nav");
        write("API请求: weather (12ms)", LogLevel::info, "api");
        write("API请求失败: ip-query", LogLevel::error, "api");
        // A write for today makes the page reload while it shows today; waitIdle waits for that
        // reload.
        waitIdle();  // today's changes reload the shown page
        QCOMPARE(page->loadedCount(), 3);
        QVERIFY(page->findChild<QToolButton*>("clearLogs")->isEnabled());

        // Searching "api" finds the entries by their category; no delay.
        page->findChild<QLineEdit*>("logSearch")->setText("api");
        waitIdle();
        QCOMPARE(page->loadedCount(), 2);
        // When a search finds nothing, the page shows a different empty title from the one for an
        // empty day, and also shows the hint.
        page->findChild<QLineEdit*>("logSearch")->setText("nichts");
        waitIdle();
        QCOMPARE(emptyTitle(), QStringLiteral("没有匹配的日志"));
        QVERIFY(page->findChild<QLabel*>("emptyHint")->isVisible());
        saveShot(*window, "log_page_no_match");
        page->findChild<QLineEdit*>("logSearch")->clear();
        waitIdle();
        QCOMPARE(page->loadedCount(), 3);

        // "错误" twice returns to all levels.
        auto* errorBadge = page->findChild<QAbstractButton*>("levelBadge3");
        QTest::mouseClick(errorBadge, Qt::LeftButton);
        waitIdle();
        QCOMPARE(page->levelFilter(), std::optional<LogLevel>(LogLevel::error));
        QCOMPARE(page->loadedCount(), 1);
        QVERIFY(errorBadge->isChecked());
        QTest::mouseClick(errorBadge, Qt::LeftButton);
        waitIdle();
        QCOMPARE(page->levelFilter(), std::nullopt);
        QCOMPARE(page->loadedCount(), 3);
        QVERIFY(page->findChild<QAbstractButton*>("levelBadge0")->isChecked());
    }

    void typingDuringALoadEndsWithTheLastText()
    {
        // Odd values of i write "alpha", which gives 30 of 60 entries; 30 is below the page size,
        // so a single page holds them all.
        for (int i = 0; i < 60; ++i) write(i % 2 ? "alpha" : "beta");
        openPage();
        auto* field = page->findChild<QLineEdit*>("logSearch");
        // Each text change may start a new load; the page must end up showing the result for the
        // last text, "alp".
        field->setText("a");
        field->setText("al");
        field->setText("alp");
        waitIdle();
        QCOMPARE(page->loadedCount(), 30);
        for (const LogEntry& e : page->entries()) QCOMPARE(e.message, QStringLiteral("alpha"));
    }

    void pastDayIgnoresNewEntries()
    {
        write("alt");
        moveToDay("2024-03-01");
        openPage();
        page->setSelectedDate("2024-03-01");
        waitIdle();
        QCOMPARE(page->loadedCount(), 1);
        QCOMPARE(static_cast<QAbstractButton*>(page->findChild<QAbstractButton*>("dateChip"))->text(),
                 QStringLiteral("2024-03-01"));
        QSignalSpy loads(page, &LogPage::loaded);
        // A new entry is stamped today, so the page that shows a past day must not reload; no
        // loaded signal may fire within 100 ms.
        LogService::instance().info("neu");
        QTest::qWait(100);
        QCOMPARE(loads.count(), 0);

        page->setSelectedDate(today);
        waitIdle();
        QCOMPARE(page->findChild<QAbstractButton*>("dateChip")->text(), QStringLiteral("今天"));
        // "alt" was moved to the past day, so today holds only the new entry.
        QCOMPARE(page->loadedCount(), 1);
        QCOMPARE(page->entries().first().message, QStringLiteral("neu"));
    }

    void datePickerRange()
    {
        openPage();
        QTest::mouseClick(page->findChild<QAbstractButton*>("dateChip"), Qt::LeftButton);
        auto* calendar = page->findChild<QCalendarWidget*>();
        QVERIFY(calendar);
        // The picker allows dates from 2024-01-01 up to today and opens on today.
        QCOMPARE(calendar->minimumDate(), QDate(2024, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate::currentDate());
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        saveShot(*calendar->window(), "log_date_picker");
        // The click signal is emitted directly instead of clicking a cell; the leap day picked
        // holds no entries, so the empty state shows.
        emit calendar->clicked(QDate(2024, 2, 29));
        QCOMPARE(page->selectedDate(), QStringLiteral("2024-02-29"));
        waitIdle();
        QCOMPARE(emptyTitle(), QStringLiteral("当天暂无日志记录"));
    }

    void oneCardOpenWithPrettyDetail()
    {
        write("打开工具: JSON格式化", LogLevel::info, "tool", "{\"source\":\"toolbox\",\"n\":[1,2]}", "json_formatter",
              "JSON格式化");
        write("API请求失败: ip-query", LogLevel::error, "api", "not json");
        openPage();
        QList<QWidget*> cards;
        // The loop keeps direct children of the list that are visible, carry a label, sit in the
        // top 200 px and are taller than 40 px, which is how the entry cards are picked out.
        for (QWidget* w : page->findChild<QWidget*>("logList")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->inherits("QWidget") && w->findChild<QLabel*>() && w->y() < 200 &&
                w->height() > 40)
                cards << w;
        // Entries are shown newest first, so cards[0] is the API entry with a plain-text detail
        // and cards[1] is the tool entry with a JSON detail.
        QCOMPARE(cards.size(), 2);
        // The click at (40, 20) lands inside the top part of the card, which toggles it.
        QTest::mouseClick(cards[1], Qt::LeftButton, {}, QPoint(40, 20));
        QCOMPARE(page->expandedIndex(), 1);
        auto* detail = cards[1]->findChild<QLabel*>("logDetail");
        QVERIFY(detail);
        // The JSON detail is pretty-printed with two-space indent, keeps its key order, and puts
        // each array element on its own line.
        QCOMPARE(detail->text(), QStringLiteral("{\n  \"source\": \"toolbox\",\n  \"n\": [\n    1,\n    2\n  ]\n}"));
        // Opening another card closes the first one; at most one card is expanded at a time.
        QTest::mouseClick(cards[0], Qt::LeftButton, {}, QPoint(40, 20));
        QCOMPARE(page->expandedIndex(), 0);
        QVERIFY(!detail->isVisible());
        QCOMPARE(cards[0]->findChild<QLabel*>("logDetail")->text(), QStringLiteral("not json"));
        QTest::qWait(50);
        saveShot(*window, "log_page_expanded");
        // Clicking the open card again collapses it, and -1 means no card is expanded.
        QTest::mouseClick(cards[0], Qt::LeftButton, {}, QPoint(40, 20));
        QCOMPARE(page->expandedIndex(), -1);
    }

    void clearAfterConfirmation()
    {
        write("eins");
        write("zwei");
        // The two entries now sit on a past day and "heute" stays on today, so the check below
        // shows that clearing removes every day, not only the one shown.
        moveToDay("2024-05-01");
        write("heute");
        openPage();
        page->findChild<QToolButton*>("clearLogs")->click();
        auto* box = page->findChild<QMessageBox*>("confirmClear");
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("确认"));
        QCOMPARE(box->text(), QStringLiteral("确定清除所有日志？"));
        QPushButton* cancel = nullptr;
        QPushButton* clear = nullptr;
        for (auto* b : box->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("取消")) cancel = b;
            if (b->text() == QStringLiteral("清除")) clear = b;
        }
        QVERIFY(cancel && clear);
        cancel->click();
        // The box goes away asynchronously after an answer, hence the retrying check; cancelling
        // must leave both past entries in place.
        QTRY_VERIFY(!page->findChild<QMessageBox*>("confirmClear"));
        QCOMPARE(db.countByDate("2024-05-01").result().value("total").toInt(), 2);

        page->findChild<QToolButton*>("clearLogs")->click();
        box = page->findChild<QMessageBox*>("confirmClear");
        for (auto* b : box->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("清除")) b->click();
        QTRY_COMPARE(emptyTitle(), QStringLiteral("当天暂无日志记录"));
        QCOMPARE(db.countByDate("2024-05-01").result().value("total").toInt(), 0);
        QCOMPARE(page->counts().value("total").toInt(), 0);
    }

    void followsTheTheme()
    {
        write("eins", LogLevel::warning);
        write("zwei", LogLevel::info, "api", "{\"a\":1}");
        openPage();
        // Entry 0 is the newest one, "zwei", which is the entry that has a detail.
        page->toggleEntry(0);
        AppThemes::apply(AppThemes::getAppTheme(QColor(0xFF4CAF50), false, false));
        const QString dark = AppThemes::current().onSurface.name(QColor::HexArgb);
        // After the theme switch, the message label's style sheet must carry the new theme's
        // onSurface colour in HexArgb form, and the open entry must stay open.
        QTRY_VERIFY(page->findChild<QLabel*>("logMessage")->styleSheet().contains(dark));
        QCOMPARE(page->expandedIndex(), 0);
        QTRY_VERIFY(page->findChild<QLabel*>("logDetail") && page->findChild<QLabel*>("logDetail")->isVisible());
        AppThemes::apply(AppThemes::getAppTheme(QColor(0xFF2196F3), true, false));
        // Switching back must remove that colour again, so the style is rebuilt on every change
        // and not only appended.
        QTRY_VERIFY(!page->findChild<QLabel*>("logMessage")->styleSheet().contains(dark));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("pretty");
        // Keys keep their input order ("b" before "a") and the non-ASCII value stays literal
        // rather than escaped.
        QTest::newRow("object keeps key order") << "{\"b\":1,\"a\":\"中\"}" << "{\n  \"b\": 1,\n  \"a\": \"中\"\n}";
        QTest::newRow("plain text") << "Status: null" << "Status: null";
        // Text that does not parse as JSON, whether plain or broken, is returned unchanged.
        QTest::newRow("broken json") << "{\"a\":" << "{\"a\":";
    }
    void texts()
    {
        QFETCH(QString, input);
        QFETCH(QString, pretty);
        QCOMPARE(LogPage::formatDetail(input), pretty);
    }

    void exportFormat()
    {
        LogEntry a;
        // The milliseconds are dropped in the export, which prints whole seconds.
        a.timestamp = QDateTime(QDate(2024, 5, 1), QTime(13, 45, 10, 123));
        a.level = LogLevel::warning;
        a.category = "nav";
        a.message = "切换到 日志";
        LogEntry b = a;
        b.level = LogLevel::error;
        b.category = "custom";
        b.message = "API请求失败: x";
        b.detail = "{\"api_id\":\"x\"}";
        // The export writes the level in upper case, turns the known category nav into its label
        // and keeps the unknown "custom" as it is. A detail goes on the next line, indented two
        // spaces, and the entries are joined by newlines with no trailing newline.
        QCOMPARE(LogPage::exportText({a, b}),
                 QStringLiteral("[2024-05-01 13:45:10] [WARNING] [导航] 切换到 日志\n"
                                "[2024-05-01 13:45:10] [ERROR] [custom] API请求失败: x\n"
                                "  Detail: {\"api_id\":\"x\"}"));
        QCOMPARE(LogPage::localizeCategory("ui"), QStringLiteral("操作"));
        // Months and days are zero-padded to two digits.
        QCOMPARE(LogPage::formatDate(QDate(2024, 1, 5)), QStringLiteral("2024-01-05"));
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(LogPageTest)
#include "test_log_page.moc"
