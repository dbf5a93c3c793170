// Renders the six developer codec screens, with results, in their tool pages
// to PNG files for a visual check:
//   QT_QPA_PLATFORM=offscreen build/test/tests/codec_shots OUT_DIR [light|dark|black]
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "tools/dev/js_obfuscator.h"
#include "ui/MainWindow.h"
#include "ui/kit/SegmentedChoice.h"
#include <QApplication>
#include <QTest>
#include <functional>

// Each call to `shot` below opens one tool page in the same shot window, lets the callback fill in
// and press its controls, then captures it under the given file name. The "-error" names show the
// same tool with input that fails.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    // `ShotSetup` takes the command-line arguments, the output folder and optional theme described
    // in the header comment.
    const ShotSetup shots(argc, argv);

    ToolShotWindow shotWindow(shots);
    // Every shot gets the same last argument, 10000, so the callback only has to drive the page
    // through the harness.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill) {
        shotWindow.shot(name, id, fill, 10000);
    };
    shot(QStringLiteral("base64_codec"), QStringLiteral("base64_codec"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("codecInput"), QStringLiteral("你好，Tovik Box！"));
        h.click(QStringLiteral("encodeButton"));
    });
    shot(QStringLiteral("base64_codec-error"), QStringLiteral("base64_codec"), [](ScreenHarness& h) {
        // The space inside the Base64 text makes decoding fail, as the "space inside" row of the
        // kernel tests expects, so the page shows its error state.
        h.paste(QStringLiteral("codecInput"), QStringLiteral("5L2g 5aW9"));
        h.click(QStringLiteral("decodeButton"));
    });
    shot(QStringLiteral("url_codec"), QStringLiteral("url_codec"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("codecInput"), QStringLiteral("https://example.com/搜索?q=a b&c=中"));
        h.click(QStringLiteral("componentButton"));
    });
    shot(QStringLiteral("html_entity"), QStringLiteral("html_entity"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("entityInput"), QStringLiteral("1 < 2 & \"ok\" © 2024"));
        h.click(QStringLiteral("encodeButton"));
    });
    shot(QStringLiteral("html_minifier"), QStringLiteral("html_minifier"), [](ScreenHarness& h) {
        // The third mode is chosen because the pasted input is JavaScript.
        h.find<SegmentedChoice>(QStringLiteral("modeChoice"))->setCurrentIndex(2);
        h.paste(QStringLiteral("minifyInput"),
                QStringLiteral("// 计算总和\nfunction sum(list) {\n  let total = 0; // 累加\n  for (const x of list) {\n"
                               "    total += x\n  }\n  return total\n}\nconsole.log(sum([1, 2, 3]), \"a  b\")\n"));
        h.click(QStringLiteral("minifyButton"));
    });
    shot(QStringLiteral("html_minifier-error"), QStringLiteral("html_minifier"), [](ScreenHarness& h) {
        h.find<SegmentedChoice>(QStringLiteral("modeChoice"))->setCurrentIndex(2);
        // "> =" is a split operator that the minifier refuses as a syntax error, so the page shows
        // its refusal.
        h.paste(QStringLiteral("minifyInput"), QStringLiteral("if (a > = b) {\n  run(a)\n}\n"));
        h.click(QStringLiteral("minifyButton"));
    });
    shot(QStringLiteral("regex_tool"), QStringLiteral("regex_tool"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("patternInput"), QStringLiteral("(\\w+)@(\\w+)\\.com|(\\d+)"));
        h.paste(QStringLiteral("testInput"), QStringLiteral("联系 alice@example.com 或 bob@test.com，电话 12345\n订单 678"));
    });
    shot(QStringLiteral("regex_tool-error"), QStringLiteral("regex_tool"), [](ScreenHarness& h) {
        // An unclosed group gives a regular-expression compile error in place of matches.
        h.paste(QStringLiteral("patternInput"), QStringLiteral("(a"));
        h.paste(QStringLiteral("testInput"), QStringLiteral("abc"));
    });
    shot(QStringLiteral("js_obfuscator"), QStringLiteral("js_obfuscator"), [](ScreenHarness& h) {
        if (auto* tool = h.screen()->findChild<JsObfuscatorTool*>()) tool->setRandomSeed(7);
        h.paste(QStringLiteral("codeInput"), QStringLiteral("var greeting = 'Hello';\nlet count = 3;\nfor (let i = 0; i < count; i++) {\n"
                                                          "  console.log(greeting, i);\n}\n"));
        h.click(QStringLiteral("deadCodeChip"));
        h.click(QStringLiteral("obfuscateButton"));
    });
    return 0;
}
