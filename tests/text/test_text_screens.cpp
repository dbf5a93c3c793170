// The text tool screens driven offscreen: diff, statistics, case, Chinese
// script, sensitive words, ASCII art and the random generator.
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "tools/text/ascii_art.h"
#include "tools/text/case_converter.h"
#include "tools/text/chinese_converter.h"
#include "tools/text/profanity_check.h"
#include "tools/text/random_generator.h"
#include "tools/text/text_diff.h"
#include "tools/text/text_statistics.h"
#include "ui/kit/SegmentedChoice.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest>

// Drives each text tool screen offscreen through ScreenHarness. Each slot builds a harness for one
// screen id and finds the tool object with tool<T>. It then pastes, types and clicks named
// widgets, and checks both the tool's own accessors and what the widgets show. Work that finishes
// later (diff, Chinese conversion) is awaited with waitIdle before results are read, and the large
// statistics paste is polled with QTRY. QtTest runs initTestCase once before the other slots, so
// animations are already off when any screen is built.
class TextToolsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    // Returns the screen itself when it is a T, otherwise the first T found among its descendants,
    // and nullptr when there is neither; only diffShowsRows guards the result with QVERIFY.
    template <typename T>
    static T* tool(const ScreenHarness& h)
    {
        if (auto* self = qobject_cast<T*>(h.screen())) return self;
        return h.screen()->findChild<T*>();
    }
    // isVisibleTo(screen) checks the widget and its ancestors up to the screen, so the answer does
    // not depend on whether the screen's own window is shown; a name that matches no widget also
    // gives false.
    static bool shown(const ScreenHarness& h, const QString& name)
    {
        QWidget* w = h.find(name);
        return w && w->isVisibleTo(h.screen());
    }

private slots:
    void initTestCase() { SettingsController::instance().setAnimationsEnabled(false); }

    void diffShowsRows()
    {
        ScreenHarness h(QStringLiteral("text_diff"));
        auto* diff = tool<TextDiffTool>(h);
        QVERIFY(diff);
        QCOMPARE(h.text("diffHint"), QStringLiteral("点击\"对比\"查看差异"));
        h.paste("oldInput", "x\ny\nz");
        h.paste("newInput", "x\nq\nz");
        h.click("compareButton");
        QVERIFY(h.waitIdle());
        // The two three-line texts give four rows: x unchanged, y removed, q added, z unchanged,
        // so rows 1 and 2 hold the "- " and "+ " lines.
        QCOMPARE(diff->rowCount(), 4);
        QCOMPARE(diff->rowText(1), QStringLiteral("- y"));
        QCOMPARE(diff->rowText(2), QStringLiteral("+ q"));
        QVERIFY(shown(h, "diffCard"));
        // Two empty editors give one blank unchanged row.
        h.click("clearButton");
        // Clearing drops the rows at once, with no wait, and brings the hint back in place of the
        // diff card.
        QCOMPARE(diff->rowCount(), 0);
        QVERIFY(shown(h, "diffHint"));
        h.click("compareButton");
        QVERIFY(h.waitIdle());
        QCOMPARE(diff->rowCount(), 1);
        // The single row is the two-space unchanged prefix followed by an empty line.
        QCOMPARE(diff->rowText(0), QStringLiteral("  "));
    }

    void diffBusyClearAndFailure()
    {
        ScreenHarness h(QStringLiteral("text_diff"));
        auto* diff = tool<TextDiffTool>(h);
        QString x, y;
        // Line i reads "left i" on one side and "right i" on the other, so no line is shared
        // between the two 60000-line texts.
        for (int i = 0; i < 60000; ++i) {
            x += QStringLiteral("left %1\n").arg(i);
            y += QStringLiteral("right %1\n").arg(i);
        }
        // Past the limit: the message shows and the button comes back.
        h.paste("oldInput", x);
        h.paste("newInput", y);
        h.click("compareButton");
        QVERIFY(h.waitIdle());
        QCOMPARE(h.text("diffHint"), QStringLiteral("对比失败: 差异过大，无法对比"));
        // After the failure the button is back to enabled with its idle label.
        auto* button = h.find<QPushButton>("compareButton");
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("对比"));

        // A comparison cleared while it runs brings no rows back.
        QString edited;
        // One line in 25 (i = 3, 28, 53, ...) differs, which gives 4000 changed lines in 100000.
        for (int i = 0; i < 100000; ++i) edited += (i % 25 == 3 ? QStringLiteral("new %1\n") : QStringLiteral("left %1\n")).arg(i);
        QString original;
        for (int i = 0; i < 100000; ++i) original += QStringLiteral("left %1\n").arg(i);
        h.paste("oldInput", original);
        h.paste("newInput", edited);
        h.click("compareButton");
        // The busy label and the disabled state are read right after the click, so the comparison
        // is still running when clear is clicked below.
        QCOMPARE(button->text(), QStringLiteral("对比中..."));
        QVERIFY(!button->isEnabled());
        h.click("clearButton");
        QVERIFY(h.waitIdle());
        QCOMPARE(diff->rowCount(), 0);
        QVERIFY(button->isEnabled());
        QVERIFY(h.text("oldInput").isEmpty());
    }

    void statisticsFollowEdits()
    {
        ScreenHarness h(QStringLiteral("text_statistics"));
        auto* stats = tool<TextStatisticsTool>(h);
        // There are eight statistic values, and an empty editor shows "0" for each.
        QCOMPARE(stats->values(), QStringList(8, QStringLiteral("0")));
        h.paste("textInput", "a\n\nb");
        // "a\n\nb" is 4 characters; index 5 reads 0 here and 2 for the big text below, which ends
        // in two Chinese characters.
        QCOMPARE(stats->values(), (QStringList{"4", "2", "2", "3", "2", "0", "2", "0"}));
        // A large paste is counted in the background after the typing pauses.
        const QString big = QStringLiteral("abcdefghij\n").repeated(300000) + QStringLiteral("你好");
        h.paste("textInput", big);
        // QTRY polls for up to 20 s; value 0 must equal big.size(), 300000 × 11 + 2 = 3300002.
        QTRY_COMPARE_WITH_TIMEOUT(stats->values().value(0), QString::number(big.size()), 20000);
        // 300000 newline-terminated lines plus the final 你好 line make 300001.
        QCOMPARE(stats->values().value(2), QStringLiteral("300001"));
        QCOMPARE(stats->values().value(5), QStringLiteral("2"));
        h.paste("textInput", "");
        // The empty paste resets the count without any wait.
        QCOMPARE(stats->values().value(0), QStringLiteral("0"));
    }

    void caseButtons()
    {
        ScreenHarness h(QStringLiteral("case_converter"));
        auto* c = tool<CaseConverterTool>(h);
        QVERIFY(!shown(h, "caseResult"));
        h.click("camelButton");  // an empty input does nothing
        QVERIFY(!shown(h, "caseResult"));
        h.paste("textInput", "helloWorld foo-bar");
        h.click("snakeButton");
        // Snake case splits both at the lower-to-upper boundary in helloWorld and at the hyphen.
        QCOMPARE(c->output(), QStringLiteral("hello_world_foo_bar"));
        QVERIFY(shown(h, "caseResult"));
        h.click("upperButton");
        // Upper case keeps the space and the hyphen, and the result label shows the most recent
        // conversion.
        QCOMPARE(h.text("caseResult"), QStringLiteral("HELLOWORLD FOO-BAR"));
    }

    void chineseConvertAndFill()
    {
        ScreenHarness h(QStringLiteral("chinese_converter"));
        auto* c = tool<ChineseConverterTool>(h);
        h.paste("textInput", "小丑的头发里面");
        h.click("toTraditionalButton");
        // Each conversion finishes later, so waitIdle must run before output() is read.
        QVERIFY(h.waitIdle());
        QCOMPARE(c->output(), QStringLiteral("小丑的頭髮裏面"));
        h.click("toTaiwanButton");
        QVERIFY(h.waitIdle());
        // The Taiwan variant differs from the traditional and Hong Kong results in one character
        // of this sentence.
        QCOMPARE(c->output(), QStringLiteral("小丑的頭髮裡面"));
        h.click("toHongKongButton");
        QVERIFY(h.waitIdle());
        QCOMPARE(c->output(), QStringLiteral("小丑的頭髮裏面"));
        // Fill copies the output into the input editor and hides the result card.
        h.click("fillButton");
        QCOMPARE(h.text("textInput"), QStringLiteral("小丑的頭髮裏面"));
        QVERIFY(!shown(h, "convertResult"));
        h.click("toSimplifiedButton");
        QVERIFY(h.waitIdle());
        // Converting the filled text back to simplified gives the original input again.
        QCOMPARE(c->output(), QStringLiteral("小丑的头发里面"));
        h.click("clearButton");
        QVERIFY(h.text("textInput").isEmpty());
        QVERIFY(c->output().isEmpty());
    }

    void profanityOnlyOnCheck()
    {
        ScreenHarness h(QStringLiteral("profanity_check"));
        auto* p = tool<ProfanityCheckTool>(h);
        h.click("checkButton");
        QVERIFY(p->banner().isEmpty());  // an empty editor shows neither banner
        h.paste("textInput", "你真是个傻逼傻逼");
        h.click("checkButton");
        // Two occurrences of the same word are counted as 2 in the banner but listed as a single
        // chip with ×2.
        QCOMPARE(p->banner(), QStringLiteral("检测到 2 处敏感词"));
        QCOMPARE(p->hits(), QStringList{QStringLiteral("傻逼 (×2)")});
        // Each of the two two-character hits becomes two asterisks, which gives four in a row.
        QCOMPARE(h.text("filteredResult"), QStringLiteral("你真是个****"));
        h.paste("textInput", "今天天气不错");
        QCOMPARE(p->banner(), QStringLiteral("检测到 2 处敏感词"));  // until the next check
        h.click("checkButton");
        QCOMPARE(p->banner(), QStringLiteral("未检测到敏感词"));
        // A clean check hides both the filtered text and the hit chips.
        QVERIFY(!shown(h, "filteredResult"));
        QVERIFY(!shown(h, "hitChips"));
    }

    void asciiFollowsEdits()
    {
        ScreenHarness h(QStringLiteral("ascii_art"));
        auto* a = tool<AsciiArtTool>(h);
        h.type("textInput", "hi");
        // Only the first line of the rendered art is compared.
        QCOMPARE(a->output().section('\n', 0, 0), QStringLiteral("#   # ##### "));
        h.find<SegmentedChoice>("styleChoice")->setCurrentIndex(1);
        // Changing the style to index 1 redraws the art at once with block glyphs, with no further
        // edit.
        QCOMPARE(a->output().section('\n', 0, 0), QStringLiteral("█  █ ████ "));
        h.type("textInput", "");
        QCOMPARE(a->output().section('\n', 0, 0), QStringLiteral("█  █ ████ "));  // the last art stays
        QVERIFY(shown(h, "artResult"));
    }

    void randomTabs()
    {
        ScreenHarness h(QStringLiteral("random_generator"));
        auto* r = tool<RandomGeneratorTool>(h);
        QCOMPARE(r->colorText(), QStringLiteral("#2196F3"));
        // A fresh screen shows this color before any click, in both hex and RGB form.
        QCOMPARE(h.text("rgbResultText"), QStringLiteral("RGB(33, 150, 243)"));

        h.type("minInput", "5");
        h.type("maxInput", "5");
        h.click("numberButton");
        // Equal bounds are rejected with a message in place of a number.
        QCOMPARE(r->numberResult(), QStringLiteral("最小值必须小于最大值"));
        h.type("maxInput", "6");
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            h.click("numberButton");
            seen.insert(r->numberResult());
        }
        // 200 draws from 5..6 must hit both ends, so both bounds are inclusive; the chance of
        // missing one is 2 × 0.5^200.
        QCOMPARE(seen, (QSet<QString>{"5", "6"}));
        // Text that is not a 64-bit number counts as 0 (minimum) and 100 (maximum).
        h.type("minInput", "abc");
        // 99999999999999999999 is above the qint64 maximum, so it falls back to the maximum of
        // 100.
        h.type("maxInput", "99999999999999999999");
        h.click("numberButton");
        const qint64 v = r->numberResult().toLongLong();
        QVERIFY(v >= 0 && v <= 100);
        h.type("minInput", "-9223372036854775808");
        // The widest range, qint64 minimum to maximum, must still produce a number that parses as
        // qint64.
        h.type("maxInput", "9223372036854775807");
        h.click("numberButton");
        bool ok = false;
        r->numberResult().toLongLong(&ok);
        QVERIFY(ok);

        h.click("stringButton");
        // With the default settings a string of 16 characters is produced.
        QCOMPARE(r->stringResult().size(), 16);
        const QString before = r->stringResult();
        // Lengths 0 and 1025 leave the previous string in place, while 1024 is accepted below.
        h.type("lengthInput", "0");
        h.click("stringButton");
        QCOMPARE(r->stringResult(), before);
        h.type("lengthInput", "1025");
        h.click("stringButton");
        QCOMPARE(r->stringResult(), before);
        h.type("lengthInput", "1024");
        // After these three chip clicks only lowercase letters remain in the generated string.
        for (const char* chip : {"upperChip", "lowerChip", "digitsChip"}) h.click(chip);
        h.click("stringButton");
        QVERIFY(QRegularExpression("^[a-z]{1024}$").match(r->stringResult()).hasMatch());

        h.click("colorButton");
        // A color is "#" followed by six uppercase hex digits.
        QVERIFY(QRegularExpression("^#[0-9A-F]{6}$").match(r->colorText()).hasMatch());
    }
};

QTEST_MAIN(TextToolsTest)
#include "test_text_screens.moc"
