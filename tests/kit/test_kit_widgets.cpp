// The shared widgets of the tool kit: what a tool screen relies on them for.
#include "ShownText.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DropZone.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Labels.h"
#include "ui/kit/ToolTips.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/ResultTable.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/SliderRow.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include "ui/kit/ValueRow.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(ButtonKind)

namespace {
// Marks "not given" in the double columns of numberField_data. The test reads it with std::isnan,
// because NaN compares unequal even to itself, so == cannot detect it.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The colour of the most opaque pixel of an icon mode: the glyph's own colour,
// free of anti-aliased edges.
QColor glyphColor(const QAbstractButton* b, QIcon::Mode mode)
{
    // Renders the icon at the button's icon size and device pixel ratio 1, in the requested mode.
    // It is converted to ARGB32 so pixel() returns a straight alpha value for every pixel.
    const QImage img = b->icon().pixmap(b->iconSize(), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts at alpha 0, so any visible pixel replaces it. An icon with no visible pixel yields
    // transparent.
    QColor best(Qt::transparent);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            // The comparison is strictly greater, so on a tie the first pixel found in row-by-row
            // order is kept.
            if (c.alpha() > best.alpha()) best = c;
        }
    return best;
}

// Compares red, green and blue only, ignoring alpha, each channel within the tolerance. With the
// default 2, (10,20,30) matches (12,18,30) but not (13,20,30). The slack absorbs rounding when a
// glyph is rasterized.
bool sameRgb(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Gives the theme colour each kind's content must be drawn in, as buttonKinds checks it. Outlined
// and Text share the primary colour.
QColor contentOf(ButtonKind kind, const AppTheme& t)
{
    switch (kind) {
    case ButtonKind::Filled: return t.onPrimary;
    case ButtonKind::Tonal: return t.onSecondaryContainer;
    case ButtonKind::Outlined:
    case ButtonKind::Text: return t.primary;
    case ButtonKind::Danger: return t.onError;
    }
    return {};
}

// Types text key by key, also characters beyond Latin-1 (as an input method
// would deliver them), which QTest::keyClicks cannot send.
void typeText(QWidget* w, const QString& text)
{
    // Each QChar goes out as one click with Key_unknown and the character as the event text, so
    // the field receives it as typed text whatever the key code.
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Sends a drag of these addresses onto the zone and drops it.
void dropUrls(DropZone* zone, const QList<QUrl>& urls)
{
    // The events hold only a pointer to mime, so it must outlive both sendEvent calls below.
    QMimeData mime;
    mime.setUrls(urls);
    // Aims at the centre of the zone. For the 400 by 160 zones used here that is (200, 80).
    const QPointF at(zone->width() / 2.0, zone->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    // The zone must accept the enter event even for drags it later refuses, because the refusal is
    // reported on drop. QVERIFY here returns only from this helper, not from the calling test.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Delivered synchronously, so errorText and filePath already hold the outcome when dropUrls
    // returns.
    QApplication::sendEvent(zone, &drop);
}
}  // namespace

// Checks the kit widgets against a light and a dark theme. The applied theme and the animation
// setting are global, and tests switch both, so init restores light and animations on before every
// test.
class KitWidgetsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // Receives every file and folder the tests create. Data rows reuse names, so makeFile reopens
    // an existing file and truncates it.
    QTemporaryDir files;
    // Built once from two different seed colours. Colour checks compare glyphs against these
    // before and after a re-theme.
    const AppTheme light = AppThemes::getAppTheme(QColor::fromRgba(0xFF2196F3u), true, false);
    const AppTheme dark = AppThemes::getAppTheme(QColor::fromRgba(0xFF4CAF50u), false, false);

    // Creates or truncates the named file in the temporary folder and gives it the requested size,
    // 10 bytes by default. It returns the full path, or an empty string if the file cannot be
    // opened; callers test for that with isEmpty.
    QString makeFile(const QString& name, qint64 size = 10)
    {
        QFile f(files.filePath(name));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.resize(size);  // sparse: large sizes cost no disk
        return f.fileName();
    }

private slots:
    void initTestCase()
    {
        // Every file test writes into this folder, so if it could not be created the whole run
        // stops here.
        QVERIFY(files.isValid());
        AppThemes::apply(light);
    }
    void init()
    {
        // spinnerButtonTurnsAndStops and busySpinnerRunsOnlyWhenWantedAndShown switch animations
        // off. The setting lives in a singleton that persists between tests.
        SettingsController::instance().setAnimationsEnabled(true);
        AppThemes::apply(light);
    }

    // ------------------------------------------------------------ buttons

    void buttonKinds_data()
    {
        // The variant column is the string the button must carry in its "variant" property.
        QTest::addColumn<ButtonKind>("kind");
        QTest::addColumn<QString>("variant");
        QTest::newRow("filled") << ButtonKind::Filled << "filled";
        QTest::newRow("tonal") << ButtonKind::Tonal << "tonal";
        QTest::newRow("outlined") << ButtonKind::Outlined << "outlined";
        QTest::newRow("text") << ButtonKind::Text << "text";
        QTest::newRow("danger") << ButtonKind::Danger << "danger";
    }
    // Each kind selects its style sheet variant, and its glyph is drawn in the
    // kind's content colour (and the disabled colour), following a re-theme.
    void buttonKinds()
    {
        QFETCH(ButtonKind, kind);
        QFETCH(QString, variant);
        QWidget host;
        // "add" names the glyph. An empty glyph name gives a button with no icon, which is checked
        // at the end of the test.
        QPushButton* b = makeButton(kind, QStringLiteral("开始"), QStringLiteral("add"), &host);
        host.show();
        QCOMPARE(b->property("variant").toString(), variant);
        QCOMPARE(b->text(), QStringLiteral("开始"));
        // The normal mode must use the kind's content colour, while the disabled mode uses
        // onSurface for every kind.
        QVERIFY(sameRgb(glyphColor(b, QIcon::Normal), contentOf(kind, light)));
        QVERIFY(sameRgb(glyphColor(b, QIcon::Disabled), light.onSurface));

        AppThemes::apply(dark);
        // QTRY polls for up to 5 s, because the icon may be redrawn only after the theme change
        // passes through the event loop.
        QTRY_VERIFY(sameRgb(glyphColor(b, QIcon::Normal), contentOf(kind, dark)));

        // This second button is owned by host and is destroyed with it.
        QVERIFY(makeButton(kind, QStringLiteral("无图标"), {}, &host)->icon().isNull());
    }

    // The line edit's clear button is drawn from the icon font on a clear
    // background (not an opaque square) in the theme's secondary text colour,
    // which follows a re-theme without a new icon.
    // Outside text in a tooltip is shown exactly as it is: markup neither
    // formats nor loads anything, line breaks stay.
    void plainToolTips_data()
    {
        // Each row must come back unchanged both through plainToolTip and through an ElidedLabel's
        // own tooltip.
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("天气 晴");
        QTest::newRow("comparison") << QStringLiteral("a < b && c > d");
        // An image tag that points at a local file must show as literal text and load nothing.
        QTest::newRow("image") << QStringLiteral("<img src=\"file:///etc/hostname\">");
        // Checks that a newline and a double space survive unchanged.
        QTest::newRow("bold and lines") << QStringLiteral("<b>标题</b>\n第二行  两个空格");
        QTest::newRow("entity") << QStringLiteral("<i>Tom</i> &amp; Jerry &lt;");
    }
    void plainToolTips()
    {
        QFETCH(QString, text);
        // shownToolTip returns the text as the tooltip would display it. Equality with the input
        // proves that no markup was interpreted.
        QCOMPARE(shownToolTip(plainToolTip(text)), text);
        // Has no parent and is never shown. setFullText alone must set the tooltip that is read
        // next.
        ElidedLabel label(nullptr);
        label.setFullText(text);
        QCOMPARE(shownToolTip(label.toolTip()), text);
    }

    void lineEditClearButton()
    {
        QLineEdit edit;
        edit.setClearButtonEnabled(true);
        // Fetches the clear icon from the style the way the line edit itself would, passing the
        // edit as the widget.
        const QIcon icon = edit.style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr, &edit);
        // Renders the same QIcon on each call. After the re-theme its colour must change without
        // the icon being fetched again.
        auto image = [&] { return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32); };
        // The same most-opaque-pixel search as glyphColor, applied to a plain image.
        auto strongest = [](const QImage& img) {
            QColor best(Qt::transparent);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (const QColor c = QColor::fromRgba(img.pixel(x, y)); c.alpha() > best.alpha()) best = c;
            return best;
        };
        const QImage lit = image();
        QCOMPARE(lit.size(), QSize(16, 16));
        // Both corners are fully transparent, so the glyph sits on a clear background rather than
        // a filled square.
        QCOMPARE(qAlpha(lit.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(lit.pixel(15, 15)), 0);
        QVERIFY(sameRgb(strongest(lit), light.onSurfaceVariant));
        AppThemes::apply(dark);
        // The same QIcon object is rendered again after apply(dark).
        QVERIFY(sameRgb(strongest(image()), dark.onSurfaceVariant));
    }

    void spinnerButtonTurnsAndStops()
    {
        QWidget host;
        auto* b = new SpinnerButton(ButtonKind::Filled, QStringLiteral("格式化"), QStringLiteral("add"), &host);
        host.show();
        // cacheKey identifies the icon data. A different key while spinning proves a different
        // icon is shown.
        const qint64 glyphKey = b->icon().cacheKey();
        b->setSpinning(true);
        QVERIFY(b->isSpinning());
        QVERIFY(b->isAnimating());
        QVERIFY(b->icon().cacheKey() != glyphKey);
        b->setSpinning(false);
        QVERIFY(!b->isSpinning());
        QVERIFY(!b->isAnimating());
        // Once stopped, the original glyph is back in the Filled kind's onPrimary colour.
        QVERIFY(sameRgb(glyphColor(b, QIcon::Normal), light.onPrimary));

        // Animations off: the button still says busy, but nothing turns, also
        // when the setting changes while it spins.
        b->setSpinning(true);
        // Switched off mid-spin: the button stays busy but must stop animating at once.
        SettingsController::instance().setAnimationsEnabled(false);
        QVERIFY(b->isSpinning());
        QVERIFY(!b->isAnimating());
    }

    void busySpinnerRunsOnlyWhenWantedAndShown()
    {
        QWidget host;
        auto* spinner = new BusySpinner(24, &host);
        host.show();
        // Animating needs three things at once: running, shown and animations enabled. Each step
        // below removes or restores one of them.
        QVERIFY(!spinner->isAnimating());
        spinner->setRunning(true);
        QVERIFY(spinner->isAnimating());
        // Hiding stops the animation but keeps the spinner running, so showing it again resumes.
        spinner->hide();
        QVERIFY(!spinner->isAnimating());
        spinner->show();
        QVERIFY(spinner->isAnimating());
        SettingsController::instance().setAnimationsEnabled(false);
        QVERIFY(spinner->isRunning());
        QVERIFY(!spinner->isAnimating());
        SettingsController::instance().setAnimationsEnabled(true);
        QVERIFY(spinner->isAnimating());
        spinner->setRunning(false);
        QVERIFY(!spinner->isAnimating());
    }

    // ---------------------------------------------------- segmented choice

    void segmentedKeys_data()
    {
        // Columns: the starting index, the key pressed, and the index expected after the press.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("right moves on") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("down moves on") << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("left moves back") << 2 << int(Qt::Key_Left) << 1;
        // At either end the key changes nothing, and the check below requires that no signal is
        // emitted.
        QTest::newRow("left stops at the first") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("right stops at the last") << 3 << int(Qt::Key_Right) << 3;
        // End and Home jump to the last and first of the four options.
        QTest::newRow("end") << 0 << int(Qt::Key_End) << 3;
        QTest::newRow("home") << 2 << int(Qt::Key_Home) << 0;
    }
    void segmentedKeys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        // Four options, indices 0 to 3.
        SegmentedChoice choice({QStringLiteral("MD5"), QStringLiteral("SHA-1"), QStringLiteral("SHA-256"), QStringLiteral("SHA-512")});
        choice.setCurrentIndex(start);
        choice.show();
        QSignalSpy spy(&choice, &SegmentedChoice::currentIndexChanged);
        QTest::keyClick(&choice, Qt::Key(key));
        QCOMPARE(choice.currentIndex(), expected);
        // An unchanged index must emit nothing. A move emits exactly once, carrying the new index.
        if (expected == start) {
            QCOMPARE(spy.count(), 0);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.first().first().toInt(), expected);
        }
    }

    void segmentedClickAndOptions()
    {
        SegmentedChoice choice({QStringLiteral("十进制"), QStringLiteral("十六进制"), QStringLiteral("二进制")});
        // Sized to its hint and clicked at 5/6 of its width, which lies in the last third. At 300
        // px wide that is x 250, between 200 and 300.
        choice.resize(choice.sizeHint());
        choice.show();
        QCOMPARE(choice.currentIndex(), 0);
        QSignalSpy spy(&choice, &SegmentedChoice::currentIndexChanged);
        const int third = choice.width() * 5 / 6;
        QTest::mouseClick(&choice, Qt::LeftButton, {}, QPoint(third, choice.height() / 2));
        QCOMPARE(choice.currentIndex(), 2);
        QCOMPARE(choice.currentText(), QStringLiteral("二进制"));
        QCOMPARE(spy.count(), 1);

        // Index 7 is out of range for three options, so the index stays 2 and no signal is
        // emitted.
        choice.setCurrentIndex(7);  // ignored
        QCOMPARE(choice.currentIndex(), 2);
        choice.setOptions({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")});
        // setOptions keeps an index that still exists, and it emits nothing.
        QCOMPARE(choice.currentIndex(), 2);  // still valid: kept
        QCOMPARE(spy.count(), 1);
        choice.setOptions({QStringLiteral("甲"), QStringLiteral("乙")});
        // Index 2 is gone among two options, so the choice falls back to 0 and emits once more.
        QCOMPARE(choice.currentIndex(), 0);  // gone: the first option
        QCOMPARE(spy.count(), 2);
        choice.setOptions({});
        // With no options the index is -1, and arrow keys have nothing to move to.
        QCOMPARE(choice.currentIndex(), -1);
        QTest::keyClick(&choice, Qt::Key_Right);  // nothing to move to
        QCOMPARE(choice.currentIndex(), -1);
    }

    // --------------------------------------------------------- number field

    void numberField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("value");
        // errorWhileTyping is the state before Enter. errorAfterEnter is the message shown once
        // Enter commits, and empty means no error. Incomplete input such as "-", "2e" or an
        // out-of-range number stays quiet while typing and is reported only after Enter.
        QTest::addColumn<bool>("errorWhileTyping");
        QTest::addColumn<QString>("errorAfterEnter");
        const double n = kNone;
        // Rows with -1 decimals accept fractions and exponents, while rows with 0 refuse both.
        QTest::newRow("integer") << "42" << -1 << n << n << 42.0 << false << "";
        QTest::newRow("negative decimal, spaces") << " -3.5 " << -1 << n << n << -3.5 << false << "";
        QTest::newRow("leading point") << ".5" << -1 << n << n << 0.5 << false << "";
        QTest::newRow("trailing point") << "7." << 0 << n << n << 7.0 << false << "";
        // Full-width digits and the ideographic full stop are read as their ASCII forms, so "1。5"
        // gives 1.5.
        QTest::newRow("full-width digits") << "１２３" << -1 << n << n << 123.0 << false << "";
        QTest::newRow("ideographic full stop") << "1。5" << -1 << n << n << 1.5 << false << "";
        QTest::newRow("exponent") << "1e3" << -1 << n << n << 1000.0 << false << "";
        // Empty text has no value and no error, even after Enter.
        QTest::newRow("empty is no error") << "" << -1 << n << n << n << false << "";
        QTest::newRow("letters") << "abc" << -1 << n << n << n << true << "请输入数字";
        QTest::newRow("trailing letter") << "12a" << -1 << n << n << n << true << "请输入数字";
        QTest::newRow("two points") << "1.2.3" << -1 << n << n << n << true << "请输入数字";
        QTest::newRow("lone minus waits") << "-" << -1 << n << n << n << false << "请输入数字";
        QTest::newRow("open exponent waits") << "2e" << -1 << n << n << n << false << "请输入数字";
        QTest::newRow("fraction in a whole-number field") << "1.5" << 0 << n << n << n << true << "请输入整数";
        QTest::newRow("exponent in a whole-number field") << "1e3" << 0 << n << n << n << true << "请输入整数";
        QTest::newRow("too many decimals") << "1.234" << 2 << n << n << n << true << "最多 2 位小数";
        QTest::newRow("decimals within limit") << "1.23" << 2 << n << n << 1.23 << false << "";
        // 150 is above the range 0 to 100. No error shows while typing, and Enter shows the range
        // message.
        QTest::newRow("above range waits") << "150" << 0 << 0.0 << 100.0 << n << false << "请输入 0 到 100 之间的数";
        QTest::newRow("range bound included") << "100" << 0 << 0.0 << 100.0 << 100.0 << false << "";
        // Only a minimum of 10 is set. The message shows 10.0, with the single decimal this row
        // sets.
        QTest::newRow("below minimum only") << "5" << 1 << 10.0 << n << n << false << "请输入不小于 10.0 的数";
        // 1e999 exceeds the double range and is refused at once, not only after Enter.
        QTest::newRow("overflow") << "1e999" << -1 << n << n << n << true << "数字超出范围";
    }
    void numberField()
    {
        QFETCH(QString, typed);
        QFETCH(int, decimals);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, value);
        QFETCH(bool, errorWhileTyping);
        QFETCH(QString, errorAfterEnter);
        NumberField field;
        field.setDecimals(decimals);
        // A NaN in both columns leaves the field unbounded. No row sets only a maximum.
        if (!std::isnan(min) && !std::isnan(max)) field.setRange(min, max);
        else if (!std::isnan(min)) field.setMinimum(min);
        field.show();
        // Uses typeText rather than keyClicks so that full-width characters can be sent.
        typeText(&field, typed);
        // The field keeps the text exactly as typed, so " -3.5 " keeps its spaces.
        QCOMPARE(field.text(), typed);
        QCOMPARE(field.hasError(), errorWhileTyping);
        QCOMPARE(field.value().has_value(), !std::isnan(value));
        // QCOMPARE on doubles is fuzzy, so 1.23 parsed from text matches the literal 1.23.
        if (field.value()) QCOMPARE(*field.value(), value);
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(field.hasError(), !errorAfterEnter.isEmpty());
        // The "error" property must mirror hasError, and the tooltip must mirror errorText.
        QCOMPARE(field.property("error").toBool(), field.hasError());
        QCOMPARE(field.errorText(), errorAfterEnter);
        QCOMPARE(field.toolTip(), errorAfterEnter);
    }

    void numberFieldRangeErrorNeverFlashesWhileTyping()
    {
        NumberField field;
        // With the range 50 to 250, typing "170" passes through 1 and 17, both below the minimum,
        // and no error may show on the way.
        field.setRange(50, 250);
        field.show();
        QSignalSpy changes(&field, &NumberField::valueChanged);
        for (QChar c : QStringLiteral("170")) {
            QTest::keyClicks(&field, QString(c));
            QVERIFY(!field.hasError());
        }
        QCOMPARE(field.value(), std::optional<double>(170));
        // 1 and 17 are out of range and emit nothing, so the only emission is for 170.
        QCOMPARE(changes.count(), 1);  // nothing until the number is in range
        QCOMPARE(changes.last().first().value<std::optional<double>>(), std::optional<double>(170));

        // Once shown, the error goes as soon as the text is right again.
        field.clear();
        QTest::keyClicks(&field, QStringLiteral("5"));
        QTest::keyClick(&field, Qt::Key_Return);
        QVERIFY(field.hasError());
        // The text becomes "50", which is in range, so the error goes without another Enter.
        QTest::keyClicks(&field, QStringLiteral("0"));
        QVERIFY(!field.hasError());
        QCOMPARE(field.value(), std::optional<double>(50));
        QCOMPARE(changes.last().first().value<std::optional<double>>(), std::optional<double>(50));
        QTest::keyClicks(&field, QStringLiteral("x"));
        QVERIFY(field.hasError());
        // Invalid text emits an empty optional, not the last good number.
        QCOMPARE(changes.last().first().value<std::optional<double>>(), std::nullopt);
    }

    void numberFieldStepsWithinRange()
    {
        NumberField field;
        field.setDecimals(1);
        field.setRange(0, 1);
        field.setStep(0.5);
        field.show();
        // Up on an empty field starts at the minimum 0, written with one decimal.
        QTest::keyClick(&field, Qt::Key_Up);  // empty: starts at the minimum
        QCOMPARE(field.text(), QStringLiteral("0.0"));
        QTest::keyClick(&field, Qt::Key_Up);
        // The three presses give 0.5, then 1.0, then 1.5, which is held at the maximum 1.0.
        QTest::keyClick(&field, Qt::Key_Up);
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.text(), QStringLiteral("1.0"));  // clamped
        QTest::keyClick(&field, Qt::Key_Down);
        // Down steps back from 1.0 by 0.5.
        QCOMPARE(field.value(), std::optional<double>(0.5));
    }

    // ------------------------------------------------------------ slider row

    void sliderRowSteps_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Each row gives a range, a step and a suffix, then a value to set with the value and text
        // it must become. The value snaps to the step grid counted from the minimum: 1.26 on
        // tenths from 0.5 gives 1.3, 0.3 on quarters gives 0.25, and 100 is clamped to 64.
        QTest::newRow("whole numbers") << 0.0 << 100.0 << 1.0 << " %" << 42.4 << 42.0 << "42 %";
        QTest::newRow("tenths") << 0.5 << 3.0 << 0.1 << " 倍" << 1.26 << 1.3 << "1.3 倍";
        QTest::newRow("clamped") << 8.0 << 64.0 << 8.0 << " px" << 100.0 << 64.0 << "64 px";
        QTest::newRow("quarter steps") << 0.0 << 1.0 << 0.25 << "" << 0.3 << 0.25 << "0.25";
    }
    void sliderRowSteps()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(QString, suffix);
        QFETCH(double, set);
        QFETCH(double, value);
        QFETCH(QString, text);
        QWidget window;
        auto* row = new SliderRow(QStringLiteral("缩放"), &window);
        window.show();
        row->setRange(min, max, step);
        row->setSuffix(suffix);
        row->setValue(set);
        QCOMPARE(row->value(), value);
        QCOMPARE(row->valueText(), text);
        QSignalSpy spy(row, &SliderRow::valueChanged);
        // Focus on the slider so the key clicks reach it.
        row->slider()->setFocus();
        // Home moves to the minimum and Right moves one step up, and each move emits once, hence
        // the count of 2. In the clamped row, 64 goes to 8 and then to 16.
        QTest::keyClick(row->slider(), Qt::Key_Home);
        QCOMPARE(row->value(), min);
        QTest::keyClick(row->slider(), Qt::Key_Right);
        // Rounded to six decimals to match a value kept on the step grid. For example 0.5 + 0.1 is
        // compared as 0.6.
        QCOMPARE(row->value(), std::round((min + step) * 1e6) / 1e6);
        QCOMPARE(spy.count(), 2);
    }

    // -------------------------------------------------------------- value row

    void valueRowCopiesItsValue()
    {
        QWidget window;
        // Starts with no value, so the copy button is disabled.
        auto* row = new ValueRow(QStringLiteral("IP 地址"), {}, &window);
        window.resize(400, 80);
        window.show();
        QVERIFY(!row->copyButton()->isEnabled());  // nothing to copy yet
        row->setValue(QStringLiteral("127.0.0.1"));
        // The clipboard is emptied first, so the text read afterwards can only come from this
        // click.
        QApplication::clipboard()->clear();
        QTest::mouseClick(row->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("127.0.0.1"));
        // Copying also shows a snackbar message on the window.
        QCOMPARE(Snackbar::currentText(&window), QStringLiteral("已复制"));

        // A 128-digit hash wraps inside a narrow row instead of widening it,
        // and copying a selection of it gives the digits alone.
        QString hash;
        // 8 repeats of 16 hex digits give 128 characters.
        for (int i = 0; i < 8; ++i) hash += QStringLiteral("0123456789abcdef");
        row->setValue(hash);
        // The row's minimum width stays under 300 px even with the long value, so the value wraps
        // instead of widening the row.
        QVERIFY(row->minimumSizeHint().width() < 300);
        auto* value = row->findChild<QLabel*>(QStringLiteral("value"));
        // Selects the whole label text. Ctrl+C must put exactly the 128 digits on the clipboard,
        // with no break added by wrapping.
        value->setSelection(0, int(value->text().size()));
        value->setFocus();
        QTest::keyClick(value, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), hash);
    }

    // -------------------------------------------------------------- drop zone

    void fileSizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Units step by 1024 and show one decimal from KB upward. 1023 stays in bytes.
        QTest::newRow("empty") << qint64(0) << "0 B";
        QTest::newRow("bytes") << qint64(1023) << "1023 B";
        QTest::newRow("one kilobyte") << qint64(1024) << "1.0 KB";
        QTest::newRow("kilobytes") << qint64(1536) << "1.5 KB";
        // 1048575 bytes is 1023.999 KB. It shows as 1.0 MB, not as 1024.0 KB.
        QTest::newRow("just under a megabyte") << qint64(1024 * 1024 - 1) << "1.0 MB";
        // 12.3 × 1048576 = 12897484.8, truncated to 12897484 bytes, which shows as 12.3 MB.
        QTest::newRow("megabytes") << qint64(12.3 * 1024 * 1024) << "12.3 MB";
        // Cast to qint64 before multiplying, so 5 × 1024³ = 5368709120 does not overflow int.
        QTest::newRow("gigabytes") << qint64(5) * 1024 * 1024 * 1024 << "5.0 GB";
    }
    void fileSizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(fileSizeText(bytes), text);
    }

    void dropZone_data()
    {
        QTest::addColumn<QStringList>("items");  // file names in the temporary folder; "/" marks a folder
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("error");
        QTest::newRow("one file") << QStringList{"report.bin"} << QStringList{} << "";
        QTest::newRow("a folder") << QStringList{"photos/"} << QStringList{} << "不支持文件夹，请选择文件";
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << QStringList{} << "一次只能选择一个文件";
        QStringList ten;
        // Nine files and a folder make ten items. The many-items message wins over the folder
        // message.
        for (int i = 0; i < 9; ++i) ten << QStringLiteral("f%1.txt").arg(i);
        ten << QStringLiteral("dir/");
        QTest::newRow("ten items with a folder") << ten << QStringList{} << "一次只能选择一个文件";
        // PHOTO.PNG passes the *.png pattern, so matching ignores case.
        QTest::newRow("a file the filters allow") << QStringList{"PHOTO.PNG"} << QStringList{"图片 (*.png *.jpg)"} << "";
        // Accepts both a filter in the "label (patterns)" form and a bare pattern.
        QTest::newRow("a file the filters refuse") << QStringList{"notes.txt"} << QStringList{"图片 (*.png *.jpg)", "*.gif"}
                                                   << "不支持此类型的文件";
    }
    // A refused drop says why in the zone and keeps the earlier choice; a
    // single file is taken with its name and size.
    void dropZone()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, filters);
        QFETCH(QString, error);
        DropZone zone;
        zone.setNameFilters(filters);
        zone.resize(400, 160);
        zone.show();
        // An earlier accepted choice, which a refused drop must leave in place.
        const QString earlier = makeFile(QStringLiteral("earlier.png"));
        QVERIFY(zone.chooseFile(earlier));
        // The spy is created after the earlier choice, so it counts only the drop's fileChosen.
        QSignalSpy chosen(&zone, &DropZone::fileChosen);

        QList<QUrl> urls;
        for (const QString& item : items) {
            const QString path = files.filePath(item);
            // A trailing "/" makes a folder. Other items become 12.3 MB sparse files so their size
            // text can be checked.
            if (item.endsWith(QLatin1Char('/'))) QVERIFY(QDir().mkpath(path));
            else QVERIFY(!makeFile(item, qint64(12.3 * 1024 * 1024)).isEmpty());
            // The absolute path makes a full local file URL.
            urls << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        }
        dropUrls(&zone, urls);
        QCOMPARE(zone.errorText(), error);
        if (error.isEmpty()) {
            QCOMPARE(chosen.count(), 1);
            QCOMPARE(zone.filePath(), QFileInfo(files.filePath(items.first())).absoluteFilePath());
            QCOMPARE(chosen.first().first().toString(), zone.filePath());
            QCOMPARE(zone.sizeText(), QStringLiteral("12.3 MB"));
        } else {
            QCOMPARE(chosen.count(), 0);
            // When refused, the path is still the earlier file and fileChosen was not emitted.
            QCOMPARE(zone.filePath(), QFileInfo(earlier).absoluteFilePath());
        }
    }

    void dropZoneRefusesWhatIsNotALocalFile()
    {
        DropZone zone;
        zone.resize(400, 160);
        zone.show();
        // An http URL is not a local file and is refused with its own message.
        dropUrls(&zone, {QUrl(QStringLiteral("http://127.0.0.1/file.txt"))});
        QCOMPARE(zone.errorText(), QStringLiteral("请选择本地文件"));
        // A path that was never created makes chooseFile return false, sets the missing-file
        // message and leaves filePath empty.
        QVERIFY(!zone.chooseFile(files.filePath(QStringLiteral("gone.txt"))));
        QCOMPARE(zone.errorText(), QStringLiteral("找不到该文件"));
        QVERIFY(zone.filePath().isEmpty());
        // A good file afterwards clears the error.
        QVERIFY(zone.chooseFile(makeFile(QStringLiteral("small.txt"), 512)));
        QVERIFY(zone.errorText().isEmpty());
        // 512 bytes is under 1024, so it shows in bytes.
        QCOMPARE(zone.sizeText(), QStringLiteral("512 B"));
    }

    // ------------------------------------------------------------- state view

    void stateViewStates()
    {
        QWidget window;
        window.resize(400, 300);
        auto* view = new StateView(&window);
        auto* content = new QLabel(QStringLiteral("内容"));
        view->setContent(content);
        view->resize(400, 300);
        window.show();
        QVERIFY(content->isVisible());
        // The view owns a BusySpinner, which it uses for the loading state.
        auto* spinner = view->findChild<BusySpinner*>();
        QVERIFY(spinner);

        view->showLoading();
        QCOMPARE(view->state(), StateView::State::Loading);
        QCOMPARE(view->stateText(), QStringLiteral("加载中..."));
        QVERIFY(!content->isVisible());
        // While loading, the content is hidden and the spinner animates.
        QVERIFY(spinner->isAnimating());

        QSignalSpy retry(view, &StateView::retryRequested);
        // An error stops the spinner and, by default, shows the retry button. Passing false as the
        // second argument, as below, hides it.
        view->showError(QStringLiteral("请求异常: 连接超时"));
        QVERIFY(!spinner->isRunning());
        QVERIFY(view->retryButton()->isVisible());
        QTest::mouseClick(view->retryButton(), Qt::LeftButton);
        QCOMPARE(retry.count(), 1);
        view->showError(QStringLiteral("未配置"), false);
        QVERIFY(!view->retryButton()->isVisible());

        view->showEmpty(QStringLiteral("没有找到结果"));
        QCOMPARE(view->stateText(), QStringLiteral("没有找到结果"));
        // Returning to content shows it again and clears the state text.
        view->showContent();
        QVERIFY(content->isVisible());
        QVERIFY(view->stateText().isEmpty());
    }

    // Every failure shows the same parts, top to bottom: glyph, title, message,
    // then "重试" and the one optional action beside it.
    void stateViewFailureParts()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* view = new StateView(&window);
        view->setContent(new QLabel(QStringLiteral("内容")));
        layout->addWidget(view);
        view->setErrorTitle(QStringLiteral("查询失败"));
        auto* second = new QPushButton(QStringLiteral("浏览器打开"));
        // Only one action is kept. The second call replaces the first, so only "外部打开" appears
        // beside "重试".
        view->setErrorAction(second);
        view->setErrorAction(new QPushButton(QStringLiteral("外部打开")));  // replaces the first
        window.resize(500, 400);
        window.show();
        // The message contains markup, which must stay literal, as checked below.
        view->showError(QStringLiteral("<b>DNS 解析失败</b>"));
        // Waits until the window is exposed, so positions and visibility come from a finished
        // layout.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<QWidget*> parts;
        for (const char* name : {"stateGlyph", "stateTitle", "stateText"}) parts << view->findChild<QWidget*>(name);
        parts << view->retryButton();
        for (QWidget* w : parts) QVERIFY(w && w->isVisible());
        // Each part's top, mapped into view coordinates, lies below the previous one's, in the
        // order glyph, title, message, retry.
        for (int i = 1; i < 4; ++i) QVERIFY(parts[i]->mapTo(view, QPoint()).y() > parts[i - 1]->mapTo(view, QPoint()).y());
        QStringList buttons;
        for (QPushButton* b : view->findChildren<QPushButton*>())
            if (b->isVisible()) buttons << b->text();
        QCOMPARE(buttons, (QStringList{QStringLiteral("重试"), QStringLiteral("外部打开")}));
        QCOMPARE(view->errorTitle(), QStringLiteral("查询失败"));
        // The message mentions DNS, so the glyph is "dns", matching the first row of
        // stateViewFailureGlyph.
        QCOMPARE(view->errorGlyph(), QStringLiteral("dns"));
        // Outside text stays text.
        auto* message = view->findChild<QLabel*>("stateText");
        QCOMPARE(message->textFormat(), Qt::PlainText);
        // A long message wraps and shows all its lines.
        const QString longMessage = QStringLiteral("微信域名检测服务未配置服务器地址，请在设置的“服务地址”中填写实用接口地址。").repeated(2);
        view->showError(longMessage);
        // The label's height must cover what heightForWidth asks at its current width, so no line
        // is cut off. QTRY waits for the layout to settle.
        QTRY_VERIFY(message->height() >= message->heightForWidth(message->width()));
        QVERIFY(message->height() > 2 * message->fontMetrics().lineSpacing());
        // A message that only repeats the title is said once.
        view->showError(QStringLiteral("查询失败"));
        QCOMPARE(view->stateText(), QStringLiteral("查询失败"));
        QVERIFY(!message->isVisible());
        QVERIFY(view->findChild<QLabel*>("stateTitle")->isVisible());

        // Unconfigured counts as the Empty state, but it shows the settings glyph.
        view->showUnconfigured(QStringLiteral("天气查询服务未配置服务器地址"));
        QCOMPARE(view->state(), StateView::State::Empty);
        QStringList glyphs;
        // Only visible glyph labels are counted, and exactly one must show.
        for (GlyphLabel* g : view->findChildren<GlyphLabel*>())
            if (g->isVisible()) glyphs << g->glyphName();
        QCOMPARE(glyphs, QStringList{QStringLiteral("settings")});
        // showEmpty without text goes back to the inbox glyph.
        view->showEmpty();  // a plain empty state has its tray back
        glyphs.clear();
        for (GlyphLabel* g : view->findChildren<GlyphLabel*>())
            if (g->isVisible()) glyphs << g->glyphName();
        QCOMPARE(glyphs, QStringList{QStringLiteral("inbox")});
    }

    void stateViewFailureGlyph_data()
    {
        // Going by these rows, DNS failures get "dns", and connection, time-out and HTTP-status
        // messages get "cloud_off". Unconfigured services get "settings", and the rest get
        // "error_outline".
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("dns") << "加载失败: DNS 解析失败，请检查网络或代理设置" << "dns";
        QTest::newRow("refused") << "无法连接到服务器，请检查网络" << "cloud_off";
        QTest::newRow("timeout") << "请求异常: 接收超时，服务器响应过慢" << "cloud_off";
        QTest::newRow("status") << "服务器返回错误 (HTTP 404)" << "cloud_off";
        QTest::newRow("unconfigured") << "微信域名检测服务未配置服务器地址" << "settings";
        QTest::newRow("unreadable reply") << "未能解析黄金价格数据" << "error_outline";
        QTest::newRow("input") << "请输入域名" << "error_outline";
    }
    void stateViewFailureGlyph()
    {
        QFETCH(QString, message);
        QFETCH(QString, glyph);
        // Never shown: the glyph is chosen from the message alone.
        StateView view;
        view.showError(message);
        QCOMPARE(view.errorGlyph(), glyph);
    }

    // A view without content is a status area under a form: no room while it
    // has nothing to show, and only the height of the state it shows.
    void stateViewStatusArea()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* form = new QLabel(QStringLiteral("表单"));
        column->addWidget(form);
        int retries = 0;
        // Adds a StateView under the form in the column. The lambda runs on each retry click.
        StateView* status = addQueryStatus(&window, column, &window, [&retries] { ++retries; });
        // The stretch below takes the spare height, so the status area keeps only its size hint.
        column->addStretch(1);
        window.resize(500, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(status->objectName(), QStringLiteral("queryState"));
        // Hidden while it has nothing to show.
        QVERIFY(!status->isVisible());

        // Busy shows the loading state, and ending it with no failure hides the view again.
        status->setBusy(true);
        QCOMPARE(status->state(), StateView::State::Loading);
        QVERIFY(status->isVisible());
        status->setBusy(false);
        QVERIFY(!status->isVisible());

        // finish with a message gives the Error state, titled "查询失败".
        status->finish(QStringLiteral("无法连接到服务器，请检查网络"));
        QCOMPARE(status->state(), StateView::State::Error);
        QCOMPARE(status->errorTitle(), QStringLiteral("查询失败"));
        QTRY_VERIFY(status->isVisible());
        // As high as the failure page, not more (the stretch below takes the rest).
        QTRY_COMPARE(status->height(), status->sizeHint().height());
        QVERIFY(status->height() < 400);
        // A later end of loading must not wipe out a failure that is already shown.
        status->setBusy(false);  // the failure stays when a load ends after it
        QCOMPARE(status->state(), StateView::State::Error);
        QTest::mouseClick(status->retryButton(), Qt::LeftButton);
        QCOMPARE(retries, 1);
        // finish without a message clears the failure and hides the view.
        status->finish();
        QVERIFY(!status->isVisible());
    }

    // ----------------------------------------------------------- result table

    void resultTableSorts_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("ascending");
        // Numbers sort by value and ignore the thousands separator, so 1,200 comes after 10.
        QTest::newRow("numbers by value") << QStringList{"9", "1,200", "-3", "10", "2.5"}
                                          << QStringList{"-3", "2.5", "9", "10", "1,200"};
        // Digits inside text compare as numbers, so 第9名 comes before 第10名.
        QTest::newRow("digits inside text") << QStringList{"第10名", "第9名", "第1名"} << QStringList{"第1名", "第9名", "第10名"};
        // Numbers, including "12 %", come first, then text, and empty cells last.
        QTest::newRow("numbers, then text, then empty") << QStringList{"", "北京", "7", "12 %"}
                                                        << QStringList{"7", "12 %", "北京", ""};
        // Sorted by pinyin: bei, guang, shang.
        QTest::newRow("Chinese by pronunciation") << QStringList{"上海", "北京", "广州"} << QStringList{"北京", "广州", "上海"};
    }
    // Clicking a header sorts by that column, a second click reverses it.
    void resultTableSorts()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, ascending);
        ResultTable table;
        table.setColumns({QStringLiteral("序号"), QStringLiteral("值")});
        QList<QStringList> rows;
        // Column 0 holds the original index and column 1 the cell under test.
        for (int i = 0; i < cells.size(); ++i) rows << QStringList{QString::number(i), cells[i]};
        table.setRows(rows);
        table.resize(500, 300);
        table.show();
        auto column = [&table] {
            QStringList out;
            // Reads the value column in the current display order.
            for (int r = 0; r < table.rowCount(); ++r) out << table.rowAt(r).value(1);
            return out;
        };
        QCOMPARE(column(), cells);  // the given order until the user sorts
        QHeaderView* header = table.horizontalHeader();
        // Clicks 10 px into the header section of column 1, at half the header's height.
        const QPoint onValue(header->sectionViewportPosition(1) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onValue);
        QCOMPARE(column(), ascending);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onValue);
        // Reversed, except that empty cells stay last.
        QStringList descending;
        // Reverses the non-empty cells and then appends the empty ones. For example {"7","12
        // %","北京",""} becomes {"北京","12 %","7",""}.
        for (const QString& c : ascending)
            if (!c.isEmpty()) descending.prepend(c);
        while (descending.size() < ascending.size()) descending << QString();
        QCOMPARE(column(), descending);
    }

    void resultTableCopies()
    {
        QWidget window;
        auto* table = new ResultTable(&window);
        table->setColumns({QStringLiteral("城市"), QStringLiteral("人口"), QStringLiteral("备注")});
        // Short rows are padded with empty cells, and long rows are cut to the three columns, so
        // "多余" never appears.
        table->setRows({{QStringLiteral("上海"), QStringLiteral("2,487")},  // short row: padded
                        {QStringLiteral("北京"), QStringLiteral("2,189"), QStringLiteral("首都\t直辖市"), QStringLiteral("多余")},
                        {QStringLiteral("广州"), QStringLiteral("1,868"), QStringLiteral("第一行\n第二行")}});
        window.resize(600, 300);
        table->resize(600, 300);
        window.show();
        QCOMPARE(table->columns().size(), 3);
        QCOMPARE(table->rowAt(0), (QStringList{QStringLiteral("上海"), QStringLiteral("2,487"), QString()}));

        // Sorts by population ascending: 1,868 < 2,189 < 2,487.
        table->sortByColumn(1, Qt::AscendingOrder);  // 广州, 北京, 上海
        table->selectRow(0);
        // Adds row 2 to row 0, selecting 广州 and 上海 and skipping 北京.
        table->selectionModel()->select(table->model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->setFocus();
        QApplication::clipboard()->clear();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        // Copied as tab-separated rows. A tab or newline inside a cell becomes a space, an empty
        // last cell leaves a trailing tab, and there is no final newline.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("广州\t1,868\t第一行 第二行\n上海\t2,487\t"));
        QCOMPARE(Snackbar::currentText(&window), QStringLiteral("已复制"));

        // copyAll adds the header line and follows the current sort order.
        table->copyAll();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("城市\t人口\t备注\n"
                                                                   "广州\t1,868\t第一行 第二行\n"
                                                                   "北京\t2,189\t首都 直辖市\n"
                                                                   "上海\t2,487\t"));
        // Nothing selected or nothing there: nothing copied.
        table->clearSelection();
        // Sentinel text. Neither Ctrl+C with no selection nor copyAll on an empty table may
        // replace it.
        QApplication::clipboard()->setText(QStringLiteral("原样"));
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        table->setRows({});
        table->copyAll();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("原样"));
    }
};

// Runs every private slot in turn, calling init before each one and running each data-driven test
// once per row.
QTEST_MAIN(KitWidgetsTest)
#include "test_kit_widgets.moc"
