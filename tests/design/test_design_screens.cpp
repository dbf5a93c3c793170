#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "tools/design/color_picker.h"
#include "ui/kit/ValueRow.h"
#include <QLineEdit>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

class TestDesignScreens : public QObject {
    Q_OBJECT
private slots:
    void colourSlidersDoNotDrift();
    void colourSlidersTakeTheWheelOnlyWithFocus();
    void colourHexField();

private:
    TestEnvironment env_;
};

void TestDesignScreens::colourSlidersDoNotDrift()
{
    ScreenHarness h(QStringLiteral("color_picker"));
    auto* tool = static_cast<ColorPickerTool*>(h.screen());
    QCOMPARE(h.text("hexInput"), "FF5722");
    QCOMPARE(h.find<ValueRow>("hslValue")->value(), "hsl(14, 100%, 57%)");
    auto* hue = h.find<QWidget>("sliderH")->findChild<QSlider*>();
    QVERIFY(hue);
    const color_picker::Hsl start = tool->hsl();
    // Sweep the hue back and forth; saturation and lightness must stay exactly where they were.
    for (int i = 0; i < 200; ++i) hue->setValue((i * 7919) % hue->maximum());
    QCOMPARE(tool->hsl().s, start.s);
    QCOMPARE(tool->hsl().l, start.l);
    hue->setValue(0);
    const color_picker::Rgb at0 = tool->rgb();
    hue->setValue(hue->maximum());  // 360
    QCOMPARE(tool->rgb().r, at0.r);
    QCOMPARE(tool->rgb().g, at0.g);
    QCOMPARE(tool->rgb().b, at0.b);
    // The RGB channels after an HSL move stay fractional; only the texts round.
    QVERIFY(tool->rgb().g != std::round(tool->rgb().g));
    QCOMPARE(h.text("hexInput"), color_picker::hex(tool->rgb()).toUpper());

    // Saturation 0 gives a grey of lightness × 255 ÷ 100 in every channel.
    h.find<QWidget>("sliderS")->findChild<QSlider*>()->setValue(0);
    QCOMPARE(tool->rgb().r, tool->hsl().l * 255 / 100);
    QCOMPARE(tool->rgb().g, tool->rgb().r);
    QCOMPARE(tool->rgb().b, tool->rgb().r);
}

// The wheel over a slider the user did not pick scrolls the page: the colour
// stays. Once the slider has focus the wheel moves it.
void TestDesignScreens::colourSlidersTakeTheWheelOnlyWithFocus()
{
    ScreenHarness h(QStringLiteral("color_picker"));
    auto* hue = h.find<QWidget>("sliderH")->findChild<QSlider*>();
    QVERIFY(hue);
    const int before = hue->value();
    const auto wheel = [hue] {
        const QPointF at(hue->width() / 2.0, hue->height() / 2.0);
        QWheelEvent e(at, hue->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(hue, &e);
        return e.isAccepted();
    };
    QVERIFY(!hue->hasFocus());
    QVERIFY(!wheel());  // left to the scrolling page
    QCOMPARE(hue->value(), before);
    QCOMPARE(hue->focusPolicy(), Qt::StrongFocus);  // the wheel never gives it focus

    h.screen()->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.screen()->window()));
    hue->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(hue->hasFocus());
    wheel();
    QVERIFY(hue->value() != before);
}

void TestDesignScreens::colourHexField()
{
    ScreenHarness h(QStringLiteral("color_picker"));
    auto* tool = static_cast<ColorPickerTool*>(h.screen());
    auto* hex = h.find<QLineEdit>("hexInput");
    h.type("hexInput", "00ff00");
    QCOMPARE(hex->text(), "00ff00");  // kept as typed
    QCOMPARE(h.find<ValueRow>("rgbValue")->value(), "rgb(0, 255, 0)");
    QCOMPARE(h.find<ValueRow>("hslValue")->value(), "hsl(120, 100%, 50%)");
    QCOMPARE(h.find<ValueRow>("hexValue")->value(), "#00FF00");
    QCOMPARE(h.find<QWidget>("sliderG")->findChild<QSlider*>()->value(), 25500);

    // Five digits change nothing.
    h.type("hexInput", "12345");
    QCOMPARE(h.find<ValueRow>("rgbValue")->value(), "rgb(0, 255, 0)");
    // A paste is filtered to six hex digits and taken.
    hex->selectAll();
    hex->insert("#FF5722");
    QCOMPARE(hex->text(), "FF5722");
    QCOMPARE(h.find<ValueRow>("rgbValue")->value(), "rgb(255, 87, 34)");
    // A long paste of other characters leaves the colour alone.
    hex->selectAll();
    hex->insert(QString(300, QChar(u'z')));
    QCOMPARE(hex->text(), "");
    QCOMPARE(color_picker::rgbString(tool->rgb()), "rgb(255, 87, 34)");
}

QTEST_MAIN(TestDesignScreens)
#include "test_design_screens.moc"
