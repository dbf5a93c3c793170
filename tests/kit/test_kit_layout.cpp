#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/TwoPaneLayout.h"
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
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

    void twoPanesSideBySideOnlyWhenWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("narrow") << 640 << false;
        QTest::newRow("just below") << 899 << false;
        QTest::newRow("boundary") << 900 << true;
        QTest::newRow("wide") << 1300 << true;
    }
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
        QVERIFY(in.left() >= 16);
    }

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
