/*
 * Checks the tables the interface is built from: HCT colour conversions, the themes AppThemes
 * derives from a seed colour with a light flag and a pitch-black flag, the palette and style sheet
 * made from a theme, the width breakpoints in Dimensions, and the language strings. Most cases are
 * pure calls on values. installedLookReachesWidgets and qtDialogsInChinese need the QApplication
 * from main, because they install a theme or translations and then inspect real widgets.
 * AppThemes::apply changes application-wide state, so the last theme applied stays installed for
 * later cases.
 */
#include "TestEnvironment.h"
#include "ThreadCpuTime.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "core/Hct.h"
#include "core/Language.h"
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QPalette>
#include <QtTest>
#include <cmath>

// Registration lets LayoutMode be a QTest data column in layoutTable.
Q_DECLARE_METATYPE(LayoutMode)

namespace {
// fromRgba reads the top byte as alpha, so 0xAARRGGBB constants map straight to colours.
QColor argb(quint32 v) { return QColor::fromRgba(v); }
// Opaque default seed; its colour channels are the (33, 150, 243) used in the compositing examples
// below.
constexpr quint32 kDefaultSeed = 0xFF2196F3u;
}  // namespace

class ThemeTest : public QObject {
    Q_OBJECT
    TestEnvironment env;  // the arrow images go to a temporary cache folder

private slots:
    // ---- colour science ------------------------------------------------

    void lstarOfKnownColours()
    {
        // Scaling by 100 before rounding checks to two decimals; white and black are the two ends
        // of the L* scale.
        QCOMPARE(std::lround(hct::lstarOf(qRgb(255, 255, 255)) * 100), 10000L);
        QCOMPARE(std::lround(hct::lstarOf(qRgb(0, 0, 0)) * 100), 0L);
        // sRGB 119 grey sits at L* 50.03
        QVERIFY(std::abs(hct::lstarOf(qRgb(119, 119, 119)) - 50.03) < 0.02);
        // yFromLstar and lstarFromY must be exact inverses, here within 1e-9.
        QVERIFY(std::abs(hct::lstarFromY(hct::yFromLstar(37.5)) - 37.5) < 1e-9);
    }

    // Hue and chroma measured on a colour and solved back at its own tone give
    // the same colour: forward and inverse CAM16 agree.
    void solveRoundTrip_data()
    {
        QTest::addColumn<quint32>("rgb");
        // Rows are named by the hex value so a failure names the colour.
        for (quint32 c : {0xFF2196F3u, 0xFF4CAF50u, 0xFFF44336u, 0xFFFFEB3Bu, 0xFF9C27B0u, 0xFF00BCD4u,
                          0xFF795548u, 0xFF3F51B5u, 0xFFFF9800u, 0xFF0000FFu, 0xFFFF00FFu, 0xFF102030u})
            QTest::newRow(qPrintable(QString::number(c, 16))) << c;
    }
    void solveRoundTrip()
    {
        QFETCH(quint32, rgb);
        const hct::Hct h = hct::fromRgb(rgb);
        const QRgb back = hct::solve(h.hue, h.chroma, h.tone);
        // A difference of one per channel is allowed for rounding on the way back to 8-bit sRGB.
        QVERIFY2(std::abs(qRed(back) - qRed(rgb)) <= 1 && std::abs(qGreen(back) - qGreen(rgb)) <= 1 &&
                     std::abs(qBlue(back) - qBlue(rgb)) <= 1,
                 qPrintable(QStringLiteral("%1 -> %2").arg(rgb, 0, 16).arg(back, 0, 16)));
    }

    // A chroma beyond the gamut is reduced; hue and tone stay.
    void solveClampsChromaKeepsHueAndTone()
    {
        // A chroma of 150 is asked for at every hue and tone; the check below requires the result
        // to come back lower.
        for (double hue : {15.0, 100.0, 200.0, 282.0}) {
            for (double tone : {30.0, 50.0, 70.0}) {
                const QRgb c = hct::solve(hue, 150.0, tone);
                const hct::Hct got = hct::fromRgb(c);
                QVERIFY2(std::abs(got.tone - tone) < 0.5, qPrintable(QString::number(got.tone)));
                double dh = std::abs(got.hue - hue);
                // Hue difference is taken around the circle, so 359 against 1 counts as 2 degrees.
                dh = std::min(dh, 360.0 - dh);
                QVERIFY2(dh < 2.0, qPrintable(QStringLiteral("hue %1 want %2").arg(got.hue).arg(hue)));
                QVERIFY(got.chroma < 150.0);
                QVERIFY(got.chroma > 20.0);  // not collapsed to grey
            }
        }
        // Tone 0 and tone 100 give pure black and white whatever the hue and chroma.
        QCOMPARE(hct::solve(123, 40, 0), qRgb(0, 0, 0));
        QCOMPARE(hct::solve(123, 40, 100), qRgb(255, 255, 255));
    }

    // ---- the theme table ----------------------------------------------

    void primaryToneFollowsBrightness_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 c : {kDefaultSeed, 0xFF4CAF50u, 0xFFF44336u, 0xFFFFEB3Bu, 0xFF9C27B0u, 0xFF808080u, 0xFF000000u,
                          0xFFFFFFFFu, 0xFF00FFFFu})
            QTest::newRow(qPrintable(QString::number(c, 16))) << c;
    }
    void primaryToneFollowsBrightness()
    {
        QFETCH(quint32, seed);
        // The arguments are seed, light, pitch black; pitch black is off here.
        const AppTheme light = AppThemes::getAppTheme(argb(seed), true, false);
        const AppTheme dark = AppThemes::getAppTheme(argb(seed), false, false);
        // Each role must land within 1 L* of its tone target. The seeds include grey, black and
        // white, so the targets hold even for seeds with no chroma.
        QVERIFY2(std::abs(hct::lstarOf(light.primary.rgb()) - 40) <= 1, qPrintable(light.primary.name()));
        QVERIFY2(std::abs(hct::lstarOf(dark.primary.rgb()) - 80) <= 1, qPrintable(dark.primary.name()));
        QVERIFY(std::abs(hct::lstarOf(light.onPrimary.rgb()) - 100) <= 1);
        QVERIFY(std::abs(hct::lstarOf(dark.onPrimary.rgb()) - 20) <= 1);
        QVERIFY(std::abs(hct::lstarOf(light.primaryContainer.rgb()) - 90) <= 1);
        QVERIFY(std::abs(hct::lstarOf(dark.primaryContainer.rgb()) - 30) <= 1);
        QVERIFY(std::abs(hct::lstarOf(light.surface.rgb()) - 98) <= 1);
        QVERIFY(std::abs(hct::lstarOf(dark.surface.rgb()) - 6) <= 1);
        QVERIFY(std::abs(hct::lstarOf(light.outline.rgb()) - 50) <= 1);
        QVERIFY(std::abs(hct::lstarOf(dark.outline.rgb()) - 60) <= 1);
    }

    // The accent roles carry the seed's hue; tertiary is turned by 60 degrees.
    void schemeHues()
    {
        const AppTheme t = AppThemes::getAppTheme(argb(0xFF4CAF50u), true, false);
        const double seedHue = hct::fromRgb(0xFF4CAF50u).hue;
        auto hueDistance = [](double a, double b) {
            const double d = std::abs(a - b);
            return std::min(d, 360.0 - d);
        };
        QVERIFY(hueDistance(hct::fromRgb(t.primary.rgb()).hue, seedHue) < 2);
        // fmod wraps seed hue plus 60 back into 0 to 360 before comparing.
        QVERIFY(hueDistance(hct::fromRgb(t.tertiary.rgb()).hue, std::fmod(seedHue + 60, 360)) < 3);
        // The error role sits near hue 25 regardless of the seed.
        QVERIFY(hueDistance(hct::fromRgb(t.error.rgb()).hue, 25) < 3);
        // primary is visibly chromatic, the neutral surface nearly grey
        QVERIFY(hct::fromRgb(t.primary.rgb()).chroma > 30);
        // Surface chroma below 8 keeps it close to grey even though it comes from a green seed.
        QVERIFY(hct::fromRgb(t.surface.rgb()).chroma < 8);
    }

    // Composited colours of the default seed (33, 150, 243), worked out by hand:
    // channel = round((seed * a + base * (255 - a)) / 255), a = round(N * f).
    void compositedColours_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<bool>("pitch");
        QTest::addColumn<QString>("field");
        QTest::addColumn<quint32>("expected");
        // light: f = 0.8, base white
        QTest::newRow("light page a60") << true << false << "page" << 0xFFCBE6FCu;
        QTest::newRow("light card a28") << true << false << "card" << 0xFFE7F3FEu;
        QTest::newRow("light menu card@180/white") << true << false << "menu" << 0xFFEEF7FEu;
        QTest::newRow("light list icon a64/C8373737") << true << false << "listIcon" << 0xD630536Fu;
        // Highlight expectations are black in light and white in dark with a small alpha, so the
        // seed does not tint them.
        QTest::newRow("light highlight") << true << false << "highlight" << 0x14000000u;
        QTest::newRow("light icon") << true << false << "icon" << 0xC8282828u;
        // dark: f = 0.8, base 0xFF232323
        QTest::newRow("dark card a28") << false << false << "card" << 0xFF23303Au;
        QTest::newRow("dark menu card@180/black") << false << false << "menu" << 0xFF192229u;
        QTest::newRow("dark highlight") << false << false << "highlight" << 0x0AFFFFFFu;
        // pitch black: f = 0.1, base 0xFF141414; 4.5 rounds to 5
        QTest::newRow("pitch page") << false << true << "page" << 0xFF000000u;
        // Worked example on base 20: red round((33 * 5 + 20 * 250) / 255) = 20, green round(5750 /
        // 255) = 23, blue round(6215 / 255) = 24, giving 14 17 18.
        QTest::newRow("pitch card shape a5") << false << true << "cardShape" << 0xFF141718u;
        QTest::newRow("pitch tooltip a8/0C0C0C") << false << true << "tooltip" << 0xFF0D1013u;
        QTest::newRow("pitch title bar") << false << true << "titleBar" << 0xFF000000u;
        QTest::newRow("pitch highlight") << false << true << "highlight" << 0x19FFFFFFu;
    }
    void compositedColours()
    {
        QFETCH(bool, light);
        QFETCH(bool, pitch);
        QFETCH(QString, field);
        QFETCH(quint32, expected);
        const AppTheme t = AppThemes::getAppTheme(argb(kDefaultSeed), light, pitch);
        // Maps each row's field name to a theme member; a name missing from the map would give an
        // invalid QColor and fail the compare.
        const QHash<QString, QColor> fields{{"page", t.pageBackground},   {"card", t.cardColor},
                                            {"cardShape", t.cardShapeColor}, {"menu", t.menuColor},
                                            {"listIcon", t.listIconColor}, {"highlight", t.highlight},
                                            {"icon", t.iconColor},         {"tooltip", t.tooltipColor},
                                            {"titleBar", t.titleBarBackground}};
        // The compare is done on hex strings of rgba, alpha included, so a failure prints readable
        // ARGB values.
        QCOMPARE(QString::number(fields.value(field).rgba(), 16), QString::number(expected, 16));
    }

    void darkDefaultsComeFromTheScheme()
    {
        const AppTheme t = AppThemes::getAppTheme(argb(kDefaultSeed), false, false);
        // In plain dark mode the page and the title bar use the scheme surface directly, with no
        // seed compositing.
        QCOMPARE(t.pageBackground, t.surface);
        QCOMPARE(t.titleBarBackground, t.surface);
        QVERIFY(!t.light);
        QVERIFY(!t.pitchBlack);
    }

    void fixedParts()
    {
        // These values are the same for both brightnesses, with pitch black requested.
        for (bool light : {true, false}) {
            const AppTheme t = AppThemes::getAppTheme(argb(0xFF4CAF50u), light, true);
            QCOMPARE(t.cardRadius, 14);
            QCOMPARE(t.cardElevation, 8);
            QCOMPARE(t.dialogRadius, 24);
            QCOMPARE(t.tooltipRadius, 10);
            QCOMPARE(t.tooltipDelayMs, 1000);
            QCOMPARE(t.menuRadius, 16);
            QCOMPARE(t.menuElevation, 12);
            QCOMPARE(t.fontFamilies, (QStringList{"Microsoft YaHei", "PingFang SC", "Noto Sans SC",
                                                  "Noto Sans CJK SC", "sans-serif"}));
        }
    }

    // Pitch black is a dark-only variant.
    void lightIgnoresPitchBlack()
    {
        for (quint32 seed : {kDefaultSeed, 0xFF4CAF50u}) {
            // The pitch-black flag passed with light true must change nothing: same flag, sheet,
            // composited colours and palette.
            const AppTheme a = AppThemes::getAppTheme(argb(seed), true, true);
            const AppTheme b = AppThemes::getAppTheme(argb(seed), true, false);
            QVERIFY(!a.pitchBlack);
            QCOMPARE(AppThemes::styleSheet(a), AppThemes::styleSheet(b));
            QCOMPARE(a.pageBackground, b.pageBackground);
            QCOMPARE(a.cardColor, b.cardColor);
            QCOMPARE(a.cardShapeColor, b.cardShapeColor);
            QCOMPARE(a.dialogBackground, b.dialogBackground);
            QCOMPARE(a.tooltipColor, b.tooltipColor);
            QCOMPARE(a.menuColor, b.menuColor);
            QCOMPARE(a.highlight, b.highlight);
            QCOMPARE(a.primary, b.primary);
            QVERIFY(AppThemes::palette(a) == AppThemes::palette(b));
        }
        const AppTheme dark = AppThemes::getAppTheme(argb(kDefaultSeed), false, false);
        const AppTheme pitch = AppThemes::getAppTheme(argb(kDefaultSeed), false, true);
        QVERIFY(pitch.pitchBlack);
        // Dark with pitch black really differs, so the light-mode equality above is not vacuous.
        QVERIFY(dark.cardColor != pitch.cardColor);
    }

    // The seed's own alpha plays no part: only its colour is used.
    void seedAlphaIgnored()
    {
        // A seed with alpha 0x40 gives the same theme as the opaque seed of the same colour.
        const AppTheme a = AppThemes::getAppTheme(argb(0x402196F3u), true, false);
        const AppTheme b = AppThemes::getAppTheme(argb(kDefaultSeed), true, false);
        QCOMPARE(a.cardColor, b.cardColor);
        QCOMPARE(a.primary, b.primary);
    }

    void paletteAndStyleSheetFollowTheTheme()
    {
        const AppTheme t = AppThemes::getAppTheme(argb(kDefaultSeed), false, false);
        const QPalette p = AppThemes::palette(t);
        QCOMPARE(p.color(QPalette::Window), t.pageBackground);
        QCOMPARE(p.color(QPalette::WindowText), t.onSurface);
        QCOMPARE(p.color(QPalette::Highlight), t.primary);
        QCOMPARE(p.color(QPalette::ToolTipBase), t.tooltipColor);
        const QString qss = AppThemes::styleSheet(t);
        // name() gives #rrggbb, so the sheet must embed primary as hex.
        QVERIFY(qss.contains(t.primary.name()));
        QVERIFY(qss.contains(QStringLiteral("border-radius: 16px")));  // menus
        QVERIFY(qss.contains(QStringLiteral("border-radius: 24px")));  // dialogs
        QVERIFY(qss.contains(QStringLiteral("border-radius: 10px")));  // tooltips
        // Buttons pick variants through this dynamic-property selector.
        QVERIFY(qss.contains(QStringLiteral("[variant=\"tonal\"]")));
        // a different seed gives a different sheet
        QVERIFY(qss != AppThemes::styleSheet(AppThemes::getAppTheme(argb(0xFF4CAF50u), false, false)));
    }

    // Installed on the application, the theme reaches standard widgets, including
    // the variants chosen by dynamic property, and sets the tooltip delay.
    void installedLookReachesWidgets()
    {
        const AppTheme t = AppThemes::getAppTheme(argb(0xFF4CAF50u), true, false);
        // A dark theme is applied first, then the light one, so the checks show that the second
        // apply replaces the first.
        AppThemes::apply(AppThemes::getAppTheme(argb(kDefaultSeed), false, false));
        const QStyle* first = QApplication::style();
        AppThemes::apply(t);
        QCOMPARE(QApplication::style(), first);  // re-theming keeps the style, replaces colours
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1000);
        // The first of the theme's font families becomes the first family of the application font.
        QCOMPARE(QApplication::font().families().first(), QStringLiteral("Microsoft YaHei"));

        QWidget host;
        host.resize(400, 200);
        auto* filled = new QPushButton(QStringLiteral("格式化"), &host);
        auto* tonal = new QPushButton(QStringLiteral("压缩"), &host);
        tonal->setProperty("variant", QStringLiteral("tonal"));
        auto* outlined = new QPushButton(QStringLiteral("复制"), &host);
        outlined->setProperty("variant", QStringLiteral("outlined"));
        // No layout manages these children, so each button is sized by hand to its size hint.
        for (QPushButton* b : {filled, tonal, outlined}) b->resize(b->sizeHint());
        auto* plain = new QCheckBox(QStringLiteral("数字"), &host);
        auto* toggle = new QCheckBox(QStringLiteral("数字"), &host);
        toggle->setProperty("switch", true);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        // the body of each button, just below its top edge in the middle
        for (QPushButton* b : {filled, tonal, outlined}) b->move(0, 60 * (b == tonal) + 120 * (b == outlined));
        const QImage shot = host.grab().toImage();
        auto body = [&shot](QPushButton* b) { return shot.pixelColor(b->x() + b->width() / 2, b->y() + 3); };
        QCOMPARE(body(filled), t.primary);
        QCOMPARE(body(tonal), t.secondaryContainer);
        // Outlined buttons have no fill, so the sample shows the page background behind them.
        QCOMPARE(body(outlined), t.pageBackground);  // see-through
        QVERIFY(filled->height() >= 36);
        // a switch is wider than a check box with the same text
        QVERIFY2(toggle->sizeHint().width() >= plain->sizeHint().width() + 20,
                 qPrintable(QStringLiteral("%1 vs %2").arg(toggle->sizeHint().width()).arg(plain->sizeHint().width())));
        // current() reports the theme last passed to apply.
        QCOMPARE(AppThemes::current().primary, t.primary);
    }

    // Re-theming runs on the UI thread: building a theme and its sheet stays
    // cheap. Counted in this thread's CPU time, which a busy machine does not
    // stretch.
    void buildingAThemeIsFast()
    {
        // threadCpuMs counts only this thread's CPU time, so waiting on a loaded machine does not
        // count.
        const double start = threadCpuMs();
        for (int i = 0; i < 10; ++i) {
            // i % 2 alternates dark and light; hues step by 36 degrees from 0 to 324.
            const AppTheme t = AppThemes::getAppTheme(QColor::fromHsv(i * 36, 200, 220), i % 2, false);
            QVERIFY(!AppThemes::styleSheet(t).isEmpty());
        }
        const double spent = threadCpuMs() - start;
        // The budget is 160 ms for all ten builds together.
        QVERIFY2(spent < 160, qPrintable(QStringLiteral("%1 ms of CPU time").arg(spent)));
    }

    // ---- layout dimensions ---------------------------------------------

    void layoutTable_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<LayoutMode>("mode");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("ratio");
        QTest::newRow("2400") << 2400.0 << LayoutMode::desktop << 5 << 1.8;
        QTest::newRow("1600") << 1600.0 << LayoutMode::desktop << 5 << 1.8;
        // Desktop starts at 1200; five columns need at least 1600.
        QTest::newRow("1599") << 1599.0 << LayoutMode::desktop << 4 << 1.8;
        QTest::newRow("1200") << 1200.0 << LayoutMode::desktop << 4 << 1.8;
        // 1199.5 is already tablet, so a fractional width is not rounded up to reach the desktop
        // range.
        QTest::newRow("1199.5") << 1199.5 << LayoutMode::tablet << 3 << 1.5;
        QTest::newRow("1199") << 1199.0 << LayoutMode::tablet << 3 << 1.5;
        QTest::newRow("600") << 600.0 << LayoutMode::tablet << 3 << 1.5;
        // Mobile covers everything below 600, including zero.
        QTest::newRow("599") << 599.0 << LayoutMode::mobile << 2 << 1.35;
        QTest::newRow("0") << 0.0 << LayoutMode::mobile << 2 << 1.35;
    }
    void layoutTable()
    {
        QFETCH(double, width);
        QFETCH(LayoutMode, mode);
        QFETCH(int, columns);
        QFETCH(double, ratio);
        QCOMPARE(Dimensions::layoutMode(width), mode);
        QCOMPARE(Dimensions::toolGridColumns(width), columns);
        QCOMPARE(Dimensions::toolGridAspectRatio(width), ratio);
    }

    void settingsPadding_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QMargins>("padding");
        // In the desktop range each side is (width - 800) / 2, e.g. (1250 - 800) / 2 = 225, capped
        // at 600 from 2000 up; top and bottom stay 16.
        QTest::newRow("1300") << 1300.0 << QMargins(250, 16, 250, 16);
        QTest::newRow("1250") << 1250.0 << QMargins(225, 16, 225, 16);
        QTest::newRow("1210") << 1210.0 << QMargins(205, 16, 205, 16);
        QTest::newRow("1200") << 1200.0 << QMargins(200, 16, 200, 16);
        QTest::newRow("2400 clamped") << 2400.0 << QMargins(600, 16, 600, 16);
        QTest::newRow("5000 clamped") << 5000.0 << QMargins(600, 16, 600, 16);
        // Below desktop the sides drop to a fixed 32 on tablet and 16 on mobile.
        QTest::newRow("1199") << 1199.0 << QMargins(32, 16, 32, 16);
        QTest::newRow("600") << 600.0 << QMargins(32, 16, 32, 16);
        QTest::newRow("599") << 599.0 << QMargins(16, 16, 16, 16);
    }
    void settingsPadding()
    {
        QFETCH(double, width);
        QFETCH(QMargins, padding);
        QCOMPARE(Dimensions::settingsPadding(width), padding);
    }

    // ---- language -------------------------------------------------------

    void languageLookup()
    {
        Language& l = lang();
        // After initialize in this test environment, the language code is zh-CN.
        l.initialize();
        QCOMPARE(l.code(), QStringLiteral("zh-CN"));
        // s returns the entry for the current language; when that entry is missing it gives an
        // empty string, not the English text.
        QCOMPARE(l.s({{"en-US", "Only English"}}), QString());
        QCOMPARE(l.s({}), QString());
        QCOMPARE(l.s({{"en-US", "E"}, {"zh-CN", "中"}}), QStringLiteral("中"));
        QCOMPARE(l.home(), QStringLiteral("首页"));
        QCOMPARE(l.settings(), QStringLiteral("设置"));
        QCOMPARE(l.about(), QStringLiteral("关于"));
        QCOMPARE(l.searchTools(), QStringLiteral("搜索工具..."));
        QCOMPARE(l.noToolsFound(), QStringLiteral("未找到工具"));
        QCOMPARE(l.retry(), QStringLiteral("重试"));
        QCOMPARE(l.confirm(), QStringLiteral("确认"));
        QCOMPARE(l.cancel(), QStringLiteral("取消"));
        QCOMPARE(l.error(), QStringLiteral("错误"));
        QCOMPARE(l.checkUpdate(), QStringLiteral("检查更新"));
    }

    // Qt's own dialogs speak the app's language once its translations are in.
    void qtDialogsInChinese()
    {
        QVERIFY(Language::installQtTranslations());
        QFileDialog dialog(nullptr, QString(), QDir::tempPath());
        // The non-native dialog builds Qt widgets, so its label and buttons can be found by object
        // name.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text(), QStringLiteral("查找范围："));
        QStringList buttons;
        // Ampersands are stripped so mnemonic markers do not affect the text match.
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) buttons << b->text().remove(QLatin1Char('&'));
        // Either open-button form is accepted, with or without the accelerator suffix.
        QVERIFY2(buttons.contains(QStringLiteral("打开(O)")) || buttons.contains(QStringLiteral("打开")), qPrintable(buttons.join('|')));
        QVERIFY2(buttons.contains(QStringLiteral("取消")), qPrintable(buttons.join('|')));
    }
};

int main(int argc, char** argv)
{
    // A full QApplication is needed because cases create widgets, grab them and read the style.
    QApplication app(argc, argv);
    ThemeTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_theme.moc"
