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
#include "ui/pages/ToolPage.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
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
    cases.push_back({QStringLiteral("placeholder (sanguosha_skin)"), page(QStringLiteral("sanguosha_skin"))});
    for (const QString& id : registeredToolIds()) cases.push_back({id, page(id)});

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
