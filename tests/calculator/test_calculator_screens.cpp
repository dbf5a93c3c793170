/*
 * Drives the calculator, timestamp, number-base and unit-converter screens through ScreenHarness,
 * which builds a screen by id and clicks, types and reads widgets by object name. Each slot builds
 * its own harness, so no screen state carries from one slot to the next. initTestCase fixes the
 * time zone before any slot runs, because the timestamp texts depend on it. Clock and picker hooks
 * stand in for real time and dialogs, so every expected value is fixed.
 */
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "tools/calculator/calculator_tool.h"
#include "tools/calculator/timestamp_converter.h"
#include "tools/calculator/unit_converter.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/ValueRow.h"
#include <QComboBox>
#include <QLabel>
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
    void calculatorScientificKeys_data();
    void calculatorScientificKeys();
    void calculatorScientificLayout();
    void calculatorLongResult();
    void timestampClockTicksAndStops();
    void timestampConversions();
    void timestampDatePicker();
    void numberBaseLiveAndRereads();
    void unitConverter();

private:
    // As a member it lives for the whole test object, so whatever it sets up spans every slot.
    TestEnvironment env_;
};

void TestCalculatorScreens::initTestCase()
{
    // Setting TZ and then calling tzset makes the C library reread the zone, so local time equals
    // UTC. The local and UTC lines in timestampConversions match only because of this, and so does
    // 1699999980 in timestampDatePicker.
    qputenv("TZ", "UTC");
    tzset();
}

void TestCalculatorScreens::calculatorKeypadAndKeyboard()
{
    ScreenHarness h(QStringLiteral("calculator_tool"));
    auto* tool = static_cast<CalculatorTool*>(h.screen());
    // Builds (2+3)×4 key by key; "=" then gives 20.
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
    // keyClicks sends one key event per character, so "*" and "/" go through the same key handling
    // as a real keyboard.
    QTest::keyClicks(tool, "7/2*3-1%");
    QCOMPARE(tool->expression(), "7÷2×3-1%");
    QTest::keyClick(tool, Qt::Key_Return);
    // 7÷2×3 is 10.5, and "1%" counts as 0.01, so the result is 10.49.
    QCOMPARE(tool->result(), "10.49");
    QTest::keyClick(tool, Qt::Key_Backspace);
    QCOMPARE(tool->expression(), "7÷2×3-1");
    // Adding "+5/0" makes the whole expression divide by zero, which yields the error text instead
    // of a number.
    QTest::keyClicks(tool, "+5/0");
    QTest::keyClick(tool, Qt::Key_Enter);
    QCOMPARE(tool->result(), "错误");
    QTest::keyClick(tool, Qt::Key_Delete);
    QCOMPARE(tool->expression(), "");
    QCOMPARE(tool->result(), "0");
    // "=" on an empty expression gives 0, not an error.
    h.click("keyEquals");
    QCOMPARE(tool->result(), "0");
}

void TestCalculatorScreens::calculatorDeepNesting()
{
    ScreenHarness h(QStringLiteral("calculator_tool"));
    auto* tool = static_cast<CalculatorTool*>(h.screen());
    // An even count of minus signs would evaluate to +5. Expecting the error text instead means
    // this depth of prefix operators is rejected rather than computed.
    for (int i = 0; i < 10000; ++i) tool->press(QStringLiteral("-"));
    tool->press(QStringLiteral("5"));
    tool->press(QStringLiteral("="));
    QCOMPARE(tool->result(), "错误");
    tool->press(QStringLiteral("C"));
    // Ten thousand unclosed "(" with nothing inside must also end in the error text.
    for (int i = 0; i < 10000; ++i) tool->press(QStringLiteral("("));
    tool->press(QStringLiteral("="));
    QCOMPARE(tool->result(), "错误");
}

void TestCalculatorScreens::calculatorScientificKeys_data()
{
    QTest::addColumn<QStringList>("keys");  // object names of the keys clicked in turn
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");
    // The default unit is degrees: sin(30) is 0.5 and √16 is 4, so the sum is 4.5.
    QTest::newRow("degrees and root") << QStringList{"keySin", "key3", "key0", "keyClose", "keyPlus", "keyRoot", "key1", "key6", "keyEquals"}
                                      << "sin(30)+√16" << "4.5";
    // log is base 10: log(100) is 2 and ln(e) is 1, giving 3.
    QTest::newRow("logarithms") << QStringList{"keyLog", "key1", "key0", "key0", "keyClose", "keyPlus", "keyLn", "keyE", "keyClose", "keyEquals"}
                                << "log(100)+ln(e)" << "3";
    // The square binds before the power, so 2^3² is 2^9 = 512. Then 512 − 0.25 + 3! = 517.75.
    QTest::newRow("powers") << QStringList{"key2", "keyPower", "key3", "keySquare", "keyMinus", "key4", "keyReciprocal", "keyPlus", "key3", "keyFactorial", "keyEquals"}
                            << "2^3²-4⁻¹+3!" << "517.75";
    // e×π ≈ 8.539734222…, shown to eight decimals.
    QTest::newRow("exp and pi") << QStringList{"keyExp", "key1", "keyTimes", "keyPi", "keyEquals"} << "e^1×π" << "8.53973422";
    // "=" evaluates even with "tan(atan(1" left unclosed. In degrees, cos(asin(1)) is cos(90) = 0
    // and tan(atan(1)) is 1, so the sum is 1.
    QTest::newRow("inverse trig") << QStringList{"keyCos", "keyAsin", "key1", "keyClose", "keyClose", "keyPlus", "keyTan", "keyAtan", "key1", "keyEquals"}
                                  << "cos(asin(1))+tan(atan(1" << "1";
    // acos(0) in degrees is 90.
    QTest::newRow("acos") << QStringList{"keyAcos", "key0", "keyEquals"} << "acos(0" << "90";
    // "⌫" takes back a whole function name, and "1/x" as one piece.
    QTest::newRow("backspace") << QStringList{"key2", "keySin", "keyBack", "keyReciprocal", "keyBack", "keyTan", "keyBack", "keyBack"} << "" << "0";
    // ln(0) gives an error message that names the function, not just the bare error text.
    QTest::newRow("domain error") << QStringList{"keyLn", "key0", "keyEquals"} << "ln(0" << "错误：ln 的参数必须大于 0";
}

void TestCalculatorScreens::calculatorScientificKeys()
{
    QFETCH(QStringList, keys);
    ScreenHarness h(QStringLiteral("calculator_tool"));
    for (const QString& k : keys) h.click(k);
    // A long expression is shown with zero-width break opportunities.
    QTEST(h.text("expression").remove(QChar(0x200B)), "expression");
    QTEST(h.text("result"), "result");
    // The result label's textStyle is "error" exactly when the text starts with the error word,
    // and empty otherwise.
    QCOMPARE(h.find("result")->property("textStyle").toString(),
             h.text("result").startsWith("错误") ? QString("error") : QString());
}

void TestCalculatorScreens::calculatorScientificLayout()
{
    // 960 px wide puts the screen in its wide layout.
    ScreenHarness h(QStringLiteral("calculator_tool"), QSize(960, 720));
    auto* tool = static_cast<CalculatorTool*>(h.screen());
    // Wide: the scientific keys beside the basic ones, row beside row, no "科学" key.
    QVERIFY(tool->isWide());
    QVERIFY(h.find("keySin")->isVisible());
    QVERIFY(!h.find("keyScientific")->isVisible());
    QCOMPARE(h.find("keySin")->y(), h.find("keyClear")->y());
    // mapTo puts both keys into the tool's coordinates, so the order holds even if they sit in
    // different containers.
    QVERIFY(h.find("keySin")->mapTo(tool, QPoint()).x() < h.find("keyClear")->mapTo(tool, QPoint()).x());
    QCOMPARE(h.find("keySin")->height(), h.find("keyClear")->height());

    // The angle switch: radians for the next "=", shown in the display.
    auto* angle = h.find<SegmentedChoice>("angleChoice");
    QCOMPARE(h.text("angleUnit"), "DEG");
    for (const char* k : {"keySin", "keyPi", "keyDivide", "key2", "keyClose", "keyEquals"}) h.click(QLatin1String(k));
    // In degrees the argument is π/2 ≈ 1.5708°, and sin(1.5708°) ≈ 0.02741213.
    QCOMPARE(tool->result(), "0.02741213");
    QTest::mouseClick(angle, Qt::LeftButton, {}, QPoint(angle->width() - 12, angle->height() / 2));
    QCOMPARE(tool->angleUnit(), calculator_tool::AngleUnit::Radians);
    QCOMPARE(h.text("angleUnit"), "RAD");
    QCOMPARE(tool->result(), "0.02741213");  // a new unit waits for "="
    h.click("keyEquals");
    // Rerun in radians, sin(π/2) is 1.
    QCOMPARE(tool->result(), "1");

    // Narrow: hidden behind the "科学" key, then above the basic keys.
    h.screen()->resize(600, 720);
    QVERIFY(!tool->isWide());
    QVERIFY(h.find("keyScientific")->isVisible());
    QVERIFY(!h.find("keySin")->isVisible());
    QVERIFY(h.find("keyEquals")->isVisible());
    h.click("keyScientific");
    // processEvents lets the toggled panel lay out before its visibility and positions are
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(h.find("keySin")->isVisible());
    QVERIFY(h.find("keyE")->isVisible());
    QVERIFY(h.find("keySin")->mapTo(tool, QPoint()).y() < h.find("keyClear")->mapTo(tool, QPoint()).y());
    QCOMPARE(h.find("keyAtan")->y(), h.find("keySin")->y());  // six to a row
    // The angle unit set in the wide layout carries over to the narrow one.
    QCOMPARE(angle->currentIndex(), 1);
    h.click("keyScientific");
    QVERIFY(!h.find("keySin")->isVisible());
    // Going wide again shows the scientific keys and hides "科学", whatever the toggle was left at.
    h.screen()->resize(960, 720);
    QVERIFY(h.find("keySin")->isVisible());
    QVERIFY(!h.find("keyScientific")->isVisible());

    // The keyboard types "^" and "!" too.
    h.click("keyClear");
    tool->setFocus();
    QTest::keyClicks(tool, "2^3!");
    QTest::keyClick(tool, Qt::Key_Return);
    QCOMPARE(tool->expression(), "2^3!");
    // The factorial binds before the power: 3! is 6 and 2^6 is 64.
    QCOMPARE(tool->result(), "64");
}

void TestCalculatorScreens::calculatorLongResult()
{
    // 170! has 307 digits: on a narrow window they wrap inside the display in
    // a smaller size, and the keys keep their height and places below it.
    ScreenHarness h(QStringLiteral("calculator_tool"), QSize(500, 860));
    // On a narrow window the scientific keys must be opened before "!" can be clicked.
    h.click("keyScientific");
    for (const char* k : {"key1", "key7", "key0", "keyFactorial", "keyEquals"}) h.click(QLatin1String(k));
    QCoreApplication::processEvents();
    QCOMPARE(static_cast<CalculatorTool*>(h.screen())->result().size(), 307);
    auto* result = h.find<QLabel>("result");
    QVERIFY(result->width() < 500);
    // heightForWidth gives the height the wrapped text needs at this width; a label at least that
    // tall cuts off no digits.
    QVERIFY(result->height() >= result->heightForWidth(result->width()));
    for (const char* row : {"key7", "key4", "key1", "key0", "keyEquals"})
        QVERIFY2(h.find(QLatin1String(row))->height() >= 48, row);
    // The bottom of one row lies above the top of the next, so rows never overlap.
    QVERIFY(h.find("key7")->geometry().bottom() < h.find("key4")->geometry().top());
    QVERIFY(h.find("key0")->geometry().bottom() < h.find("keyEquals")->geometry().top());
}

void TestCalculatorScreens::timestampClockTicksAndStops()
{
    // A fixed clock value in milliseconds; the last three digits (999) check that seconds are
    // truncated, not rounded.
    qint64 now = 1700000000999;
    // The QPointer turns null once the timer is deleted, which lets the check after the scope see
    // it.
    QPointer<QTimer> ticker;
    {
        ScreenHarness h(QStringLiteral("timestamp_converter"));
        auto* tool = static_cast<TimestampConverterTool*>(h.screen());
        // From here on the screen reads the time from this lambda, so the test moves time by
        // changing now.
        tool->setClock([&now] { return now; });
        ticker = tool->ticker();
        QVERIFY(ticker && ticker->isActive());
        QCOMPARE(ticker->interval(), 1000);
        QCOMPARE(h.find<ValueRow>("nowSeconds")->value(), "1700000000");
        QCOMPARE(h.find<ValueRow>("nowMillis")->value(), "1700000000999");
        // 1700000000999 + 2001 = 1700000003000. QTRY waits up to 3 s for the next tick to reread
        // the clock.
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
    // The spaces around the number are trimmed before it is parsed.
    h.type("timestampInput", " 1700000000 ");
    h.click("convertTimestamp");
    // The UTC line equals the local line only because TZ is set to UTC in initTestCase.
    const QString expected = "2023-11-14 22:13:20.000\nUTC: 2023-11-14 22:13:20.000Z\n秒级: 1700000000\n毫秒级: 1700000000000";
    QVERIFY(h.find("timestampResult")->isVisible());
    QCOMPARE(h.text("timestampResult"), expected);
    // Toggling the chip does not convert by itself; the same instant in milliseconds gives the same lines.
    h.click("millisChip");
    QCOMPARE(h.text("timestampResult"), expected);
    h.type("timestampInput", "1700000000000");
    // Return in the input converts just as the button does.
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
    // Text that is not an integer gives a different message, and the panel stays in its error
    // state.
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
    // The hook records the start date and bounds it was given and returns answer; an empty
    // optional acts as cancel.
    tool->setDatePicker([&](QWidget*, QDate current, QDate min, QDate max) {
        shownStart = current;
        shownMin = min;
        shownMax = max;
        return answer;
    });
    tool->setTimePicker([](QWidget*, QTime) { return std::optional<QTime>(QTime(22, 13)); });
    const QDate before = tool->selectedDate();
    h.click("dateChip");
    // The picker opens on the date already selected.
    QCOMPARE(shownStart, before);
    QCOMPARE(shownMin, QDate(1970, 1, 1));
    QCOMPARE(shownMax, QDate(2100, 1, 1));
    QCOMPARE(h.text("dateChip"), "2023-11-14");
    // Picking converts at once, without "转换".
    QVERIFY(h.find("dateResult")->isVisible());
    h.click("timeChip");
    QCOMPARE(h.text("timeChip"), "22:13");
    // 2023-11-14 22:13:20 UTC is 1700000000, so 22:13:00 is 20 seconds earlier, which gives
    // 1699999980.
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
    // The rows update as the text changes, with no button press.
    h.type("numberInput", "255");
    QCOMPARE(value("binaryRow"), "11111111");
    QCOMPARE(value("octalRow"), "377");
    QCOMPARE(value("decimalRow"), "255");
    QCOMPARE(value("hexRow"), "FF");
    QVERIFY(!h.find("errorText")->isVisible());

    h.type("numberInput", "10");
    // Switching to hex rereads the text already typed, so "10" becomes 16 without retyping.
    h.find<SegmentedChoice>("baseChoice")->setCurrentIndex(3);
    QCOMPARE(value("decimalRow"), "16");
    QCOMPARE(h.find<QLineEdit>("numberInput")->placeholderText(), "输入 十六进制 数值...");

    h.find<SegmentedChoice>("baseChoice")->setCurrentIndex(0);
    h.type("numberInput", "102");
    QVERIFY(h.find("errorText")->isVisible());
    // "2" is not a binary digit, so the error shows and every row is emptied.
    QCOMPARE(h.text("errorText"), "无效的 二进制 数值");
    QCOMPARE(value("decimalRow"), "");

    // Empty input hides the error and leaves the rows blank, rather than treating the input as 0.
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
    // The length quantity offers eight units.
    QCOMPARE(from->count(), 8);

    h.type("valueInput", "1");
    from->setCurrentText("米");
    to->setCurrentText("英尺");
    // 1 m ÷ 0.3048 m/ft ≈ 3.28084 ft.
    QCOMPARE(tool->result(), "3.28084");
    QCOMPARE(h.text("resultText"), "3.28084 英尺");
    QVERIFY(h.find("resultCard")->isVisible());
    // Swapping exchanges the units and recomputes, so 1 ft gives 0.3048 m.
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
    // 1e308 km is 1e314 mm, which is beyond the largest double. The result is not finite, so it is
    // cleared.
    QCOMPARE(tool->result(), "");

    // A new quantity resets the units and clears the result although the field keeps its text.
    h.type("valueInput", "100");
    QVERIFY(!tool->result().isEmpty());
    // Picking temperature sets both units to Celsius, so the old length result would no longer
    // make sense.
    h.click("category_temperature");
    QCOMPARE(tool->category(), "温度");
    QCOMPARE(from->currentText(), "摄氏度(°C)");
    QCOMPARE(to->currentText(), "摄氏度(°C)");
    QCOMPARE(tool->result(), "");
    QVERIFY(!h.find("resultCard")->isVisible());
    to->setCurrentText("华氏度(°F)");
    // 100 °C × 9/5 + 32 = 212 °F.
    QCOMPARE(tool->result(), "212");
}

QTEST_MAIN(TestCalculatorScreens)
#include "test_calculator_screens.moc"
