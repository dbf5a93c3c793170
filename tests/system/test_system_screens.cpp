// The hardware information, PC benchmark and system toolbox screens.
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "FakeProcessRunner.h"
#include "platform/system/HardwareSource.h"
#include "tools/system/pc_benchmark.h"
#include "tools/system/system_info.h"
#include "tools/system/system_tool.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Facts from a table; the processor query fails.
class TableSource : public HardwareSource {
public:
    // Answers from a fixed table: operating system, memory totals and video each give records, the
    // processor gives std::nullopt to stand for a failed query, and every other kind gives an
    // empty list.
    std::optional<QList<system_info::Record>> query(system_info::Kind kind) override
    {
        switch (kind) {
        case system_info::Kind::OperatingSystem: return QList<system_info::Record>{{{"Caption", "Test OS"}, {"Version", "1.0"}}};
        case system_info::Kind::MemoryTotals: return QList<system_info::Record>{{{"TotalVisibleMemorySize", "8388608"}}};
        case system_info::Kind::Video:
            // Each inner brace list is one record, so video yields two records; only the second
            // has a driver version, which is why the copy text later shows a driver line under the
            // second card row alone.
            return QList<system_info::Record>{{{"Name", "GPU A"}}, {{"Name", "GPU B"}, {"DriverVersion", "2"}}};
        // A nullopt rather than an empty list is what the screen turns into the failure status
        // line checked in systemInfoCardsAndCopy.
        case system_info::Kind::Processor: return std::nullopt;
        default: return QList<system_info::Record>{};
        }
    }
};
// Facts held back per kind until the test opens that kind's gate (several
// sources, one per job, share the gates).
struct Gates {
    // One semaphore per kind; each starts with zero permits, so a query of that kind blocks until
    // its gate opens.
    QMap<system_info::Kind, QSemaphore*> gates;
    Gates()
    {
        // Covers each kind value from 0 through Battery.
        for (int k = 0; k <= int(system_info::Kind::Battery); ++k) gates.insert(system_info::Kind(k), new QSemaphore(0));
    }
    // Gates owns the semaphores and deletes them once the last shared_ptr, held by the test or by
    // a source, goes away.
    ~Gates() { qDeleteAll(gates); }
    // A large permit count lets every source sharing this gate pass, including queries repeated
    // later, without counting callers.
    void open(system_info::Kind kind) { gates[kind]->release(1000); }
    void openAll()
    {
        for (QSemaphore* g : std::as_const(gates)) g->release(1000);
    }
};
class GatedSource : public HardwareSource {
public:
    explicit GatedSource(std::shared_ptr<Gates> gates) : gates_(std::move(gates)) {}
    // Blocks the worker thread running the query until the test opens this kind's gate, then
    // answers exactly as TableSource does.
    std::optional<QList<system_info::Record>> query(system_info::Kind kind) override
    {
        gates_->gates[kind]->acquire();
        return TableSource().query(kind);
    }

private:
    // Shared ownership keeps the gates alive while worker jobs still hold sources after the test
    // body ends.
    std::shared_ptr<Gates> gates_;
};
// The screen itself, or the screen inside the widget the harness holds.
template <typename T>
T* toolOf(const ScreenHarness& h)
{
    // Falls back to searching children when the held screen is a wrapper; yields null if neither
    // matches, which the tests check with QVERIFY.
    if (auto* t = qobject_cast<T*>(h.screen())) return t;
    return h.screen()->findChild<T*>();
}
}  // namespace

class SystemToolsTest : public QObject {
    Q_OBJECT
private slots:
    void systemInfoCardsAndCopy();
    void systemInfoCardsArriveOneByOne();
    void benchmarkRunsAndScores();
    void benchmarkDiskFailureStillScores();
    void toolboxTiles();

private:
    TestEnvironment env_;
};

void SystemToolsTest::systemInfoCardsAndCopy()
{
    ScreenHarness h(QStringLiteral("system_info"));
    auto* tool = toolOf<SystemInfoTool>(h);
    QVERIFY(tool);
    tool->setSourceFactory([] { return std::make_unique<TableSource>(); });
    // Checked right after the factory is set and before waitIdle, so the gathering is still in
    // progress.
    QCOMPARE(h.screen()->findChild<StateView*>()->state(), StateView::State::Loading);
    QVERIFY(h.waitIdle());
    QCOMPARE(h.screen()->findChild<StateView*>()->state(), StateView::State::Content);
    QVERIFY(h.has("card_基本信息 (Qt)"));
    QVERIFY(h.has("card_显卡"));
    QVERIFY(h.has("card_处理器"));
    const QString text = tool->allText();
    QVERIFY(text.startsWith("=== 基本信息 ===\n操作系统: "));
    // The processor query returned nullopt, so its section holds the failure status instead of
    // rows.
    QVERIFY(text.contains("\n=== 处理器 ===\n状态: 获取失败\n"));
    // Video records are numbered from 1, and a record's other fields are indented two spaces
    // beneath it.
    QVERIFY(text.contains("\n=== 显卡 ===\n显卡 1: GPU A\n显卡 2: GPU B\n  驱动版本: 2\n"));
    QVERIFY(text.indexOf("=== 操作系统 ===") < text.indexOf("=== 内存 ==="));
    h.click("copyAllButton");
    // The copy button puts exactly the allText string on the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // Folding a card hides its rows; unfolding brings them back.
    QWidget* card = h.find("card_显卡");
    auto* fold = card->findChild<QWidget*>("fold");
    // Folding swaps the fold control for the unfold one; unfolding swaps them back.
    QTest::mouseClick(fold, Qt::LeftButton);
    QVERIFY(!card->findChild<QWidget*>("unfold")->isHidden());
    QTest::mouseClick(card->findChild<QWidget*>("unfold"), Qt::LeftButton);
    QVERIFY(!fold->isHidden());
    // Refresh gathers again with the loading state in between.
    h.click("refreshButton");
    QCOMPARE(h.screen()->findChild<StateView*>()->state(), StateView::State::Loading);
    QVERIFY(h.waitIdle());
    // The same table source is queried again, so the refreshed text must match the first one
    // exactly.
    QCOMPARE(tool->allText(), text);
}

void SystemToolsTest::systemInfoCardsArriveOneByOne()
{
    ScreenHarness h(QStringLiteral("system_info"));
    auto* tool = toolOf<SystemInfoTool>(h);
    QVERIFY(tool);
    auto gates = std::make_shared<Gates>();
    // Held-back jobs occupy the shared worker pool: always let them go.
    const std::unique_ptr<Gates, void (*)(Gates*)> openAtExit(gates.get(), [](Gates* g) { g->openAll(); });
    tool->setSourceFactory([gates] { return std::make_unique<GatedSource>(gates); });
    auto* state = h.screen()->findChild<StateView*>();
    QCOMPARE(state->state(), StateView::State::Loading);
    const auto shownTitles = [tool] {
        QStringList titles = tool->cardTitles();
        // Filtered out so the comparisons below depend only on the gated queries.
        titles.removeAll(QStringLiteral("开发环境"));  // needs no query: may come at any time
        return titles;
    };
    // The processor answers first: its card shows while every other query still runs.
    gates->open(system_info::Kind::Processor);
    // Results arrive asynchronously, so QTRY_VERIFY keeps the event loop running until the card
    // shows.
    QTRY_VERIFY(tool->cardTitles().contains("处理器"));
    // The first card switches to Content while the other queries are still blocked, so loading
    // continues and refresh stays disabled.
    QCOMPARE(state->state(), StateView::State::Content);
    QVERIFY(tool->isLoading());
    QVERIFY(!h.find("refreshButton")->isEnabled());
    QCOMPARE(shownTitles(), (QStringList{"基本信息 (Qt)", "处理器"}));
    gates->open(system_info::Kind::OperatingSystem);
    QTRY_VERIFY(tool->cardTitles().contains("操作系统"));
    QCOMPARE(shownTitles(), (QStringList{"基本信息 (Qt)", "处理器", "操作系统"}));
    QVERIFY(tool->isLoading());
    gates->openAll();
    QTRY_VERIFY(!tool->isLoading());
    QVERIFY(h.find("refreshButton")->isEnabled());
    const QStringList titles = tool->cardTitles();
    // One more card than sectionOrder lists.
    QCOMPARE(titles.size(), 1 + system_info::sectionOrder().size());
    // Cards appear in arrival order: the processor gate opened before the operating system gate.
    QVERIFY(titles.indexOf("处理器") < titles.indexOf("操作系统"));
    // The copy text keeps the fixed order, whatever order the cards came in.
    const QString text = tool->allText();
    QVERIFY(text.indexOf("=== 操作系统 ===") < text.indexOf("=== 处理器 ==="));
}

void SystemToolsTest::benchmarkRunsAndScores()
{
    ScreenHarness h(QStringLiteral("pc_benchmark"));
    auto* tool = toolOf<PcBenchmarkTool>(h);
    QTemporaryDir dir;
    // The disk step writes into this folder; the final check shows the run leaves no files behind.
    tool->setTempFolder(dir.path());
    h.click("startButton");
    QVERIFY(tool->isRunning());
    QCOMPARE(h.text("startButton"), QStringLiteral("测试中..."));
    QVERIFY(!h.find("startButton")->isEnabled());
    // A long timeout, because the benchmark does real work.
    QVERIFY(h.waitIdle(120000));
    QCOMPARE(h.text("startButton"), QStringLiteral("开始基准测试"));
    QCOMPARE(tool->results().size(), 7);
    QCOMPARE(tool->results().last().first, QStringLiteral("磁盘 IO"));
    QVERIFY(tool->score() > 0);
    // The score can be recomputed from the results, and the labels come from gradeFor on that
    // score.
    QCOMPARE(tool->score(), pc_benchmark::scoreFor(tool->results()));
    QCOMPARE(h.text("scoreValue"), QString::number(tool->score()));
    QCOMPARE(h.text("gradeBadge"), pc_benchmark::gradeFor(tool->score()).label + "级");
    QVERIFY(h.text("currentGrade").startsWith(pc_benchmark::gradeFor(tool->score()).label + "\n"));
    QVERIFY(h.has("result_CPU 素数计算"));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void SystemToolsTest::benchmarkDiskFailureStillScores()
{
    ScreenHarness h(QStringLiteral("pc_benchmark"));
    auto* tool = toolOf<PcBenchmarkTool>(h);
    QTemporaryDir dir;
    // A subfolder that doesn't exist makes the disk step, the seventh result, fail.
    tool->setTempFolder(dir.filePath("missing"));
    h.click("startButton");
    QVERIFY(h.waitIdle(120000));
    QVERIFY(tool->results().last().second.startsWith("测试失败: "));
    // The score equals scoreFor over the first six results, so the failed disk result adds nothing
    // to it.
    QCOMPARE(tool->score(), pc_benchmark::scoreFor(tool->results().mid(0, 6)));
}

void SystemToolsTest::toolboxTiles()
{
    ScreenHarness h(QStringLiteral("system_tool"));
    auto* tool = toolOf<SystemTool>(h);
    FakeProcessRunner runner;
    // Only kcalc starts; any other program fails with the error "No such file".
    runner.startAnswer = [](const QString& program, const QStringList&, QString* error) {
        if (program == "kcalc") return true;
        *error = "No such file";
        return false;
    };
    // The availability predicate reports only xterm and kcalc as present, so tile 0 is enabled and
    // tile 3 is not.
    tool->setLauncher(&runner, [](const QString& p) { return p == "xterm" || p == "kcalc"; });
    QVERIFY(tool->isAvailable(0));   // 命令提示符 → xterm
    QVERIFY(!tool->isAvailable(3));  // 注册表编辑器
    QCOMPARE(h.find("tile_3")->toolTip(), QStringLiteral("此功能在当前系统上不可用"));
    h.click("tile_3");
    QCOMPARE(Snackbar::currentText(h.screen()), QStringLiteral("此功能在当前系统上不可用"));
    // An unavailable tile shows the snackbar and never reaches the runner.
    QVERIFY(runner.calls.isEmpty());
    h.click("tile_8");  // 计算器 → kcalc
    QCOMPARE(runner.calls.size(), 1);
    QCOMPARE(runner.calls.first().program, QStringLiteral("kcalc"));
    // Tools are launched detached rather than as child processes the screen waits on.
    QVERIFY(runner.calls.first().detached);
    h.click("tile_0");  // xterm fails to start
    // xterm passes the availability check but fails to start, and the runner's error text is
    // appended to the message.
    QCOMPARE(Snackbar::currentText(h.screen()), QStringLiteral("启动失败: No such file"));
}

QTEST_MAIN(SystemToolsTest)
#include "test_system_screens.moc"
