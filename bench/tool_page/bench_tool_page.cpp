// Time to open a tool page: build the page with its tool screen, lay it out
// and paint it once at the default window size (1080 x 700), as a user sees it
// after clicking a card. Prints the first (cold) opening and the median and
// maximum of the following ones for each screen, and exits with 1 when a
// median misses the 50 ms budget.
//   QT_QPA_PLATFORM=offscreen build/test/bench/bench_tool_page [runs]
//
// With --shown, it opens the pages whose screens drive an engine (the media
// player, the browser) the way the main window does: pushed onto the page
// stack of a window that is already on screen, timed from the request until
// the first frame showing the page has been painted and handed to the window
// system, with the event loop running (so work a screen queues for "after the
// show" counts when it runs before that frame). Run it on a real display
// (as root, the browser's engine needs QTWEBENGINE_DISABLE_SANDBOX=1 too):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/test/bench/bench_tool_page --shown [runs]
//
// With --visualisation, it plays an audio-only item on an engine that only reports
// (no decoding) so that the media player animates its visualisation, each of
// the three for S seconds in a 1080 x 700 window, and prints the frames
// painted per second and the process's CPU time as a share of one core.
// A third argument (柱状, 波形 or 环形) runs that one alone.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/test/bench/bench_tool_page --visualisation [S [MODE]]
#include "controller/SettingsController.h"
#include "controller/ToolRegistry.h"
#include "core/AppTheme.h"
#include "core/Resources.h"
#include "platform/MediaEngine.h"
#include "tools/ToolBuilders.h"
#include "tools/image/media_player/media_player.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DropZone.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/ResultTable.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/TwoPaneLayout.h"
#include "ui/pages/ToolPage.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>
#include <QImage>
#include <QHBoxLayout>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {
constexpr double kBudgetMs = 50.0;

double openOnce(const std::function<QWidget*()>& make)
{
    QElapsedTimer t;
    t.start();
    QWidget host;
    host.resize(1080, 700);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(make());
    host.show();
    QImage frame(host.size(), QImage::Format_ARGB32_Premultiplied);
    host.render(&frame);  // layout and one full paint
    return t.nsecsElapsed() / 1e6;
}

// Spins the event loop for about ms milliseconds.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Marks the first paint of a page; the check queued from there runs once that
// paint and its flush are done and the event loop is back.
class FirstFrame : public QObject {
    Q_OBJECT
public:
    FirstFrame(QWidget* page, QElapsedTimer* clock) : QObject(page), clock_(clock) { page->installEventFilter(this); }
    double shownMs = -1;

signals:
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            QTimer::singleShot(0, this, [this] {
                shownMs = clock_->nsecsElapsed() / 1e6;
                emit shown();
            });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QElapsedTimer* clock_;
    bool queued_ = false;
};

// One opening in a shown window, as MainWindow::openTool does it: build the
// page, push it onto the stack, run the loop until its first frame is out.
// Returns -1 when no frame came within 10 s.
double openShown(QStackedWidget* stack, const ToolDefinition& tool)
{
    QElapsedTimer clock;
    clock.start();
    auto* page = new ToolPage(tool, stack);
    auto* frame = new FirstFrame(page, &clock);
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    page->setFocus();
    if (frame->shownMs < 0) {
        QEventLoop loop;
        QObject::connect(frame, &FirstFrame::shown, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double ms = frame->shownMs;
    // Let what the screen started after the show run and finish before the
    // page goes, then leave the loop idle again for the next opening.
    settle(500);
    stack->removeWidget(page);
    delete page;
    settle(300);
    return ms;
}

int runShown(int runs)
{
    // The browser's start page: a closed local port, so nothing leaves the
    // machine (the load fails after the page has shown; only the page counts).
    {
        std::unique_ptr<QSettings> store(SettingsController::openStore());
        store->setValue(QStringLiteral("service_host_web_search"), QStringLiteral("http://127.0.0.1:9"));
        store->sync();
    }
    QWidget window;
    window.resize(1080, 700);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* stack = new QStackedWidget(&window);
    layout->addWidget(stack);
    // The page under the tool pages, as the shell is in the app.
    stack->addWidget(new ToolPage(*ToolRegistry::instance().findById(QStringLiteral("json_formatter"))));
    window.show();
    QElapsedTimer limit;
    limit.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && limit.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    settle(500);

    std::printf("platform %s, window 1080 x 700\n", qPrintable(QGuiApplication::platformName()));
    std::printf("%-34s %10s %10s %10s\n", "page (shown window)", "first ms", "median ms", "max ms");
    bool ok = true;
    for (const char* id : {"json_formatter", "media_player", "safe_browser"}) {
        const ToolDefinition* tool = ToolRegistry::instance().findById(QString::fromLatin1(id));
        if (!tool) continue;
        std::vector<double> times;
        for (int i = 0; i <= runs; ++i) times.push_back(openShown(stack, *tool));
        const double first = times.front();
        times.erase(times.begin());
        std::sort(times.begin(), times.end());
        const bool missing = first < 0 || times.front() < 0;
        const double median = times[times.size() / 2];
        ok = ok && !missing && median <= kBudgetMs;
        std::printf("%-34s %10.1f %10.1f %10.1f%s\n", id, first, median, times.back(),
                    missing ? "  no frame" : median > kBudgetMs ? "  over budget" : "");
    }
    return ok ? 0 : 1;
}

// Plays nothing: every open reports an audio-only item that plays.
class ReportingEngine : public MediaEngine {
public:
    void open(const QString&) override
    {
        QTimer::singleShot(0, this, [this] {
            reportVideoWidth(0);
            reportDuration(600000);
            reportPlaying(true);
        });
    }
    void setRate(double) override {}
    void togglePause() override {}
    void stop() override {}
    void seekMs(qint64) override {}
    void setVolume(double) override {}
    void release() override {}
    QWidget* createVideoView(QWidget* parent) override { return new QWidget(parent); }
};

class PaintCounter : public QObject {
public:
    using QObject::QObject;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

int runVisual(int seconds, const char* only)
{
    std::printf("platform %s, window 1080 x 700, %d s each\n", qPrintable(QGuiApplication::platformName()), seconds);
    std::printf("%-12s %12s %14s\n", "mode", "frames / s", "CPU % of core");
    for (visuals::Mode mode : visuals::modes()) {
        if (only && visuals::label(mode) != QString::fromUtf8(only)) continue;
        MediaPlayerTool tool(new ReportingEngine);
        tool.resize(1080, 700);
        tool.setVisualMode(mode);
        tool.show();
        tool.addFiles({QStringLiteral("/media/tone.m4a")});
        settle(1000);
        QWidget* area = tool.findChild<QWidget*>(QStringLiteral("visualArea"));
        if (!area || !tool.isVisualAnimating()) {
            std::printf("%-12s the visualisation did not start\n", qPrintable(visuals::label(mode)));
            return 1;
        }
        PaintCounter counter;
        area->installEventFilter(&counter);
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = processCpuSeconds();
        settle(seconds * 1000);
        const double cpu = processCpuSeconds() - cpu0;
        const double elapsed = wall.nsecsElapsed() / 1e9;
        area->removeEventFilter(&counter);
        std::printf("%-12s %12.1f %14.1f\n", qPrintable(visuals::label(mode)), counter.paints / elapsed,
                    100.0 * cpu / elapsed);
    }
    return 0;
}

// A screen assembled from the heavier kit pieces, as a new tool would be: an
// options row, a drop zone, actions, a result panel and a table of 200 rows.
QWidget* kitDemoScreen()
{
    auto* frame = new TwoPaneLayout;
    frame->setOptions(new SegmentedChoice({QStringLiteral("MD5"), QStringLiteral("SHA-1"), QStringLiteral("SHA-256"),
                                           QStringLiteral("SHA-512")}));
    frame->setInput(new DropZone);
    frame->actions()->addWidget(makeButton(ButtonKind::Filled, QStringLiteral("生成哈希"), QStringLiteral("tag")));
    frame->actions()->addWidget(makeButton(ButtonKind::Tonal, QStringLiteral("选择文件"), QStringLiteral("folder_open")));
    frame->actions()->addStretch(1);
    auto* result = new QWidget;
    auto* column = new QVBoxLayout(result);
    column->setContentsMargins(0, 0, 0, 0);
    auto* panel = new ResultPanel;
    panel->setResult(QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    auto* table = new ResultTable;
    table->setColumns({QStringLiteral("序号"), QStringLiteral("文件"), QStringLiteral("大小")});
    QList<QStringList> rows;
    for (int i = 1; i <= 200; ++i)
        rows << QStringList{QString::number(i), QStringLiteral("文件-%1.bin").arg(i), QStringLiteral("%1 KB").arg(i * 13)};
    table->setRows(rows);
    column->addWidget(panel);
    column->addWidget(table, 1);
    frame->setResult(result);
    return frame;
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Diagnostics (tool-open lines, platform notes) would only interleave with the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QStandardPaths::setTestModeEnabled(true);
    initTovikResources();
    ToolRegistry::instance().initialize();
    AppThemes::apply(AppThemes::getAppTheme(QColor(0xFF2196F3), true, false));
    if (argc > 1 && std::strcmp(argv[1], "--visualisation") == 0) return runVisual(argc > 2 ? std::max(1, std::atoi(argv[2])) : 10, argc > 3 ? argv[3] : nullptr);
    const bool shown = argc > 1 && std::strcmp(argv[1], "--shown") == 0;
    const int runsArg = shown ? 2 : 1;
    if (shown) return runShown(argc > runsArg ? std::max(3, std::atoi(argv[runsArg])) : 10);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 20;

    struct Case {
        QString label;
        std::function<QWidget*()> make;
    };
    std::vector<Case> cases;
    auto page = [](const QString& id) {
        return [id]() -> QWidget* { return new ToolPage(*ToolRegistry::instance().findById(id)); };
    };
    // A tool without its own screen yet (the page frame with the placeholder)
    // first: its cold figure includes what any first page costs the process.
    cases.push_back({QStringLiteral("placeholder"), [] {
                         ToolDefinition unbuilt = *ToolRegistry::instance().findById(QStringLiteral("json_formatter"));
                         unbuilt.id = QStringLiteral("tool_without_screen");
                         return static_cast<QWidget*>(new ToolPage(unbuilt));
                     }});
    for (const QString& id : registeredToolIds()) cases.push_back({id, page(id)});
    // The kit pieces alone, without a tool page around them.
    cases.push_back({QStringLiteral("kit demo screen"), kitDemoScreen});

    std::printf("%-34s %10s %10s %10s\n", "screen", "first ms", "median ms", "max ms");
    bool ok = true;
    for (const Case& c : cases) {
        const double first = openOnce(c.make);
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) times.push_back(openOnce(c.make));
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        ok = ok && median <= kBudgetMs;
        std::printf("%-34s %10.1f %10.1f %10.1f%s\n", qPrintable(c.label), first, median, times.back(),
                    median > kBudgetMs ? "  over budget" : "");
    }
    return ok ? 0 : 1;
}

#include "bench_tool_page.moc"
