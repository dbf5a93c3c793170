// Renders the nine text tool screens, with results, in their tool pages to PNG
// files for a visual check (the diff with a 100 000-line comparison):
//   QT_QPA_PLATFORM=offscreen build/test/tests/text_shots OUT_DIR [light|dark|black]
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "service/HttpService.h"
#include "ui/MainWindow.h"
#include "ui/kit/SegmentedChoice.h"
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <functional>

// Starts an offscreen application with a test environment and a local fixture HTTP server that
// answers GET /get with a canned translation JSON. The translation host setting is pointed at that
// server before HttpService is initialized. Each shot opens one tool screen by id in
// ToolShotWindow, runs its fill lambda through a ScreenHarness and saves the result under the
// given name; several names share a screen id to show different states. For the error shot the
// translation host is switched to an unresolvable name, and it is restored afterwards so later
// shots go back to the fixture.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);
    FixtureHttpServer server;
    // Whatever the query, the reply is this fixed JSON body with a translated text and status 200.
    server.on("GET", "/get", FixtureHttpServer::Reply::json(
                                 R"({"responseData":{"translatedText":"Hello, world! The weather is nice today."},"responseStatus":200})"));
    env.writeRaw(QStringLiteral("service_host_translation"), server.origin());
    HttpService::instance().initialize();

    ToolShotWindow shotWindow(shots);
    // Only forwards to ToolShotWindow::shot; the lambda is there so the calls below can pass plain
    // lambdas as fill functions.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill) {
        shotWindow.shot(name, id, fill);
    };
    shot(QStringLiteral("text_diff"), QStringLiteral("text_diff"), [](ScreenHarness& h) {
        QString oldText, newText;
        for (int i = 0; i < 100000; ++i) {
            const QString line = QStringLiteral("第 %1 行: the quick brown fox").arg(i);
            oldText += line + QLatin1Char('\n');
            if (i % 100 == 3) newText += QStringLiteral("第 %1 行: 改过的内容\n").arg(i);
            if (i % 100 != 1) newText += line + QLatin1Char('\n');
        }
        h.paste(QStringLiteral("oldInput"), oldText);
        h.paste(QStringLiteral("newInput"), newText);
        h.click(QStringLiteral("compareButton"));
    });
    shot(QStringLiteral("text_statistics"), QStringLiteral("text_statistics"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("textInput"), QStringLiteral("你好 world 2024\n\nTovik Box 的文本统计工具。\nSecond paragraph, 42 words or so."));
    });
    shot(QStringLiteral("case_converter"), QStringLiteral("case_converter"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("textInput"), QStringLiteral("helloWorld foo-bar baz_qux"));
        h.click(QStringLiteral("camelButton"));
    });
    shot(QStringLiteral("chinese_converter"), QStringLiteral("chinese_converter"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("textInput"), QStringLiteral("小丑的头发里面，为了软件的发展。"));
        h.click(QStringLiteral("toTraditionalButton"));
    });
    shot(QStringLiteral("profanity_check"), QStringLiteral("profanity_check"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("textInput"), QStringLiteral("你真是个傻逼傻逼，他妈的废物。"));
        h.click(QStringLiteral("checkButton"));
    });
    shot(QStringLiteral("profanity_clean"), QStringLiteral("profanity_check"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("textInput"), QStringLiteral("今天天气不错。"));
        h.click(QStringLiteral("checkButton"));
    });
    shot(QStringLiteral("ai_translation"), QStringLiteral("ai_translation"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("textInput"), QStringLiteral("你好，世界！今天天气不错。"));
        h.click(QStringLiteral("translateButton"));
        // The 500 ms wait gives the translation reply time to arrive before the screen is
        // captured.
        QTest::qWait(500);
    });
    // The failure of a name that does not resolve, as on every network screen.
    env.writeRaw(QStringLiteral("service_host_translation"), QStringLiteral("http://no-such-host.invalid"));
    // Same screen id as above; the request now goes to the host set just before this call.
    shot(QStringLiteral("ai_translation-error"), QStringLiteral("ai_translation"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("textInput"), QStringLiteral("你好"));
        h.click(QStringLiteral("translateButton"));
        QTest::qWait(500);
    });
    // Restores the fixture server for any translation request that comes after this.
    env.writeRaw(QStringLiteral("service_host_translation"), server.origin());
    shot(QStringLiteral("ascii_art"), QStringLiteral("ascii_art"), [](ScreenHarness& h) {
        h.type(QStringLiteral("textInput"), QStringLiteral("Tovik Box!"));
    });
    shot(QStringLiteral("ascii_block"), QStringLiteral("ascii_art"), [](ScreenHarness& h) {
        h.type(QStringLiteral("textInput"), QStringLiteral("Hello"));
        // Style index 1 is the block style, the same one checked in the tests.
        h.find<SegmentedChoice>(QStringLiteral("styleChoice"))->setCurrentIndex(1);
    });
    shot(QStringLiteral("random_number"), QStringLiteral("random_generator"), [](ScreenHarness& h) {
        // Only the minimum is set; the maximum keeps its default.
        h.type(QStringLiteral("minInput"), QStringLiteral("-10"));
        h.click(QStringLiteral("numberButton"));
    });
    shot(QStringLiteral("random_string"), QStringLiteral("random_generator"), [](ScreenHarness& h) {
        // Tab 1 holds the string generator and tab 2, below, holds the color with its default
        // value; no button is clicked for the color shot.
        h.find<QTabWidget>(QStringLiteral("randomTabs"))->setCurrentIndex(1);
        h.click(QStringLiteral("symbolsChip"));
        h.click(QStringLiteral("stringButton"));
    });
    shot(QStringLiteral("random_color"), QStringLiteral("random_generator"), [](ScreenHarness& h) {
        h.find<QTabWidget>(QStringLiteral("randomTabs"))->setCurrentIndex(2);
    });
    // Returns without app.exec(), so the process ends once the last shot is saved.
    return 0;
}
