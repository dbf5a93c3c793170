/*
 * Checks the shared layout pieces of the tool screens with Qt Test: the two panes go side by side
 * from 900 px, the screen frame pads and centres its column as Dimensions::toolPadding says, the
 * label helpers keep text plain and elide, the result panel previews huge text but copies all of
 * it, and the harness drives a registered screen by object names. Data-driven slots first show the
 * widget on the other side of the width boundary and then resize, so the change itself is tested.
 * Animations are turned off once, before any slot runs.
 */
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "core/Dimensions.h"
#include "ui/kit/Labels.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/TwoPaneLayout.h"
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// The layout pieces every tool screen is built from, and the screen harness.
class KitLayoutTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void initTestCase() { SettingsController::instance().setAnimationsEnabled(false); }

    // Rows on both sides of 900: 899 stays stacked, 900 is side by side.
    void twoPanesSideBySideOnlyWhenWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("narrow") << 640 << false;
        QTest::newRow("just below") << 899 << false;
        QTest::newRow("boundary") << 900 << true;
        QTest::newRow("wide") << 1300 << true;
    }
    // In both arrangements the input stays above the button row; side by side the result sits to
    // the right at the same top with a width within 1 px of the input's, and stacked it sits below
    // the buttons at the input's left edge.
    void twoPanesSideBySideOnlyWhenWide()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        TwoPaneLayout frame;
        auto* input = new QPlainTextEdit;
        auto* result = new ResultPanel;
        auto* button = new QPushButton(QStringLiteral("执行"));
        frame.setInput(input);
        frame.actions()->addWidget(button);
        frame.setResult(result);
        // Start on the other side of the boundary so the switch itself is exercised.
        frame.resize(sideBySide ? 500 : 1400, 700);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.resize(width, 700);
        // The arrangement can change after the resize events are handled, so it is polled.
        QTRY_COMPARE(frame.isSideBySide(), sideBySide);
        frame.layout()->activate();  // apply the new arrangement now
        QVERIFY(input->geometry().bottom() < button->mapTo(&frame, QPoint(0, 0)).y());
        const QRect in = input->geometry(), out = result->geometry();
        if (sideBySide) {
            QVERIFY(out.left() > in.right());
            QCOMPARE(out.top(), in.top());
            QVERIFY(qAbs(out.width() - in.width()) <= 1);
        } else {
            QVERIFY(out.top() > button->mapTo(&frame, QPoint(0, button->height())).y());
            QCOMPARE(out.left(), in.left());
        }
        // The input keeps at least 16 px from the frame's left edge in every row.
        QVERIFY(in.left() >= 16);
    }

    // The screen frame pads its column as Dimensions says for the window's
    // width, follows resizing, and centres a column narrower than the window.
    void screenFramePadsForTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maxWidth");
        QTest::newRow("narrow, full width") << 420 << int(ScreenFrame::kFullWidth);
        QTest::newRow("wide, full width") << 1100 << int(ScreenFrame::kFullWidth);
        QTest::newRow("wide, capped column") << 1100 << 600;
        QTest::newRow("cap wider than the window") << 500 << 720;
    }
    void screenFramePadsForTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, maxWidth);
        QWidget screen;
        ScreenFrame* frame = ScreenFrame::fill(&screen, maxWidth);
        auto* row = new QLabel(QStringLiteral("一行"), frame->content());
        frame->column()->addWidget(row);
        // Start on the other side of the narrow-window boundary, so the padding has to follow.
        screen.resize(width < 600 ? 1000 : 400, 500);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.resize(width, 500);
        const QMargins padding = Dimensions::toolPadding(width);
        const int left = padding.left(), right = padding.right();
        QTRY_COMPARE(frame->content()->mapTo(&screen, QPoint()).y(), padding.top());
        const int room = width - left - right;
        // With a cap of 600 in a 1100 px window, the room is 1100 minus both paddings, the column
        // is 600 wide and its left edge sits at left + (room − 600) / 2; 1 px is allowed for
        // rounding.
        const int expected = maxWidth > 0 ? qMin(room, maxWidth) : room;
        QTRY_COMPARE(frame->content()->width(), expected);
        const int x = frame->content()->mapTo(&screen, QPoint()).x();
        QVERIFY(qAbs(x - (left + (room - expected) / 2)) <= 1);
    }

    // The label helpers: plain text always, wrapping and line caps as asked,
    // the elided label keeping the whole text, the raw editor text.
    void labelHelpers()
    {
        QWidget host;
        QLabel* oneLine = plainText(QStringLiteral("<b>x</b>"), &host, "caption", -1);
        QCOMPARE(oneLine->textFormat(), Qt::PlainText);
        QVERIFY(!oneLine->wordWrap());
        QCOMPARE(oneLine->property("textStyle").toString(), QStringLiteral("caption"));
        QLabel* twoLines = plainText(QString(200, QLatin1Char('x')), &host, nullptr, 2);
        QVERIFY(twoLines->wordWrap());
        QVERIFY(twoLines->maximumHeight() < twoLines->fontMetrics().lineSpacing() * 3);
        QVERIFY(!twoLines->property("textStyle").isValid());
        QVERIFY(valueText(QStringLiteral("v"), &host)->textInteractionFlags() & Qt::TextSelectableByMouse);

        ElidedLabel elided(nullptr);
        elided.resize(60, 20);
        elided.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elided));
        const QString full = QStringLiteral("一段很长很长很长很长的更新时间说明");
        elided.setFullText(full);
        QVERIFY(elided.text() != full);
        QVERIFY(elided.text().endsWith(QChar(0x2026)));
        QCOMPARE(elided.fullText(), full);
        QCOMPARE(elided.toolTip(), full);
        elided.resize(2000, 20);  // a wider label shows more again
        QTRY_COMPARE(elided.text(), full);

        QPlainTextEdit edit;
        edit.setPlainText(QStringLiteral("a\u00A0b\nc"));
        edit.moveCursor(QTextCursor::End);
        // rawText keeps the no-break space and U+2028 as typed; AsLineFeed turns U+2028 into '\n'.
        // wrappable("ab") puts a zero-width space between the two letters.
        edit.insertPlainText(QString(QChar::LineSeparator) + QStringLiteral("d"));
        QCOMPARE(rawText(&edit), QStringLiteral("a\u00A0b\nc\u2028d"));
        QCOMPARE(rawText(&edit, LineSeparators::AsLineFeed), QStringLiteral("a\u00A0b\nc\nd"));
        QCOMPARE(wrappable(QStringLiteral("ab")), QStringLiteral("a\u200Bb"));
    }

    // The copy button shows only with a result. A 300 000-character result previews under 30 000
    // characters with a note of the total, while copy takes all of it; an error is shown whole
    // without copy, and clearing emits cleared once and empties both the text and the view.
    void resultPanelShowsCopiesAndClears()
    {
        ResultPanel panel;
        panel.resize(600, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(!panel.copyButton()->isVisible());

        // A huge one-line result: the view gets a short preview, copy takes all.
        const QString huge = QString(300000, u'x');
        panel.setResult(ResultText::of(huge));
        QVERIFY(panel.hasResult());
        QCOMPARE(panel.text().size(), huge.size());
        QVERIFY(panel.view()->toPlainText().size() < 30000);
        QVERIFY(panel.view()->toPlainText().contains(QStringLiteral("结果共 300,000 个字符")));
        QVERIFY(panel.copyButton()->isVisible());
        QTest::mouseClick(panel.copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text().size(), huge.size());
        QCOMPARE(Snackbar::currentText(&panel), QStringLiteral("已复制"));

        // An error is shown whole and cannot be copied.
        panel.setError(QStringLiteral("解析失败"));
        QVERIFY(panel.isError());
        QVERIFY(!panel.hasResult());
        QVERIFY(!panel.copyButton()->isVisible());
        QCOMPARE(panel.view()->toPlainText(), QStringLiteral("解析失败"));

        QSignalSpy cleared(&panel, &ResultPanel::cleared);
        QTest::mouseClick(panel.clearButton(), Qt::LeftButton);
        QCOMPARE(cleared.size(), 1);
        QVERIFY(!panel.isError());
        QCOMPARE(panel.text(), QString());
        QCOMPARE(panel.view()->toPlainText(), QString());
    }

    // The harness drives a registered screen by object names.
    void harnessDrivesARegisteredScreen()
    {
        // Opens the screen registered as json_formatter; formatting gives two-space indentation,
        // and clearing empties both the input and the result.
        ScreenHarness h(QStringLiteral("json_formatter"));
        QVERIFY(h.screen());
        h.type(QStringLiteral("jsonInput"), QStringLiteral("[1,{\"a\":null}]"));
        h.click(QStringLiteral("formatButton"));
        QVERIFY(h.waitIdle());
        QCOMPARE(h.text(QStringLiteral("resultPanel")), QStringLiteral("[\n  1,\n  {\n    \"a\": null\n  }\n]"));
        h.click(QStringLiteral("clearButton"));
        QCOMPARE(h.text(QStringLiteral("jsonInput")), QString());
        QCOMPARE(h.text(QStringLiteral("resultText")), QString());
    }
};

QTEST_MAIN(KitLayoutTest)
#include "test_kit_layout.moc"
