// Renders the calculator and converter screens with sample input, in light or
// dark, at 900 and 500 pixels wide, into PNG files:
//   QT_QPA_PLATFORM=offscreen build/test/tests/calc_shots OUT_DIR [light|dark|black]
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "tools/life/shelf_life.h"
#include "tools/calculator/timestamp_converter.h"
#include <QApplication>
#include <QTabWidget>
#include <QTest>

// Builds each calculator-family screen in a fresh ScreenHarness, drives it by object name with
// scripted clicks and typed text, and saves an image after each state of interest. The outer loop
// repeats the whole set for both window sizes, so every image exists once per width. Each tool
// gets its own block scope, so its harness is destroyed before the next opens and every screen
// starts from its defaults. Screens that read the current time or a date dialog get fixed
// replacements injected before any input, so their images come out the same on every run.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);

    for (const QSize size : {QSize(900, 760), QSize(500, 860)}) {
        // Appended to every image name, giving e.g. "calculator-900" and "calculator-500", so the
        // two widths never overwrite each other.
        const QString suffix = u'-' + QString::number(size.width());
        auto save = [&](ScreenHarness& h, const QString& name) {
            // Lets queued layout and paint events run before the grab; without it the image can
            // show the state before the last click.
            QTest::qWait(30);
            h.grab().save(shots.file(name + suffix));
        };
        {
            ScreenHarness h(QStringLiteral("calculator_tool"), size);
            // The keys enter (2+3)×4÷3 and then press equals.
            for (const char* k : {"keyOpen", "key2", "keyPlus", "key3", "keyClose", "keyTimes", "key4", "keyDivide", "key3", "keyEquals"})
                h.click(QLatin1String(k));
            save(h, QStringLiteral("calculator"));
        }
        {
            // The scientific keys: beside the basic ones when wide, behind "科学" when narrow.
            ScreenHarness h(QStringLiteral("calculator_tool"), size);
            // Clicking only when the toggle is visible keeps the same key script valid for both
            // layouts.
            if (h.find("keyScientific")->isVisible()) h.click(QStringLiteral("keyScientific"));
            // The keys enter sin(30)+√16+2^3² and press equals.
            for (const char* k : {"keySin", "key3", "key0", "keyClose", "keyPlus", "keyRoot", "key1", "key6", "keyPlus",
                                  "key2", "keyPower", "key3", "keySquare", "keyEquals"})
                h.click(QLatin1String(k));
            save(h, QStringLiteral("calculator-scientific"));
            // ln(0) is outside the domain, so this state shows the on-screen error text; keyClear
            // first empties the previous input.
            for (const char* k : {"keyClear", "keyLn", "key0", "keyEquals"}) h.click(QLatin1String(k));
            save(h, QStringLiteral("calculator-domain-error"));
            // 170! is the largest factorial the kernel accepts, and its result is hundreds of
            // digits long.
            for (const char* k : {"keyClear", "key1", "key7", "key0", "keyFactorial", "keyEquals"}) h.click(QLatin1String(k));
            save(h, QStringLiteral("calculator-long"));
        }
        {
            ScreenHarness h(QStringLiteral("timestamp_converter"), size);
            // The cast relies on the harness having created the timestamp_converter screen as a
            // TimestampConverterTool.
            auto* tool = static_cast<TimestampConverterTool*>(h.screen());
            // A fixed clock keeps any "now" value on the screen identical between runs.
            tool->setClock([] { return qint64(1700000000123); });
            h.type(QStringLiteral("timestampInput"), QStringLiteral("1700000000"));
            h.click(QStringLiteral("convertTimestamp"));
            h.click(QStringLiteral("convertDateTime"));
            save(h, QStringLiteral("timestamp"));
        }
        {
            ScreenHarness h(QStringLiteral("number_base"), size);
            h.type(QStringLiteral("numberInput"), QStringLiteral("255"));
            save(h, QStringLiteral("base"));
            // The same field is retyped, so this image shows the error state reached from a valid
            // one.
            h.type(QStringLiteral("numberInput"), QStringLiteral("12a"));
            save(h, QStringLiteral("base-error"));
        }
        {
            ScreenHarness h(QStringLiteral("unit_converter"), size);
            h.type(QStringLiteral("valueInput"), QStringLiteral("1536"));
            save(h, QStringLiteral("unit"));
        }
        {
            ScreenHarness h(QStringLiteral("color_picker"), size);
            save(h, QStringLiteral("color"));
        }
        {
            ScreenHarness h(QStringLiteral("bmi_calculator"), size);
            h.type(QStringLiteral("heightInput"), QStringLiteral("170"));
            h.type(QStringLiteral("weightInput"), QStringLiteral("70"));
            save(h, QStringLiteral("bmi"));
        }
        {
            ScreenHarness h(QStringLiteral("shelf_life"), size);
            save(h, QStringLiteral("shelf-table"));
            auto* tool = static_cast<ShelfLifeTool*>(h.screen());
            // Fixed "today" and a picker that returns 31 Jan 2024 without opening a dialog; both
            // must be set before the click that uses them.
            tool->setToday([] { return QDate(2024, 3, 10); });
            tool->setDatePicker([](QWidget*, QDate, QDate, QDate) { return std::optional<QDate>(QDate(2024, 1, 31)); });
            // Index 1 is the second tab, where the date and amount inputs live.
            h.find<QTabWidget>(QStringLiteral("tabs"))->setCurrentIndex(1);
            h.click(QStringLiteral("producedDate"));
            h.type(QStringLiteral("amountInput"), QStringLiteral("1"));
            save(h, QStringLiteral("shelf-calc"));
        }
    }
    return 0;
}
