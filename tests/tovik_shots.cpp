// Renders the main window's screens offscreen to PNG files for a visual check:
//   QT_QPA_PLATFORM=offscreen build/tests/tovik_shots OUT_DIR [light|dark|black] [seed-hex]
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "controller/ToolController.h"
#include "controller/ToolRegistry.h"
#include "core/AppTheme.h"
#include "ui/MainShell.h"
#include "ui/MainWindow.h"
#include "tools/json_formatter.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QTest>

// Renders the main window's pages to PNG files. It reads the output directory (default "shots"),
// the mode (default "light") and an optional hex seed color, then configures settings, registers
// the tools and applies the matching theme before any window exists. It then walks through the
// welcome page, the catalogue at three widths and in the life category, a JSON formatter holding
// formatted input, and the weather tool. Each shot resizes and shows the window, waits 80 ms and
// saves a grab to OUT/mode-name.png.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light");
    QDir().mkpath(out);
    SettingsController& s = SettingsController::instance();
    s.setAnimationsEnabled(false);
    // Any mode other than "light" selects the dark theme; "black" also turns on pitch black.
    s.setThemeMode(mode == QLatin1String("light") ? AppThemeMode::light : AppThemeMode::dark);
    s.setPitchBlack(mode == QLatin1String("black"));
    // The seed is read as hex; toUInt gives 0 for text that is not hex.
    if (argc > 3) s.setSeedColor(QString::fromLocal8Bit(argv[3]).toUInt(nullptr, 16));
    s.recordRecentTool(QStringLiteral("weather"));
    s.recordRecentTool(QStringLiteral("json_formatter"));
    ToolRegistry::instance().initialize();
    // The look the running application installs: palette and style sheet of the theme.
    const bool light = mode == QLatin1String("light");
    // Pitch black is applied only when the mode is not light.
    AppThemes::apply(AppThemes::getAppTheme(QColor::fromRgba(s.seedColor()), light, !light && s.pitchBlack()));

    MainWindow window;
    window.installShell();
    auto shot = [&](const QString& name, int w, int h) {
        window.resize(w, h);
        window.show();
        // The short wait lets the pending layout and paint events run before the grab.
        QTest::qWait(80);
        window.grab().save(out + u'/' + mode + u'-' + name + QStringLiteral(".png"));
    };
    shot(QStringLiteral("welcome"), 1300, 820);
    window.shell()->setPage(1);
    shot(QStringLiteral("catalogue-1300"), 1300, 820);
    shot(QStringLiteral("catalogue-900"), 900, 700);
    shot(QStringLiteral("catalogue-500"), 500, 800);
    ToolController::instance().setCategory(ToolCategory::life);
    shot(QStringLiteral("catalogue-life-1300"), 1300, 820);
    window.openTool(QStringLiteral("json_formatter"));
    // If no JSON formatter is found, the shot is still taken with an empty tool.
    if (auto* json = window.topPage()->findChild<JsonFormatterTool*>()) {
        json->inputEditor()->setPlainText(QStringLiteral(
            R"({"name":"Tovik Box","version":"2.0.0","tools":60,"offline":true,"tags":["开发","网络","安全"],)"
            R"("owner":{"id":1024,"email":"dev@example.com","score":98.5},"ratio":1E2,"history":[],"notes":null})"));
        QTest::mouseClick(json->formatButton(), Qt::LeftButton);
        // Waits up to 5 s for formatting to finish; on timeout it only warns, and the shot is
        // taken anyway.
        if (!QTest::qWaitFor([json] { return !json->isBusy(); }, 5000)) qWarning("JSON formatter still busy");
    }
    shot(QStringLiteral("tool-json"), 1300, 820);
    // The JSON page is popped before the weather tool opens, and the weather tool's shot is saved
    // as tool-placeholder.
    window.popPage();
    window.openTool(QStringLiteral("weather"));
    shot(QStringLiteral("tool-placeholder"), 1100, 720);
    return 0;
}
