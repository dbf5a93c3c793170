#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "tools/calculator/calculator_tool.h"
#include "tools/calculator/timestamp_converter.h"
#include "tools/calculator/unit_converter.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/ValueRow.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <ctime>

class TestCalculatorScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void calculatorKeypadAndKeyboard();
    void calculatorDeepNesting();
    void timestampClockTicksAndStops();
    void timestampConversions();
    void timestampDatePicker();
    void numberBaseLiveAndRereads();
    void unitConverter();

private:
    TestEnvironment env_;
};

void TestCalculatorScreens::initTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
}

void TestCalculatorScreens::calculatorKeypadAndKeyboard()
{
    ScreenHarness h(QStringLiteral("calculator_tool"));
    auto* tool = static_cast<CalculatorTool*>(h.screen());
    for (const char* k : {"keyOpen", "key2", "keyPlus", "key3", "keyClose", "keyTimes", "key4", "keyEquals"})
        h.click(QLatin1String(k));
    QCOMPARE(h.text("expression"), "(2+3)×4");
    QCOMPARE(h.text("result"), "20");
    // "=" keeps the expression for further editing; "⌫" leaves the result alone.
    h.click("keyBack");
    QCOMPARE(h.text("expression"), "(2+3)×");
    QCOMPARE(h.text("result"), "20");
    h.click("keyClear");
    QCOMPARE(tool->expression(), "");
    QCOMPARE(tool->result(), "0");
    h.click("keyBack");  // nothing to remove
    QCOMPARE(tool->expression(), "");

    // The keyboard: "*" and "/" become "×" and "÷", Enter is "=", Delete is "C".
    tool->setFocus();
    QTest::keyClicks(tool, "7/2*3-1%");
    QCOMPARE(tool->expression(), "7÷2×3-1%");
    QTest::keyClick(tool, Qt::Key_Return);
    QCOMPARE(tool->result(), "10.49");
    QTest::keyClick(tool, Qt::Key_Backspace);
    QCOMPARE(tool->expression(), "7÷2×3-1");
    QTest::keyClicks(tool, "+5/0");
    QTest::keyClick(tool, Qt::Key_Enter);
    QCOMPARE(tool->result(), "错误");
    QTest::keyClick(tool, Qt::Key_Delete);
    QCOMPARE(tool->expression(), "");
    QCOMPARE(tool->result(), "0");
    h.click("keyEquals");
    QCOMPARE(tool->result(), "0");
}

void TestCalculatorScreens::calculatorDeepNesting()
{
    ScreenHarness h(QStringLiteral("calculator_tool"));
    auto* tool = static_cast<CalculatorTool*>(h.screen());
    for (int i = 0; i < 10000; ++i) tool->press(QStringLiteral("-"));
    tool->press(QStringLiteral("5"));
    tool->press(QStringLiteral("="));
    QCOMPARE(tool->result(), "错误");
    tool->press(QStringLiteral("C"));
    for (int i = 0; i < 10000; ++i) tool->press(QStringLiteral("("));
    tool->press(QStringLiteral("="));
    QCOMPARE(tool->result(), "错误");
}

void TestCalculatorScreens::timestampClockTicksAndStops()
{
    qint64 now = 1700000000999;
    QPointer<QTimer> ticker;
    {
        ScreenHarness h(QStringLiteral("timestamp_converter"));
        auto* tool = static_cast<TimestampConverterTool*>(h.screen());
        tool->setClock([&now] { return now; });
        ticker = tool->ticker();
        QVERIFY(ticker && ticker->isActive());
        QCOMPARE(ticker->interval(), 1000);
        QCOMPARE(h.find<ValueRow>("nowSeconds")->value(), "1700000000");
        QCOMPARE(h.find<ValueRow>("nowMillis")->value(), "1700000000999");
        now += 2001;
        QTRY_COMPARE_WITH_TIMEOUT(h.find<ValueRow>("nowSeconds")->value(), QString("1700000003"), 3000);
        QCOMPARE(h.find<ValueRow>("nowMillis")->value(), "1700000003000");
    }
    // Leaving the screen takes its timer with it.
    QVERIFY(ticker.isNull());
}

void TestCalculatorScreens::timestampConversions()
{
    ScreenHarness h(QStringLiteral("timestamp_converter"));
    QVERIFY(!h.find("timestampResult")->isVisible());
    h.type("timestampInput", " 1700000000 ");
    h.click("convertTimestamp");
    const QString expected = "2023-11-14 22:13:20.000\nUTC: 2023-11-14 22:13:20.000Z\n秒级: 1700000000\n毫秒级: 1700000000000";
    QVERIFY(h.find("timestampResult")->isVisible());
    QCOMPARE(h.text("timestampResult"), expected);
    // Toggling the chip does not convert by itself; the same instant in milliseconds gives the same lines.
    h.click("millisChip");
    QCOMPARE(h.text("timestampResult"), expected);
    h.type("timestampInput", "1700000000000");
    QTest::keyClick(h.find("timestampInput"), Qt::Key_Return);
    QCOMPARE(h.text("timestampResult"), expected);
    // A blank input leaves the previous result.
    h.type("timestampInput", "   ");
    h.click("convertTimestamp");
    QCOMPARE(h.text("timestampResult"), expected);
    // Out of range, without wrapping around.
    h.click("millisChip");
    h.type("timestampInput", "10000000000000");
    h.click("convertTimestamp");
    auto* panel = h.find<ResultPanel>("timestampResult");
    QVERIFY(panel->isError());
    QVERIFY2(panel->view()->toPlainText().startsWith("无效的时间戳: 超出范围"), qPrintable(panel->view()->toPlainText()));
    h.type("timestampInput", "abc");
    h.click("convertTimestamp");
    QVERIFY(panel->isError());
    QVERIFY(panel->view()->toPlainText().startsWith("无效的时间戳: 不是有效的整数"));
}

void TestCalculatorScreens::timestampDatePicker()
{
    ScreenHarness h(QStringLiteral("timestamp_converter"));
    auto* tool = static_cast<TimestampConverterTool*>(h.screen());
    QDate shownStart, shownMin, shownMax;
    std::optional<QDate> answer = QDate(2023, 11, 14);
    tool->setDatePicker([&](QWidget*, QDate current, QDate min, QDate max) {
        shownStart = current;
        shownMin = min;
        shownMax = max;
        return answer;
    });
    tool->setTimePicker([](QWidget*, QTime) { return std::optional<QTime>(QTime(22, 13)); });
    const QDate before = tool->selectedDate();
    h.click("dateChip");
    QCOMPARE(shownStart, before);
    QCOMPARE(shownMin, QDate(1970, 1, 1));
    QCOMPARE(shownMax, QDate(2100, 1, 1));
    QCOMPARE(h.text("dateChip"), "2023-11-14");
    // Picking converts at once, without "转换".
    QVERIFY(h.find("dateResult")->isVisible());
    h.click("timeChip");
    QCOMPARE(h.text("timeChip"), "22:13");
    QCOMPARE(h.text("dateResult"), "秒级时间戳: 1699999980\n毫秒级时间戳: 1699999980000\n日期时间: 2023-11-14 22:13:00.000");
    // Cancelling changes nothing.
    answer.reset();
    h.click("dateChip");
    QCOMPARE(tool->selectedDate(), QDate(2023, 11, 14));
}

void TestCalculatorScreens::numberBaseLiveAndRereads()
{
    ScreenHarness h(QStringLiteral("number_base"));
    auto value = [&](const char* row) { return h.find<ValueRow>(QLatin1String(row))->value(); };
    h.type("numberInput", "255");
    QCOMPARE(value("binaryRow"), "11111111");
    QCOMPARE(value("octalRow"), "377");
    QCOMPARE(value("decimalRow"), "255");
    QCOMPARE(value("hexRow"), "FF");
    QVERIFY(!h.find("errorText")->isVisible());

    h.type("numberInput", "10");
    h.find<SegmentedChoice>("baseChoice")->setCurrentIndex(3);
    QCOMPARE(value("decimalRow"), "16");
    QCOMPARE(h.find<QLineEdit>("numberInput")->placeholderText(), "输入 十六进制 数值...");

    h.find<SegmentedChoice>("baseChoice")->setCurrentIndex(0);
    h.type("numberInput", "102");
    QVERIFY(h.find("errorText")->isVisible());
    QCOMPARE(h.text("errorText"), "无效的 二进制 数值");
    QCOMPARE(value("decimalRow"), "");

    h.type("numberInput", "");
    QVERIFY(!h.find("errorText")->isVisible());
    QCOMPARE(value("binaryRow"), "");
}

void TestCalculatorScreens::unitConverter()
{
    ScreenHarness h(QStringLiteral("unit_converter"));
    auto* tool = static_cast<UnitConverterTool*>(h.screen());
    auto* from = h.find<QComboBox>("fromUnit");
    auto* to = h.find<QComboBox>("toUnit");
    QCOMPARE(from->currentText(), "毫米");
    QCOMPARE(to->currentText(), "厘米");
    QCOMPARE(from->count(), 8);

    h.type("valueInput", "1");
    from->setCurrentText("米");
    to->setCurrentText("英尺");
    QCOMPARE(tool->result(), "3.28084");
    QCOMPARE(h.text("resultText"), "3.28084 英尺");
    QVERIFY(h.find("resultCard")->isVisible());
    h.click("swapButton");
    QCOMPARE(from->currentText(), "英尺");
    QCOMPARE(tool->result(), "0.3048");

    // Not a number, or a non-finite result, clears the result.
    h.type("valueInput", "1,5");
    QCOMPARE(tool->result(), "");
    QVERIFY(!h.find("resultCard")->isVisible());
    h.type("valueInput", "1e308");
    from->setCurrentText("千米");
    to->setCurrentText("毫米");
    QCOMPARE(tool->result(), "");

    // A new quantity resets the units and clears the result although the field keeps its text.
    h.type("valueInput", "100");
    QVERIFY(!tool->result().isEmpty());
    h.click("category_temperature");
    QCOMPARE(tool->category(), "温度");
    QCOMPARE(from->currentText(), "摄氏度(°C)");
    QCOMPARE(to->currentText(), "摄氏度(°C)");
    QCOMPARE(tool->result(), "");
    QVERIFY(!h.find("resultCard")->isVisible());
    to->setCurrentText("华氏度(°F)");
    QCOMPARE(tool->result(), "212");
}

QTEST_MAIN(TestCalculatorScreens)
#include "test_calculator_screens.moc"
