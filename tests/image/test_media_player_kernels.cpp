// Media player rules (playlist, time and speed labels, URL box, taps,
// spectrum) and the visualisation shapes.
#include "logic/image/media_player.h"
#include "tools/image/media_player/media_visuals.h"
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>
#include <array>
#include <cmath>

using media_player::EngineStep;
// Registers EngineStep with Qt's meta-type system; without it the addColumn<EngineStep>, QFETCH
// and QTEST calls below would not compile.
Q_DECLARE_METATYPE(media_player::EngineStep)

class TestMediaKernels : public QObject {
    Q_OBJECT
private slots:
    void queueRules_data();
    void queueRules();
    void formatTime_data();
    void formatTime();
    void speedLabel_data();
    void speedLabel();
    void urlBox_data();
    void urlBox();
    void tapsFollowTheClock();
    void spectrumMovesTowardsUniformDraws();
    void idleShapes();
    void playingBarsFadeOutwards();
    void circularRaysStartAtTheTop();
    void drawingMatchesQPainter_data();
    void drawingMatchesQPainter();
};

namespace {
// Builds n playlist items for the files /m/<from>.mp3 onward. The from offset keeps later batches
// distinct from the first one: items(3, 100) gives /m/100.mp3, /m/101.mp3 and /m/102.mp3.
QList<media_player::PlaylistItem> items(int n, int from = 0)
{
    QList<media_player::PlaylistItem> out;
    for (int i = 0; i < n; ++i) out << media_player::itemForFile(QStringLiteral("/m/%1.mp3").arg(from + i));
    return out;
}
}  // namespace

// Each row builds a queue of size items, plays current, applies op with arg, and then expects the
// new current index, the new size and the step for the engine. In the first row, two items are
// playing index 0 and three are appended: the size becomes 5, and the first new item, at index 2,
// becomes current and is opened.
void TestMediaKernels::queueRules_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("arg");
    QTest::addColumn<int>("expectedCurrent");
    QTest::addColumn<int>("expectedSize");
    QTest::addColumn<EngineStep>("expectedStep");
    QTest::newRow("three picked into two play the third") << 2 << 0 << "append" << 3 << 2 << 5 << EngineStep::open(2);
    QTest::newRow("nothing picked") << 2 << 1 << "append" << 0 << 1 << 2 << EngineStep::none();
    // Index 2 of 3 is removed, so the new last item is index 1, and it must be reopened because
    // the media changed.
    QTest::newRow("remove current last plays new last") << 3 << 2 << "remove" << 2 << 1 << 2 << EngineStep::open(1);
    // The successor slides into index 1, so the index stays 1 while the media changes, which is
    // why the step is still open(1).
    QTest::newRow("remove current middle plays its successor") << 3 << 1 << "remove" << 1 << 1 << 2 << EngineStep::open(1);
    QTest::newRow("remove only item stops") << 1 << 0 << "remove" << 0 << -1 << 0 << EngineStep::stop();
    // Removing index 0 shifts the current item from 2 to 1, but the same media keeps playing, so
    // the engine gets no step.
    QTest::newRow("remove before current keeps it") << 3 << 2 << "remove" << 0 << 1 << 2 << EngineStep::none();
    QTest::newRow("remove after current") << 3 << 0 << "remove" << 2 << 0 << 2 << EngineStep::none();
    // Index 3 equals the size, so it is out of range and the queue is left as it was.
    QTest::newRow("remove out of range") << 3 << 0 << "remove" << 3 << 0 << 3 << EngineStep::none();
    QTest::newRow("next does not wrap") << 3 << 2 << "next" << 0 << 2 << 3 << EngineStep::none();
    QTest::newRow("next") << 3 << 1 << "next" << 0 << 2 << 3 << EngineStep::open(2);
    QTest::newRow("previous at first") << 3 << 0 << "previous" << 0 << 0 << 3 << EngineStep::none();
    QTest::newRow("previous") << 3 << 2 << "previous" << 0 << 1 << 3 << EngineStep::open(1);
    // Play indexes that fall outside 0..size-1 on either side leave the current item and the
    // engine alone.
    QTest::newRow("play below range") << 3 << 1 << "play" << -1 << 1 << 3 << EngineStep::none();
    QTest::newRow("play past end") << 3 << 1 << "play" << 3 << 1 << 3 << EngineStep::none();
    QTest::newRow("clear") << 3 << 1 << "clear" << 0 << -1 << 0 << EngineStep::stop();
}

// Sets up the queue through the same append and play calls the rows test, then dispatches on op.
// The final checks tie canGoPrevious and canGoNext to the current index alone, so no row can leave
// them stale.
void TestMediaKernels::queueRules()
{
    QFETCH(int, size);
    QFETCH(int, current);
    QFETCH(QString, op);
    QFETCH(int, arg);
    media_player::Queue q;
    q.append(items(size));
    q.play(current);
    // Guards the setup: a row whose current is not playable would make the later expectations
    // meaningless.
    QCOMPARE(q.current(), current);
    // Every row starts with at least one item and a valid current index, so currentItem() is
    // non-null here.
    const QString currentLocation = q.currentItem()->location;
    EngineStep step;
    if (op == QLatin1String("append")) step = q.append(items(arg, 100));
    if (op == QLatin1String("remove")) step = q.removeAt(arg);
    if (op == QLatin1String("next")) step = q.next();
    if (op == QLatin1String("previous")) step = q.previous();
    if (op == QLatin1String("play")) step = q.play(arg);
    if (op == QLatin1String("clear")) step = q.clear();
    QTEST(q.current(), "expectedCurrent");
    QTEST(q.size(), "expectedSize");
    QTEST(step, "expectedStep");
    // Removing another item keeps the same media current.
    if (op == QLatin1String("remove") && step == EngineStep::none() && q.currentItem())
        QCOMPARE(q.currentItem()->location, currentLocation);
    // With current -1 (after clear or after removing the only item) both buttons must be off. At
    // the last index next is off, because the queue does not wrap.
    QCOMPARE(q.canGoPrevious(), q.current() >= 1);
    QCOMPARE(q.canGoNext(), q.current() >= 0 && q.current() < q.size() - 1);
}

// Below an hour the text is mm:ss. From an hour on it is h:mm:ss, with the hours unpadded
// (1:00:00, 10:00:00). Sub-second remainders are dropped, and negative input shows as zero.
void TestMediaKernels::formatTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("below a second") << qint64(999) << "00:00";
    QTest::newRow("5:09") << qint64(309000) << "05:09";
    QTest::newRow("59:59") << qint64(3599000) << "59:59";
    QTest::newRow("one hour") << qint64(3600000) << "1:00:00";
    // 3 725 000 ms is 3725 s, which is 1 h, 2 min and 5 s.
    QTest::newRow("1:02:05") << qint64(3725000) << "1:02:05";
    QTest::newRow("ten hours") << qint64(36000000) << "10:00:00";
    QTest::newRow("negative") << qint64(-5) << "00:00";
}

void TestMediaKernels::formatTime()
{
    QFETCH(qint64, ms);
    QTEST(media_player::formatTime(ms), "text");
}

// Whole speeds keep one decimal (1.0x, 2.0x), while the others show only the digits they need
// (0.5x, 0.75x).
void TestMediaKernels::speedLabel_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("label");
    QTest::newRow("0.5") << 0.5 << "0.5x";
    QTest::newRow("0.75") << 0.75 << "0.75x";
    QTest::newRow("1.0") << 1.0 << "1.0x";
    QTest::newRow("1.25") << 1.25 << "1.25x";
    QTest::newRow("2.0") << 2.0 << "2.0x";
}

void TestMediaKernels::speedLabel()
{
    QFETCH(double, speed);
    QTEST(media_player::speedLabel(speed), "label");
}

// Kind 0 means nothing was typed, 1 means the text is not a usable URL, and 2 means a playlist
// item was made. The input is trimmed first. The title is the last path segment, percent-decoded;
// it is empty when the path ends in a slash, and it is the whole URL when there is no path at all.
// Schemes other than http, such as rtmp, are accepted.
void TestMediaKernels::urlBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");  // 0 empty, 1 invalid, 2 item
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("title");
    QTest::newRow("blank") << "   " << 0 << "" << "";
    // Text without a scheme, or with an empty scheme before ://, is rejected instead of being
    // treated as a relative path.
    QTest::newRow("no scheme") << "abc" << 1 << "" << "";
    QTest::newRow("empty scheme") << "://x" << 1 << "" << "";
    QTest::newRow("file name") << "  http://h.test/a/b.mp4  " << 2 << "http://h.test/a/b.mp4" << "b.mp4";
    QTest::newRow("encoded segment") << "http://h.test/%E4%BD%A0%E5%A5%BD.mp3" << 2 << "http://h.test/%E4%BD%A0%E5%A5%BD.mp3" << "你好.mp3";
    QTest::newRow("trailing slash") << "http://h.test/dir/" << 2 << "http://h.test/dir/" << "";
    QTest::newRow("no path") << "http://h.test" << 2 << "http://h.test" << "http://h.test";
    QTest::newRow("stream") << "rtmp://h.test/live/cam" << 2 << "rtmp://h.test/live/cam" << "cam";
}

void TestMediaKernels::urlBox()
{
    QFETCH(QString, text);
    const media_player::UrlParse p = media_player::itemForUrl(text);
    QTEST(int(p.kind), "kind");
    QTEST(p.item.location, "location");
    QTEST(p.item.title, "title");
}

// TapTracker reads time only from the injected clock, whose units the comments give as
// microseconds, so the test steps it by hand. A second tap counts only if it comes less than 300
// 000 after the recorded one: 299 999 − 0 passes. Once a pair is used it is cleared, so the tap at
// 400 000 starts over. The tap at 700 000 is exactly 300 000 later, so it becomes a new first tap,
// and 700 001 pairs with it.
void TestMediaKernels::tapsFollowTheClock()
{
    qint64 now = 0;
    media_player::TapTracker taps([&] { return now; });
    using A = media_player::TapTracker::Action;
    QCOMPARE(taps.tap(), A::TogglePlay);  // the first tap
    now = 299999;
    QCOMPARE(taps.tap(), A::ToggleFullScreen);  // within the window: and forgotten
    now = 400000;
    QCOMPARE(taps.tap(), A::TogglePlay);  // nothing recorded, so a first tap again
    now = 700000;
    QCOMPARE(taps.tap(), A::TogglePlay);  // exactly 300 000 µs later is too late
    now = 700001;
    QCOMPARE(taps.tap(), A::ToggleFullScreen);
}

// A Spectrum starts at all zeros. Each step pulls every value 35% of the way towards a fresh
// uniform draw from a std::mt19937 seeded with the constructor argument. The loop below replays
// that with its own generator, so it fixes both the blend factor and the order of the draws (index
// by index, round by round). Seed 7 is used twice to show the result is repeatable; seed 8 must
// diverge.
void TestMediaKernels::spectrumMovesTowardsUniformDraws()
{
    media_player::Spectrum a(7), b(7), c(8);
    for (double v : a.values()) QCOMPARE(v, 0.0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::array<double, media_player::Spectrum::size> expected{};
    for (int round = 0; round < 3; ++round) {
        a.step();
        b.step();
        c.step();
        for (double& v : expected) v += (uniform(rng) - v) * 0.35;
    }
    for (int i = 0; i < media_player::Spectrum::size; ++i) {
        QCOMPARE(a.values()[i], expected[i]);
        QVERIFY(a.values()[i] >= 0.0 && a.values()[i] < 1.0);
    }
    QVERIFY(a.values() == b.values());  // same seed, same values
    QVERIFY(a.values() != c.values());
}

// When not playing, every shape ignores values; the nonzero pattern is there only so that any use
// of them would show. With height 250 the centre line is at y 125, and the idle heights are
// fractions of that half-height.
void TestMediaKernels::idleShapes()
{
    std::array<double, 64> values{};
    for (int i = 0; i < 64; ++i) values[i] = (i % 7) / 7.0;  // would show if used
    const QSizeF size(500, 250);
    const QColor primary(0x67, 0x50, 0xA4);

    const visuals::BarsShape bars = visuals::barsShape(values, size, primary, false);
    QCOMPARE(bars.bars.size(), 64);
    for (const visuals::Bar& bar : bars.bars) {
        // 0.03 × 125 = 3.75 px standing on the centre line, with a reflection of 0.6 × 3.75 = 2.25
        // px below it.
        QCOMPARE(bar.upper.height(), 0.03 * 125);
        QCOMPARE(bar.upper.bottom(), 125.0);
        QCOMPARE(bar.reflection.height(), 0.6 * 0.03 * 125);
    }
    QCOMPARE(bars.centreLine, QLineF(0, 125, 500, 125));
    QCOMPARE(bars.centreColor.alpha(), 40);
    // The bars and their gaps fill the width without spilling over.
    QVERIFY(bars.bars.first().upper.left() > 0);
    QVERIFY(bars.bars.last().upper.right() < 500);

    const visuals::WaveShape wave = visuals::waveShape(values, size, primary, false);
    // 65 points: the start at x 0 plus one point per value. The idle wave sits 4 px above the
    // centre (121) and its lower trace 4 px below (129).
    QCOMPARE(wave.upper.size(), 65);
    QCOMPARE(wave.upper.first(), QPointF(0, 125));
    for (int i = 1; i < wave.upper.size(); ++i) {
        QCOMPARE(wave.upper.at(i).y(), 121.0);
        QCOMPARE(wave.lower.at(i).y(), 129.0);
    }
    QCOMPARE(wave.upper.last().x(), 500.0);

    const visuals::CircularShape ring = visuals::circularShape(values, size, primary, false);
    // The base radius is 0.18 of the height, 0.18 × 250 = 45, so the idle ring lines sit at 35 and
    // 55, and every ray is a 4 px stub.
    QCOMPARE(ring.innerRadius, 0.18 * 250 - 10);
    QCOMPARE(ring.outerRadius, 0.18 * 250 + 10);
    for (const visuals::Ray& ray : ring.rays) QVERIFY(qAbs(ray.line.length() - 4) < 1e-9);
}

// With every value at 0.5 and playing set, a bar is 0.5 × 125 × 0.9 = 56.25 px high and its
// reflection is 0.6 of that, 33.75 px. Opacity falls from the middle bar (index 32) towards the
// edges while the RGB stays the primary colour. The reflection alpha is 0.4 of the bar's: 0.4 ×
// 255 ≈ 102 in the middle and 0.4 × 60 = 24 at the edge.
void TestMediaKernels::playingBarsFadeOutwards()
{
    std::array<double, 64> values{};
    values.fill(0.5);
    const QColor primary(0x67, 0x50, 0xA4);
    const visuals::BarsShape bars = visuals::barsShape(values, QSizeF(500, 250), primary, true);
    QCOMPARE(bars.bars.at(10).upper.height(), 0.5 * 125 * 0.9);
    QCOMPARE(bars.bars.at(10).reflection.height(), 0.6 * 0.5 * 125 * 0.9);
    QCOMPARE(bars.bars.at(32).color, primary);  // the middle bar: full P
    QCOMPARE(bars.bars.at(0).color.alpha(), 60);  // the outer bar: P at alpha 60
    QCOMPARE(bars.bars.at(0).color.rgb(), primary.rgb());
    QCOMPARE(bars.bars.at(32).reflectionColor.alpha(), 102);  // round(0.4 × 255)
    QCOMPARE(bars.bars.at(0).reflectionColor.alpha(), 24);
    // Bar 16 is nearer the middle than bar 8, so it must be more opaque.
    QVERIFY(bars.bars.at(16).color.alpha() > bars.bars.at(8).color.alpha());
}

// The ring is centred at (250, 125) with r = 45. Ray 0 starts straight above the centre at
// distance r, and for value 0.5 it is 0.5 × r = 22.5 px long. Screen y grows downwards, so ray 16
// of 64, a quarter turn later, lying on the right means the rays go clockwise.
void TestMediaKernels::circularRaysStartAtTheTop()
{
    std::array<double, 64> values{};
    values.fill(0.5);
    const QColor primary(0x67, 0x50, 0xA4);
    const visuals::CircularShape ring = visuals::circularShape(values, QSizeF(500, 250), primary, true);
    const double r = 0.18 * 250;
    const QLineF first = ring.rays.first().line;
    QVERIFY(qAbs(first.p1().x() - 250) < 1e-9);
    QVERIFY(qAbs(first.p1().y() - (125 - r)) < 1e-9);  // straight up
    QVERIFY(qAbs(first.length() - 0.5 * r) < 1e-9);
    // A quarter of the way round points right (clockwise on screen).
    const QLineF quarter = ring.rays.at(16).line;
    QVERIFY(quarter.p1().x() > 250 + r - 1e-9);
    QCOMPARE(ring.rays.first().color, primary);
    QVERIFY(ring.rays.last().color.alpha() < 80);
}

namespace {
// The shapes drawn the plain way, through QPainter: what the visualisation's
// own pixel writer has to look like.
void paintWithQPainter(QPainter& p, visuals::Mode mode, std::span<const double> values, QSizeF size, const QColor& primary,
                       bool playing)
{
    // The reference is anti-aliased, so the comparison below allows small edge differences but not
    // missing or extra ink.
    p.setRenderHint(QPainter::Antialiasing);
    switch (mode) {
    case visuals::Mode::bars: {
        const visuals::BarsShape shape = visuals::barsShape(values, size, primary, playing);
        // Bars are filled without outlines; a pen would widen each bar and change the ink totals.
        p.setPen(Qt::NoPen);
        for (const visuals::Bar& bar : shape.bars) {
            p.setBrush(bar.color);
            p.drawRoundedRect(bar.upper, 2, 2);
            p.setBrush(bar.reflectionColor);
            p.drawRoundedRect(bar.reflection, 2, 2);
        }
        // The centre line is drawn after the bars, so it lies on top of them.
        p.setPen(QPen(shape.centreColor, 1));
        p.drawLine(shape.centreLine);
        break;
    }
    case visuals::Mode::wave: {
        const visuals::WaveShape shape = visuals::waveShape(values, size, primary, playing);
        // The gradient runs horizontally across the full surface width, with the edge colour at
        // both ends and the middle colour at the centre.
        QLinearGradient gradient(0, 0, size.width(), 0);
        gradient.setColorAt(0, shape.edge);
        gradient.setColorAt(0.5, shape.middle);
        gradient.setColorAt(1, shape.edge);
        p.setBrush(Qt::NoBrush);
        // Round caps and joins keep the polyline free of spikes at sharp turns. The upper trace is
        // 3 px wide and the lower one 2 px.
        p.setPen(QPen(QBrush(gradient), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(shape.upper);
        p.setPen(QPen(QBrush(gradient), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(shape.lower);
        break;
    }
    case visuals::Mode::circular: {
        const visuals::CircularShape shape = visuals::circularShape(values, size, primary, playing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(shape.ringColor, 2));
        // Both ring circles are drawn before the rays, so the rays cover them where they cross.
        p.drawEllipse(shape.centre, shape.innerRadius, shape.innerRadius);
        p.drawEllipse(shape.centre, shape.outerRadius, shape.outerRadius);
        for (const visuals::Ray& ray : shape.rays) {
            p.setPen(QPen(ray.color, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(ray.line);
        }
        break;
    }
    }
}
}  // namespace

// Builds five rows for each mode in visuals::modes(), named from its label. A fill of 1 keeps
// every value at zero. The scales of 2 and 1.5 check that render converts logical geometry into
// device pixels in the same way as QPainter::scale.
void TestMediaKernels::drawingMatchesQPainter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("fill");  // 0 random heights, 1 all zero
    QTest::addColumn<double>("scale");
    for (visuals::Mode mode : visuals::modes()) {
        const QByteArray name = visuals::label(mode).toUtf8();
        QTest::newRow(name + " playing") << int(mode) << true << 0 << 1.0;
        QTest::newRow(name + " paused") << int(mode) << false << 0 << 1.0;
        QTest::newRow(name + " silent") << int(mode) << true << 1 << 1.0;
        QTest::newRow(name + " playing, scale 2") << int(mode) << true << 0 << 2.0;
        QTest::newRow(name + " paused, scale 1.5") << int(mode) << false << 0 << 1.5;
    }
}

// Anti-aliasing may differ a little along the edges, never in shapes,
// colours or where strokes join (a join blended twice shows as a bright dot).
void TestMediaKernels::drawingMatchesQPainter()
{
    QFETCH(int, mode);
    QFETCH(bool, playing);
    QFETCH(int, fill);
    QFETCH(double, scale);
    std::array<double, 64> values{};
    media_player::Spectrum spectrum(5);
    // The fill test sits in the loop condition, so the silent rows never step and their values
    // stay zero.
    for (int i = 0; i < 8 && fill == 0; ++i) spectrum.step();
    if (fill == 0) values = spectrum.values();
    const QSizeF surface(500, 250);
    const QColor primary(0x67, 0x50, 0xA4);
    const QPointF margin(2, 2);
    // There is a 2 px margin on each side, so the logical size is 504 × 254; at scale 1.5 that
    // gives 756 × 381 pixels.
    const QSize pixels = ((surface + QSizeF(4, 4)) * scale).toSize();

    QImage expected(pixels, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter p(&expected);
        // Scaling before translating puts the margin in logical units. render is given margin ×
        // scale because it takes its offset in device pixels.
        p.scale(scale, scale);
        p.translate(margin);
        paintWithQPainter(p, visuals::Mode(mode), values, surface, primary, playing);
    }
    QImage actual(pixels, QImage::Format_RGB32);
    actual.fill(Qt::black);
    visuals::render(actual, margin * scale, scale, visuals::Mode(mode), values, surface, primary, playing);

    qint64 near = 0, far = 0, inkExpected = 0, inkActual = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // d is the largest difference over the three colour channels, so a pixel counts as off
            // when any single channel differs.
            const int d = std::max({std::abs(qRed(e[x]) - qRed(a[x])), std::abs(qGreen(e[x]) - qGreen(a[x])),
                                    std::abs(qBlue(e[x]) - qBlue(a[x]))});
            near += d > 8;
            far += d > 32;
            // Total brightness is summed on both sides. A join blended twice adds light even where
            // few pixels cross the thresholds, so the ink ratio catches it.
            inkExpected += qRed(e[x]) + qGreen(e[x]) + qBlue(e[x]);
            inkActual += qRed(a[x]) + qGreen(a[x]) + qBlue(a[x]);
        }
    }
    const double total = double(pixels.width()) * pixels.height();
    // If nothing was drawn, the ink ratio would divide by zero and the pixel checks would prove
    // nothing.
    QVERIFY(inkExpected > 0);
    // At scale 1 there are 504 × 254 = 128 016 pixels, so at most 640 may be off by more than 8
    // and at most 128 by more than 32.
    QVERIFY2(near / total < 0.005, qPrintable(QStringLiteral("%1 pixels off by more than 8").arg(near)));
    QVERIFY2(far / total < 0.001, qPrintable(QStringLiteral("%1 pixels off by more than 32").arg(far)));
    const double ink = double(inkActual) / double(inkExpected);
    // Actual ink may be 5% lower or 6% higher than the QPainter reference.
    QVERIFY2(ink > 0.95 && ink < 1.06, qPrintable(QStringLiteral("ink ratio %1").arg(ink)));
}

// Runs with a QCoreApplication, since these tests only paint into QImage and never show a widget.
QTEST_GUILESS_MAIN(TestMediaKernels)
#include "test_media_player_kernels.moc"
