/*
 * Turns a list of heights into geometry for three audio visualisations, then paints that geometry.
 * barsShape, waveShape and circularShape each map the values and a size to shapes whose colours
 * come from the primary colour. When not playing, they draw fixed small heights instead of the
 * values. paint builds the shape for the chosen mode and draws it with antialiasing. It saves the
 * painter state at the start and restores it at the end.
 */
#include "tools/media_visuals.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace visuals {

// The switch names every enumerator; the empty string after it only covers values outside the
// enum.
QString label(Mode mode)
{
    switch (mode) {
    case Mode::bars: return QStringLiteral("柱状");
    case Mode::wave: return QStringLiteral("波形");
    case Mode::circular: return QStringLiteral("环形");
    }
    return {};
}

const QList<Mode>& modes()
{
    // Built once on first call; its order matches the enum order.
    static const QList<Mode> list{Mode::bars, Mode::wave, Mode::circular};
    return list;
}

QColor withAlpha(const QColor& primary, int alpha)
{
    QColor c = primary;
    // Out-of-range alphas are clamped, so 300 becomes 255 and -5 becomes 0.
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

QColor lerp(const QColor& a, const QColor& b, double t)
{
    // Each channel moves from x toward y by t and is rounded: x = 200, y = 100, t = 0.25 gives
    // 175. A t outside [0, 1] extrapolates and is then clamped to a byte.
    auto mix = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

BarsShape barsShape(std::span<const double> values, QSizeF size, const QColor& primary, bool playing)
{
    BarsShape shape;
    // Each bar is bw wide and followed by a gap gw = 0.4·bw, so n bars fill n·1.4·bw, which is
    // exactly the width. For width 280 and 10 values, bw = 20 and gw = 8; bar i starts at i·28 +
    // 4, and the last one ends at 276, leaving a half gap on each side.
    const double n = double(values.size());
    const double c = size.height() / 2;
    const double bw = size.width() / (1.4 * n);
    const double gw = 0.4 * bw;
    for (size_t i = 0; i < values.size(); ++i) {
        const double x = double(i) * (bw + gw) + gw / 2;
        // While playing, a value of 1 reaches 90% of the half height; when idle, every bar is 3%
        // of the half height.
        const double d = playing ? values[i] * c * 0.9 : 0.03 * c;
        // t is 0 for the middle bar and close to 1 at both ends, so the bars fade toward the
        // edges.
        const double t = 2 * std::abs(double(i) / n - 0.5);
        Bar bar;
        bar.color = lerp(primary, withAlpha(primary, 60), t);
        // The reflection keeps 40% of the bar's own alpha, so faded edge bars get fainter
        // reflections.
        bar.reflectionColor = withAlpha(bar.color, int(std::lround(0.4 * bar.color.alpha())));
        // The bar rises from the centre line, and its reflection hangs below the line at 0.6 of
        // its height.
        bar.upper = QRectF(QPointF(x, c - d), QPointF(x + bw, c));
        bar.reflection = QRectF(QPointF(x, c), QPointF(x + bw, c + 0.6 * d));
        shape.bars << bar;
    }
    shape.centreLine = QLineF(0, c, size.width(), c);
    shape.centreColor = withAlpha(primary, 40);
    return shape;
}

WaveShape waveShape(std::span<const double> values, QSizeF size, const QColor& primary, bool playing)
{
    WaveShape shape;
    const double a = size.height() / 2;
    // Points are spread so the last one lands on the right edge: 5 values across 400 give a step
    // of 100. With a single value, s is 0 and every point sits at x = 0.
    const double s = values.size() > 1 ? size.width() / double(values.size() - 1) : 0;
    // The first value point also has x = 0, so each polyline starts with a vertical step from the
    // centre line to that value's amplitude.
    shape.upper << QPointF(0, a);
    shape.lower << QPointF(0, a);
    for (size_t i = 0; i < values.size(); ++i) {
        // While playing, the amplitude is up to 35% of the full height on each side of the centre;
        // when idle, it is a flat 4 px.
        const double amp = playing ? values[i] * size.height() * 0.35 : 4;
        shape.upper << QPointF(double(i) * s, a - amp);
        shape.lower << QPointF(double(i) * s, a + amp);
    }
    shape.edge = withAlpha(primary, 80);
    shape.middle = primary;
    return shape;
}

CircularShape circularShape(std::span<const double> values, QSizeF size, const QColor& primary, bool playing)
{
    CircularShape shape;
    shape.centre = QPointF(size.width() / 2, size.height() / 2);
    // The ring radius is 18% of the shorter side, and the two drawn circles sit 10 px inside and
    // outside it. For a 400×300 area, r = 54, with circles at 44 and 64.
    const double r = 0.18 * std::min(size.width(), size.height());
    shape.innerRadius = r - 10;
    shape.outerRadius = r + 10;
    shape.ringColor = withAlpha(primary, 50);
    const double n = double(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const double b = playing ? values[i] * r : 4;
        // Starting at -π/2 points ray 0 straight up. Because Qt's y axis grows downward,
        // increasing angles run clockwise, evenly spaced by 2π/n.
        const double theta = 2 * std::numbers::pi * double(i) / n - std::numbers::pi / 2;
        const QPointF dir(std::cos(theta), std::sin(theta));
        // Each ray starts on radius r and extends outward by b. Its colour fades toward alpha 70
        // as i/n grows.
        shape.rays << Ray{QLineF(shape.centre + r * dir, shape.centre + (r + b) * dir),
                          lerp(primary, withAlpha(primary, 70), double(i) / n)};
    }
    return shape;
}

void paint(QPainter& p, Mode mode, std::span<const double> values, QSizeF size, const QColor& primary, bool playing)
{
    // The save and restore pair keeps the pens, brushes and antialiasing hint set here from
    // leaking into the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (mode) {
    case Mode::bars: {
        const BarsShape shape = barsShape(values, size, primary, playing);
        p.setPen(Qt::NoPen);
        for (const Bar& bar : shape.bars) {
            p.setBrush(bar.color);
            p.drawRoundedRect(bar.upper, 2, 2);
            p.setBrush(bar.reflectionColor);
            p.drawRoundedRect(bar.reflection, 2, 2);
        }
        p.setPen(QPen(shape.centreColor, 1));
        p.drawLine(shape.centreLine);
        break;
    }
    case Mode::wave: {
        const WaveShape shape = waveShape(values, size, primary, playing);
        // A horizontal gradient runs edge, middle, edge, so both wave lines are strongest in the
        // centre of the width.
        QLinearGradient gradient(0, 0, size.width(), 0);
        gradient.setColorAt(0, shape.edge);
        gradient.setColorAt(0.5, shape.middle);
        gradient.setColorAt(1, shape.edge);
        p.setBrush(Qt::NoBrush);
        // The upper line is drawn 3 px wide and the lower one 2 px, with round caps and joins.
        p.setPen(QPen(QBrush(gradient), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(shape.upper);
        p.setPen(QPen(QBrush(gradient), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(shape.lower);
        break;
    }
    case Mode::circular: {
        const CircularShape shape = circularShape(values, size, primary, playing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(shape.ringColor, 2));
        p.drawEllipse(shape.centre, shape.innerRadius, shape.innerRadius);
        p.drawEllipse(shape.centre, shape.outerRadius, shape.outerRadius);
        for (const Ray& ray : shape.rays) {
            p.setPen(QPen(ray.color, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(ray.line);
        }
        break;
    }
    }
    p.restore();
}

}  // namespace visuals
