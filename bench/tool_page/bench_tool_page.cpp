// Time to open a tool page: build the page with its tool screen, lay it out
// and paint it once at the default window size (1080 x 700), as a user sees it
// after clicking a card. Prints the first (cold) opening and the median and
// maximum of the following ones for each screen, and exits with 1 when a
// median misses the 50 ms budget.
//   QT_QPA_PLATFORM=offscreen build/test/bench/bench_tool_page [runs]
#include "controller/SettingsController.h"
#include "controller/ToolRegistry.h"
#include "core/AppTheme.h"
#include "core/Resources.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DropZone.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/ResultTable.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/TwoPaneLayout.h"
#include "ui/pages/ToolPage.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QHBoxLayout>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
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
