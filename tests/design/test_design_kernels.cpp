/*
 * Checks the colour-picker kernel and the `color` subcommand. It covers conversion between RGB,
 * HSL and hex text, the half-away-from-zero rounding used only when values are shown, strict
 * parsing of the hex field, and that many hue changes leave saturation and lightness untouched.
 * Each data-driven slot pairs a `_data` table with a body that fetches the same columns by name.
 * The command-line rows go through `verifyCli` with the expected exit code and output.
 */
#include "CliRunner.h"
#include "logic/design/color_picker.h"
#include <QtTest>

class TestDesignKernels : public QObject {
    Q_OBJECT
private slots:
    void colourModel();
    void colourHexField_data();
    void colourHexField();
    void colourRoundTripDoesNotDrift();
    void cli_data();
    void cli();
};

void TestDesignKernels::colourModel()
{
    using namespace color_picker;
    const Rgb start{255, 87, 34};
    const Hsl hsl = hslFromRgb(start);
    QCOMPARE(hex(start), "ff5722");
    QCOMPARE(hslString(hsl), "hsl(14, 100%, 57%)");
    QCOMPARE(rgbString(rgbFromHsl(hsl)), "rgb(255, 87, 34)");
    // Grey at zero saturation: every channel is lightness × 255 ÷ 100, unrounded.
    const Rgb grey = rgbFromHsl({hsl.h, 0, hsl.l});
    // ff5722 has lightness (255 + 34) / 2 ÷ 255 ≈ 56.67 %, so each grey channel should come out
    // near 144.5. It is compared without rounding, so `rgbFromHsl` must keep the fraction.
    QCOMPARE(grey.r, hsl.l * 255 / 100);
    QCOMPARE(grey.g, grey.r);
    QCOMPARE(grey.b, grey.r);
    // Hue 360 and hue 0 must give the same channels, so the hue wraps instead of running off the
    // end of the colour wheel.
    const Rgb at0 = rgbFromHsl({0, hsl.s, hsl.l}), at360 = rgbFromHsl({360, hsl.s, hsl.l});
    QCOMPARE(at360.r, at0.r);
    QCOMPARE(at360.g, at0.g);
    QCOMPARE(at360.b, at0.b);
    QCOMPARE(hslString(hslFromRgb({0, 255, 0})), "hsl(120, 100%, 50%)");
    // Halves round away from zero on both sides: 14.5 gives 15 and -0.5 gives -1, not the banker's
    // 14 and 0.
    QCOMPARE(roundHalfAway(14.5), 15);
    QCOMPARE(roundHalfAway(-0.5), -1);
    // `rgbString` rounds each channel on its own: 127.5 → 128, 0.49 → 0, 254.5 → 255.
    QCOMPARE(rgbString({127.5, 0.49, 254.5}), "rgb(128, 0, 255)");
}

void TestDesignKernels::colourHexField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // rgb string, empty = ignored
    QTest::newRow("lower") << "00ff00" << "rgb(0, 255, 0)";
    QTest::newRow("pasted hash") << "#FF5722" << "rgb(255, 87, 34)";
    // These rows show that only exactly six hex digits, with an optional leading '#', are taken.
    // Five, seven, a non-hex letter or a 300-character paste all give no colour.
    QTest::newRow("five") << "12345" << "";
    QTest::newRow("hash five") << "#12345" << "";
    QTest::newRow("seven") << "1234567" << "";
    QTest::newRow("not hex") << "12345g" << "";
    QTest::newRow("long paste") << QString(300, 'a') << "";
}

void TestDesignKernels::colourHexField()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto rgb = color_picker::parseHexField(text);
    // A rejected field gives an empty optional, which maps to an empty string here so that it
    // compares with the "" rows of the table.
    QCOMPARE(rgb ? color_picker::rgbString(*rgb) : QString(), expected);
}

void TestDesignKernels::colourRoundTripDoesNotDrift()
{
    // Many hue moves keep saturation and lightness exactly; rounding happens only when shown.
    using namespace color_picker;
    Hsl hsl = hslFromRgb({255, 87, 34});
    const double s = hsl.s, l = hsl.l;
    Rgb rgb;
    for (int i = 0; i < 720; ++i) {
        // (i × 37) mod 361 visits hues from 0 through 360 inclusive in scattered order; for
        // example, i = 10 gives 370 mod 361 = 9.
        hsl.h = (i * 37) % 361;
        rgb = rgbFromHsl(hsl);
    }
    // The starting hue is restored, so if saturation and lightness never moved, the colour must
    // print as ff5722 again.
    hsl.h = hslFromRgb({255, 87, 34}).h;
    rgb = rgbFromHsl(hsl);
    QCOMPARE(hex(rgb), "ff5722");
    QCOMPARE(hsl.s, s);
    QCOMPARE(hsl.l, l);
}

void TestDesignKernels::cli_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");  // exact stdout on success; the start of stderr otherwise
    QTest::newRow("color hex") << QStringList{"color", "#FF5722"} << 0 << "HEX #FF5722\nRGB 255, 87, 34\nHSL 14, 100%, 57%\n";
    QTest::newRow("color bare") << QStringList{"color", "00ff00"} << 0 << "HEX #00FF00\nRGB 0, 255, 0\nHSL 120, 100%, 50%\n";
    QTest::newRow("color rgb") << QStringList{"color", "rgb(255, 255, 255)"} << 0 << "HEX #FFFFFF\nRGB 255, 255, 255\nHSL 0, 0%, 100%\n";
    // Failing rows check only that stderr starts with the program's "tovik:" prefix: a five-digit
    // hex and a channel above 255 are both refused with exit code 1.
    QTest::newRow("color short") << QStringList{"color", "#12345"} << 1 << "tovik:";
    QTest::newRow("color channel") << QStringList{"color", "rgb(256, 0, 0)"} << 1 << "tovik:";
}

void TestDesignKernels::cli()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    verifyCli(args, code, out);
}

QTEST_GUILESS_MAIN(TestDesignKernels)
#include "test_design_kernels.moc"
