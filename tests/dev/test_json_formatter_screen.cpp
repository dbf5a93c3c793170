/*
 * Drives the JSON formatter screen through its buttons and checks what it shows. init creates and
 * shows a fresh JsonFormatterTool for each test, and cleanup deletes it, so tests share no screen
 * state. Operations run on a worker. runAndWait presses a button and polls isBusy until the worker
 * is done, while other tests look at the busy state in between to check button enabling, clearing,
 * closing and responsiveness. Results are checked through the tool's output, its ResultPanel and
 * the copy button, whose visibility marks a result that can be copied.
 */
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "tools/ToolBuilders.h"
#include "tools/dev/json_formatter.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/WorkerRunner.h"
#include "ui/kit/Snackbar.h"
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class JsonToolTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    JsonFormatterTool* tool = nullptr;

    void press(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The press only starts the worker; this polls for up to 20 s until it has finished.
    void runAndWait(QAbstractButton* b)
    {
        press(b);
        QTRY_VERIFY_WITH_TIMEOUT(!tool->isBusy(), 20000);
    }
    // isVisibleTo(tool) judges visibility relative to the tool rather than to the screen.
    bool copyOffered() const { return tool->copyButton()->isVisibleTo(tool); }

private slots:
    void initTestCase() { SettingsController::instance().setAnimationsEnabled(false); }
    void init()
    {
        tool = new JsonFormatterTool;
        tool->resize(900, 700);
        tool->show();
        QVERIFY(QTest::qWaitForWindowExposed(tool));
    }
    void cleanup() { delete tool; }

    void builtFromTheBuilderTable()
    {
        // The builder registered under "json_formatter" must produce this class. The unique_ptr
        // owns the widget and deletes it at the end of the test.
        const ToolBuilder builder = toolBuilders().value(QStringLiteral("json_formatter"));
        QVERIFY(builder);
        std::unique_ptr<QWidget> w(builder());
        QVERIFY(qobject_cast<JsonFormatterTool*>(w.get()));
    }

    void operations_data()
    {
        QTest::addColumn<int>("button");  // 0 format, 1 compress, 2 validate
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("error");
        QTest::newRow("format in document order") << 0 << QStringLiteral("{\"b\":1,\"a\":[]}")
                                                  << QStringLiteral("{\n  \"b\": 1,\n  \"a\": []\n}") << false;
        QTest::newRow("compress") << 1 << QStringLiteral("{\n  \"b\": 1,\n  \"a\": []\n}") << QStringLiteral("{\"b\":1,\"a\":[]}")
                                  << false;
        QTest::newRow("blank lines around, non-ASCII kept")
            << 0 << QStringLiteral("\n\n  [\"中文\\u00e9\"]\n\n") << QStringLiteral("[\n  \"中文é\"\n]") << false;
        QTest::newRow("validate correct") << 2 << QStringLiteral("[1]") << QStringLiteral("✓ JSON 格式正确") << false;
        QTest::newRow("validate unterminated array")
            << 2 << QStringLiteral("[1,2") << QStringLiteral("✗ JSON 格式错误:\n第 1 行第 5 列: 输入意外结束，缺少 ']'") << true;
        QTest::newRow("format error names the line of the editor")
            << 0 << QStringLiteral("\n\n{\"a\" 1}") << QStringLiteral("格式化失败: 第 3 行第 6 列: 键名后缺少 ':'，却遇到 '1'") << true;
        QTest::newRow("compress error") << 1 << QStringLiteral("[01]") << QStringLiteral("压缩失败: 第 1 行第 2 列: 数字不能有前导零")
                                        << true;
    }
    void operations()
    {
        QFETCH(int, button);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(bool, error);
        // Indexed by the button column of the data table.
        QAbstractButton* buttons[] = {tool->formatButton(), tool->compressButton(), tool->validateButton()};
        QVERIFY(!copyOffered());
        tool->inputEditor()->setPlainText(input);
        runAndWait(buttons[button]);
        QCOMPARE(tool->output(), output);
        QCOMPARE(tool->isError(), error);
        QCOMPARE(tool->resultArea()->isError(), error);
        QCOMPARE(tool->resultArea()->text(), output);
        // Copy is offered only for a result that is not an error; it copies the output.
        QCOMPARE(copyOffered(), !error);
        // Copying puts the full output on the clipboard and shows a snackbar message.
        if (!error) {
            press(tool->copyButton());
            QCOMPARE(QApplication::clipboard()->text(), output);
            QCOMPARE(Snackbar::currentText(tool), QStringLiteral("已复制"));
        }
    }

    void whiteSpaceOnlyDoesNothing()
    {
        tool->inputEditor()->setPlainText(QStringLiteral("[1]"));
        // The first validate leaves its success text in the output, so an unchanged output shows
        // that the later presses did nothing.
        runAndWait(tool->validateButton());
        // The input holds only spaces, tabs, line feeds and U+3000. Each press must start no
        // worker and leave its button enabled.
        tool->inputEditor()->setPlainText(QStringLiteral("  \n\t \u3000\n"));
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(tool->formatButton()),
                                   static_cast<QAbstractButton*>(tool->compressButton()),
                                   static_cast<QAbstractButton*>(tool->validateButton())}) {
            press(b);
            QVERIFY(!tool->isBusy());
            QVERIFY(b->isEnabled());
            // Processing events lets any queued result arrive before the output is checked.
            QCoreApplication::processEvents();
            QCOMPARE(tool->output(), QStringLiteral("✓ JSON 格式正确"));
        }
    }

    void clearWhileBusyKeepsTheArrivingResult()
    {
        tool->inputEditor()->setPlainText(QStringLiteral("{\"b\":1,\"a\":[]}"));
        press(tool->formatButton());
        QVERIFY(tool->isBusy());
        QVERIFY(!tool->formatButton()->isEnabled());
        QVERIFY(!tool->compressButton()->isEnabled());
        QVERIFY(!tool->validateButton()->isEnabled());
        QVERIFY(tool->clearButton()->isEnabled());
        // Clear stays enabled while the three operation buttons are disabled. It empties the
        // editor and the output at once, yet the running worker's result still arrives and is
        // shown afterward.
        press(tool->clearButton());
        QCOMPARE(tool->inputEditor()->toPlainText(), QString());
        QCOMPARE(tool->output(), QString());
        QCOMPARE(tool->resultArea()->text(), QString());
        QVERIFY(tool->isBusy());
        QTRY_VERIFY(!tool->isBusy());
        QCOMPARE(tool->output(), QStringLiteral("{\n  \"b\": 1,\n  \"a\": []\n}"));
        QVERIFY(tool->formatButton()->isEnabled());
        QVERIFY(copyOffered());
        // Clearing after an error also clears the error colour.
        tool->inputEditor()->setPlainText(QStringLiteral("[1,"));
        runAndWait(tool->compressButton());
        QVERIFY(tool->resultArea()->isError());
        press(tool->clearButton());
        QVERIFY(!tool->isError());
        QVERIFY(!tool->resultArea()->isError());
        QVERIFY(!copyOffered());
    }

    void closingWhileBusyDropsTheResult()
    {
        // The QPointer notices that the result panel is deleted along with the tool.
        QPointer<ResultPanel> area = tool->resultArea();
        // A 200000-digit number, so the worker is still busy when the tool is deleted.
        tool->inputEditor()->setPlainText(QStringLiteral("[") + QString(200000, u'1') + QStringLiteral("]"));
        press(tool->formatButton());
        QVERIFY(tool->isBusy());
        delete tool;
        tool = nullptr;
        QVERIFY(area.isNull());
        // The worker finishes; nothing is delivered to the deleted screen.
        QVERIFY(Kit::threadPool().waitForDone(20000));
        QCoreApplication::processEvents();
        // cleanup deletes tool, so a new one, never shown, is created for it.
        tool = new JsonFormatterTool;
    }

    // A 10 MB document: the window keeps handling events while the worker runs,
    // and showing the result does not stall it either (the result area shows the
    // beginning; copying gives everything).
    void largeDocumentKeepsTheWindowResponsive()
    {
        QString doc = QStringLiteral("[\n");
        // Appends objects until the text reaches 10 000 000 characters. A final {} then closes the
        // array without a trailing comma.
        for (int i = 0; doc.size() < 10'000'000; ++i)
            doc += QStringLiteral("{\"id\":%1,\"name\":\"名字 %1\",\"tags\":[\"a\",\"b\"],\"score\":%1.5e3,\"ok\":true,"
                                  "\"text\":\"Lorem ipsum dolor sit amet, consectetur adipiscing elit\"},\n")
                       .arg(i);
        doc += QStringLiteral("{}]");
        tool->inputEditor()->setPlainText(doc);

        QElapsedTimer clock;
        qint64 last = 0, longestGap = 0;
        int ticks = 0;
        QTimer timer;
        // Each 5 ms tick records the longest gap since the previous one, so a blocked UI thread
        // shows up as a long gap.
        connect(&timer, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - last);
            last = now;
            ++ticks;
        });
        press(tool->formatButton());
        clock.start();
        timer.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(!tool->isBusy(), 60000);
        tool->repaint();  // the first paint of the result
        timer.stop();
        QVERIFY2(longestGap < 1000, qPrintable(QStringLiteral("UI thread stalled %1 ms").arg(longestGap)));
        QVERIFY(ticks > 3);
        QVERIFY(tool->output().size() > doc.size());
        QVERIFY(tool->output().startsWith(QStringLiteral("[\n  {\n    \"id\": 0,\n    \"name\": \"名字 0\",")));
        // The panel shows a preview under 300 KiB. Up to the line before the ellipsis it matches
        // the start of the output, and copying still gives the full output length.
        const QString shown = tool->resultArea()->view()->toPlainText();
        QVERIFY(shown.size() < 300 * 1024);
        QVERIFY(tool->output().startsWith(shown.left(shown.lastIndexOf(u'\n', shown.lastIndexOf(u'…')))));
        QVERIFY(shown.endsWith(QStringLiteral("这里只显示开头部分；点“复制结果”可复制全部内容）")));
        press(tool->copyButton());
        QCOMPARE(QApplication::clipboard()->text().size(), tool->output().size());
    }

    void previewCutsLongLines()
    {
        // A single line of 50002 characters keeps its first 20000, '[' and 19999 sevens, followed
        // by the marker and the total written with a thousands separator. Short text passes
        // through unchanged.
        const QString oneLine = QStringLiteral("[") + QString(50000, u'7') + QStringLiteral("]");
        const QString preview = ResultPanel::previewOf(oneLine);
        QVERIFY(preview.startsWith(QStringLiteral("[") + QString(19999, u'7') + QStringLiteral(" …\n…（结果共 50,002 个字符")));
        QCOMPARE(ResultPanel::previewOf(QStringLiteral("short\ntext")), QStringLiteral("short\ntext"));
    }
};

QTEST_MAIN(JsonToolTest)
#include "test_json_formatter_screen.moc"
