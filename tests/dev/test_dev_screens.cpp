// The developer codec screens driven as a user would: type or paste, click,
// read the result.
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "tools/dev/html_minifier.h"
#include "tools/dev/js_obfuscator.h"
#include "tools/dev/regex_tool.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/WorkerRunner.h"
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// The screen itself, or the screen inside a page.
template <typename T>
T* toolOf(const ScreenHarness& h)
{
    // qobject_cast gives null when the harness screen is not itself a T, and findChild then
    // searches the screen's children recursively. The result is null only if neither holds, so
    // callers that dereference it rely on the screen containing a T.
    if (auto* t = qobject_cast<T*>(h.screen())) return t;
    return h.screen()->findChild<T*>();
}
}  // namespace

// Qt Test runs each private slot as one test in declaration order. initTestCase runs once before
// all of them, and a slot with a _data suffix feeds rows to the slot of the same name.
class CodecToolsTest : public QObject {
    Q_OBJECT
private slots:
    // Built once and kept in env_ for the whole run, so every ScreenHarness created by the tests
    // exists while the TestEnvironment is alive.
    void initTestCase() { env_ = std::make_unique<TestEnvironment>(); }
    void base64AndUrl_data();
    void base64AndUrl();
    void emptyInputDoesNothing();
    void largePasteKeepsTheWindowResponsive();
    void htmlEntityRoundTrip();
    void minifierModes();
    void regexLive();
    void regexManyMatchesScroll();
    void regexTimeoutShowsError();
    void obfuscatorGenerator();

private:
    std::unique_ptr<TestEnvironment> env_;
};

// Each row names a screen, the text pasted into codecInput, the button clicked, and either the
// exact output or, for error rows, only the prefix the error text must start with.
void CodecToolsTest::base64AndUrl_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("error");
    QTest::newRow("encode") << "base64_codec" << "你好" << "encodeButton" << "5L2g5aW9" << false;
    // U+00A0 is encoded as its two UTF-8 bytes, so the no-break space is not trimmed away as
    // whitespace when encoding.
    QTest::newRow("no-break space kept") << "base64_codec" << "\u00A0" << "encodeButton" << "wqA=" << false;
    // Leading spaces and the trailing newline are trimmed before decoding, while the space inside
    // the next row's input makes decoding fail.
    QTest::newRow("decode trims") << "base64_codec" << "  5L2g5aW9\n" << "decodeButton" << "你好" << false;
    QTest::newRow("space inside") << "base64_codec" << "5L2g 5aW9" << "decodeButton" << "解码失败: " << true;
    QTest::newRow("not utf-8") << "base64_codec" << "/w==" << "decodeButton" << "解码失败: " << true;
    QTest::newRow("url") << "url_codec" << "a b&c=中" << "encodeButton" << "a%20b&c=%E4%B8%AD" << false;
    // The component button also escapes & and =, which plain URL encoding in the previous row
    // leaves as they are.
    QTest::newRow("component") << "url_codec" << "a b&c=中" << "componentButton" << "a%20b%26c%3D%E4%B8%AD" << false;
    // '+' stays literal on decode; only %20 becomes a space.
    QTest::newRow("url decode") << "url_codec" << "a+b%20c" << "decodeButton" << "a+b c" << false;
    QTest::newRow("cut percent") << "url_codec" << "100%" << "decodeButton" << "解码失败: " << true;
}

void CodecToolsTest::base64AndUrl()
{
    QFETCH(QString, tool);
    QFETCH(QString, input);
    QFETCH(QString, button);
    QFETCH(QString, output);
    QFETCH(bool, error);
    ScreenHarness h(tool);
    h.paste(QStringLiteral("codecInput"), input);
    h.click(button);
    QVERIFY(h.waitIdle());
    auto* panel = h.find<ResultPanel>(QStringLiteral("resultPanel"));
    QVERIFY(panel);
    QCOMPARE(panel->isError(), error);
    if (error) {
        // An error must carry a reason after the fixed prefix, so the text must be strictly longer
        // than the prefix.
        QVERIFY2(panel->text().startsWith(output) && panel->text().size() > output.size(), qPrintable(panel->text()));
        // An error result must not be copyable: the copy button is either hidden or disabled.
        QVERIFY(!panel->copyButton()->isVisible() || !panel->copyButton()->isEnabled());
    } else {
        QCOMPARE(panel->text(), output);
    }
    // "清空" empties input and output.
    h.click(QStringLiteral("clearButton"));
    QCOMPARE(h.text(QStringLiteral("codecInput")), QString());
    QCOMPARE(panel->text(), QString());
    QVERIFY(!panel->isError());
}

// The second decode has blank input, so the panel must still show "a", which is "YQ==" decoded by
// the first click.
void CodecToolsTest::emptyInputDoesNothing()
{
    ScreenHarness h(QStringLiteral("base64_codec"));
    h.paste(QStringLiteral("codecInput"), QStringLiteral("YQ=="));
    h.click(QStringLiteral("decodeButton"));
    QVERIFY(h.waitIdle());
    h.paste(QStringLiteral("codecInput"), QStringLiteral("   "));
    h.click(QStringLiteral("decodeButton"));  // blank after trimming: nothing happens
    QVERIFY(h.waitIdle());
    QCOMPARE(h.find<ResultPanel>(QStringLiteral("resultPanel"))->text(), QStringLiteral("a"));
    h.click(QStringLiteral("encodeButton"));  // encoding takes the raw text
    QVERIFY(h.waitIdle());
    // Three raw spaces are bytes 0x20 0x20 0x20, which Base64 encodes as "ICAg". This shows that
    // encoding skips the trimming that decoding applies.
    QCOMPARE(h.find<ResultPanel>(QStringLiteral("resultPanel"))->text(), QStringLiteral("ICAg"));
}

void CodecToolsTest::largePasteKeepsTheWindowResponsive()
{
    ScreenHarness h(QStringLiteral("url_codec"));
    QString big;
    // 99 CJK characters plus a newline make exactly 100 UTF-16 units per line.
    const QString line = QString(99, u'中') + u'\n';
    while (big.size() < 20 * 1000 * 1000 / 3) big += line;  // 20 MB of UTF-8
    // The loop stops at the first multiple of 100 at or above 6,666,666, so big holds 66,667 lines
    // (6,666,700 units).
    h.paste(QStringLiteral("codecInput"), big);
    // The encoding runs in the background: a timer on the UI thread keeps firing.
    int ticks = 0;
    QTimer timer;
    // The timer can only tick while the UI event loop runs, so ticks > 0 shows the encoding did
    // not block it.
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(5);
    h.click(QStringLiteral("componentButton"));
    auto* runner = h.screen()->findChild<WorkerRunner*>();
    // Checked right after the click, so the work must have been handed to the WorkerRunner rather
    // than finished synchronously.
    QVERIFY(runner && runner->isBusy());
    QVERIFY(h.waitIdle(60000));
    QVERIFY(ticks > 0);
    const QString out = h.find<ResultPanel>(QStringLiteral("resultPanel"))->text();
    // Each 中 becomes %E4%B8%AD (9 characters) and each newline becomes %0A (3). A 100-unit line
    // therefore becomes 99 * 9 + 3 = 894 characters, and 66,667 lines give 59,600,298.
    QCOMPARE(out.size(), big.size() / 100 * (99 * 9 + 3));
}

void CodecToolsTest::htmlEntityRoundTrip()
{
    ScreenHarness h(QStringLiteral("html_entity"));
    auto* panel = h.find<ResultPanel>(QStringLiteral("resultPanel"));
    // The result panel stays hidden until the first run.
    QVERIFY(panel->isHidden());
    // A quote before a combining mark is still encoded; a no-break space is
    // "&nbsp;", the ASCII space stays.
    const QString typed = QStringLiteral("1 < 2 & \"ok\u0301\" a\u00A0b");
    h.paste(QStringLiteral("entityInput"), typed);
    h.click(QStringLiteral("encodeButton"));
    QVERIFY(h.waitIdle());
    QVERIFY(!panel->isHidden());
    const QString encoded = QStringLiteral("1 &lt; 2 &amp; &quot;ok\u0301&quot; a&nbsp;b");
    QCOMPARE(panel->text(), encoded);
    // Reuse moves the output into the input and hides the panel again, so the decode below works
    // on the encoded text.
    h.click(QStringLiteral("reuseButton"));
    QCOMPARE(h.text(QStringLiteral("entityInput")), encoded);
    QVERIFY(panel->isHidden());
    h.click(QStringLiteral("decodeButton"));
    QVERIFY(h.waitIdle());
    // Decoding gives back exactly the typed text, including the combining mark and the no-break
    // space.
    QCOMPARE(panel->text(), typed);
    h.click(QStringLiteral("clearInputButton"));
    QCOMPARE(h.text(QStringLiteral("entityInput")), QString());
    QVERIFY(panel->isHidden());
}

void CodecToolsTest::minifierModes()
{
    ScreenHarness h(QStringLiteral("html_minifier"));
    auto* tool = toolOf<HtmlMinifierTool>(h);
    auto* mode = h.find<SegmentedChoice>(QStringLiteral("modeChoice"));
    auto* input = h.find<QPlainTextEdit>(QStringLiteral("minifyInput"));
    QCOMPARE(input->placeholderText(), QStringLiteral("粘贴 HTML 代码..."));
    // Index 1 is the CSS mode, and only the placeholder shows the switch.
    mode->setCurrentIndex(1);
    QCOMPARE(input->placeholderText(), QStringLiteral("粘贴 CSS 代码..."));
    h.paste(QStringLiteral("minifyInput"), QStringLiteral("a { content: \"中\"; }  /* 注释 */"));
    h.click(QStringLiteral("minifyButton"));
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->output(), QStringLiteral("a{content:\"中\"}"));
    // The input is 29 UTF-16 units (中 and 注释 count one each) and the output is 14, so 15 are
    // saved.
    QCOMPARE(h.text(QStringLiteral("savedBadge")), QStringLiteral("节省 15 字符"));  // 29 - 14 UTF-16 units
    // Another mode changes nothing until "压缩".
    mode->setCurrentIndex(2);
    // Changing mode leaves the earlier output untouched.
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->output(), QStringLiteral("a{content:\"中\"}"));
    // JavaScript that is not valid is refused with the reason, not changed.
    auto* panel = h.find<ResultPanel>(QStringLiteral("resultPanel"));
    h.paste(QStringLiteral("minifyInput"), QStringLiteral("x = a > = b;"));
    h.click(QStringLiteral("minifyButton"));
    QVERIFY(h.waitIdle());
    QVERIFY(!panel->isHidden());
    QVERIFY(panel->isError());
    QCOMPARE(panel->text(), QStringLiteral("代码有语法错误，未压缩"));
    // A refused input also clears any earlier output and hides the saved badge.
    QCOMPARE(tool->output(), QString());
    QVERIFY(h.find<QWidget>(QStringLiteral("savedBadge"))->isHidden());
    h.paste(QStringLiteral("minifyInput"), QStringLiteral("x = a >= b;"));
    h.click(QStringLiteral("minifyButton"));
    QVERIFY(h.waitIdle());
    QVERIFY(!panel->isError());
    QCOMPARE(tool->output(), QStringLiteral("x=a>=b;"));
    QVERIFY(!h.find<QWidget>(QStringLiteral("savedBadge"))->isHidden());
    h.click(QStringLiteral("clearInputButton"));
    QCOMPARE(tool->output(), QString());
    // Clearing the input resets both the output and the saved count.
    QCOMPARE(tool->saved(), 0);
}

void CodecToolsTest::regexLive()
{
    ScreenHarness h(QStringLiteral("regex_tool"));
    auto* tool = toolOf<RegexTool>(h);
    h.type(QStringLiteral("testInput"), QStringLiteral("a12b345"));
    // Typed key by key: each keystroke reruns, the last one wins.
    h.type(QStringLiteral("patternInput"), QStringLiteral("\\d+"));
    QVERIFY(h.waitIdle());
    // On "a12b345", \d+ matches "12" and "345", so row 1 of the list is the second match.
    QCOMPARE(h.text(QStringLiteral("matchCount")), QStringLiteral("匹配结果: 2 个"));
    auto* list = h.find<QListView>(QStringLiteral("matchList"));
    QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("345"));
    // A broken pattern shows the error box instead of the count.
    h.type(QStringLiteral("patternInput"), QStringLiteral("\\d+("));
    QVERIFY(h.waitIdle());
    QVERIFY(tool->errorText().startsWith(QStringLiteral("正则表达式错误: ")));
    QVERIFY(h.find<QWidget>(QStringLiteral("matchCount"))->isHidden());
    // Emptying the text clears the error.
    h.paste(QStringLiteral("testInput"), QString());
    QVERIFY(h.waitIdle());
    QVERIFY(tool->errorText().isEmpty());
    QCOMPARE(h.text(QStringLiteral("matchCount")), QStringLiteral("匹配结果: 0 个"));
    // Chips: case-insensitive, multi-line.
    h.paste(QStringLiteral("testInput"), QStringLiteral("abc\nbcd"));
    h.paste(QStringLiteral("patternInput"), QStringLiteral("^B"));
    QVERIFY(h.waitIdle());
    // Without flags, ^ anchors only at the text start, and "a" does not match B.
    QCOMPARE(tool->matchCount(), 0);
    h.click(QStringLiteral("caseChip"));
    h.click(QStringLiteral("multilineChip"));
    QVERIFY(h.waitIdle());
    // Both chips are needed. Case-insensitive alone still anchors ^ before "a", and multi-line
    // alone leaves B unmatched against "b". Together, ^ at the second line's start matches its
    // "b".
    QCOMPARE(tool->matchCount(), 1);
}

void CodecToolsTest::regexManyMatchesScroll()
{
    ScreenHarness h(QStringLiteral("regex_tool"));
    auto* tool = toolOf<RegexTool>(h);
    QString text;
    // 100,000 tokens "x0 " to "x9 ", each one match of x(\d), which is exactly the number of
    // matches kept.
    for (int i = 0; i < 100000; ++i) text += QStringLiteral("x%1 ").arg(i % 10);
    h.paste(QStringLiteral("patternInput"), QStringLiteral("x(\\d)"));
    h.paste(QStringLiteral("testInput"), text);
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->matchCount(), 100000);
    QCOMPARE(h.text(QStringLiteral("matchCount")), QStringLiteral("匹配结果: 100000 个"));
    // A count exactly at the cap is not truncation, so the note stays hidden.
    QVERIFY(h.find<QWidget>(QStringLiteral("truncatedNote"))->isHidden());
    // Scrolling to the end and painting there stays quick: only visible cards are laid out.
    auto* list = tool->matchList();
    QElapsedTimer clock;
    clock.start();
    list->scrollToBottom();
    list->viewport()->repaint();
    list->scrollToTop();
    list->viewport()->repaint();
    // Both jumps and their repaints together must take under 2 seconds, which holds only if
    // painting does not lay out all 100,000 cards.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // The scroll range is larger than the number of matches, so the list is not squeezed to fit.
    QVERIFY(list->verticalScrollBar()->maximum() > 100000);
    // One match more than are kept: the first 100000 are listed, and a note says so.
    h.paste(QStringLiteral("testInput"), text + QStringLiteral("x1"));
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->matchCount(), 100000);
    QVERIFY(!h.find<QWidget>(QStringLiteral("truncatedNote"))->isHidden());
    QCOMPARE(h.text(QStringLiteral("truncatedNote")), QStringLiteral("已显示前 100000 个匹配"));
    // A smaller result takes the note away.
    h.paste(QStringLiteral("testInput"), QStringLiteral("x1"));
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->matchCount(), 1);
    QVERIFY(h.find<QWidget>(QStringLiteral("truncatedNote"))->isHidden());
}

void CodecToolsTest::regexTimeoutShowsError()
{
    ScreenHarness h(QStringLiteral("regex_tool"));
    auto* tool = toolOf<RegexTool>(h);
    // Against 40 a's and a final '!', the nested quantifier in ^(a+)+$ can only fail after trying
    // exponentially many splits, which exceeds the time budget.
    h.paste(QStringLiteral("testInput"), QString(40, u'a') + u'!');
    h.paste(QStringLiteral("patternInput"), QStringLiteral("^(a+)+$"));
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->errorText(), QStringLiteral("匹配超时: 表达式回溯过多，已停止匹配"));
    QVERIFY(h.find<QWidget>(QStringLiteral("matchCount"))->isHidden());
    // 3000 groups: one match alone would outrun the budget.
    h.paste(QStringLiteral("testInput"), QString(10000, u'a'));
    h.paste(QStringLiteral("patternInput"), QStringLiteral("()").repeated(3000));
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->errorText(), QStringLiteral("匹配超时: 表达式回溯过多，已停止匹配"));
    // A timeout leaves no partial matches behind.
    QCOMPARE(tool->matchCount(), 0);
}

void CodecToolsTest::obfuscatorGenerator()
{
    ScreenHarness h(QStringLiteral("js_obfuscator"));
    auto* tool = toolOf<JsObfuscatorTool>(h);
    // Seeded before any run, so the first name drawn depends only on seed 11, the input and the
    // options.
    tool->setRandomSeed(11);
    h.paste(QStringLiteral("codeInput"), QStringLiteral("let total = 1; total += 2;"));
    h.click(QStringLiteral("stringsChip"));  // off: only renaming
    QCOMPARE(tool->output(), QString());   // a toggle does not run
    h.click(QStringLiteral("obfuscateButton"));
    QVERIFY(h.waitIdle());
    const QString first = tool->output();
    // The code shape is kept, and `total` is renamed to "_" followed by five characters from
    // [_a-z]. The backreference \1 requires both occurrences to get the same new name.
    QVERIFY2(QRegularExpression(QStringLiteral("^let (_[_a-z]{5}) = 1; \\1 \\+= 2;$")).match(first).hasMatch(), qPrintable(first));
    // The same generator goes on: the next run draws another name.
    h.click(QStringLiteral("obfuscateButton"));
    QVERIFY(h.waitIdle());
    // The generator is not reseeded between runs, so its advanced state yields a different name.
    QVERIFY(tool->output() != first);
    // An empty input keeps the last output.
    const QString last = tool->output();
    h.paste(QStringLiteral("codeInput"), QString());
    h.click(QStringLiteral("obfuscateButton"));
    QVERIFY(h.waitIdle());
    // An empty input leaves the previous output in place rather than clearing it.
    QCOMPARE(tool->output(), last);
    // A seeded screen gives what a fresh screen with the same seed gives.
    ScreenHarness other(QStringLiteral("js_obfuscator"));
    auto* second = toolOf<JsObfuscatorTool>(other);
    second->setRandomSeed(11);
    other.paste(QStringLiteral("codeInput"), QStringLiteral("let total = 1; total += 2;"));
    other.click(QStringLiteral("stringsChip"));
    other.click(QStringLiteral("obfuscateButton"));
    QVERIFY(other.waitIdle());
    // A fresh screen with the same seed, input and chip state reproduces the first run's output
    // exactly.
    QCOMPARE(second->output(), first);
}

QTEST_MAIN(CodecToolsTest)
#include "test_dev_screens.moc"
