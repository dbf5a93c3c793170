#pragma once
#include <QColor>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <span>

class QImage;

// The three audio visualisations as pure geometry (so tests can check the
// shapes) plus one drawing call. Each reads the same heights in [0, 1), the
// theme's primary colour P and whether the engine plays; paused media draws
// the idle shapes.
namespace visuals {

enum class Mode { bars, wave, circular };
QString label(Mode mode);  // "柱状", "波形", "环形"
const QList<Mode>& modes();

// P with its alpha byte replaced.
QColor withAlpha(const QColor& primary, int alpha);
// Channel-wise linear interpolation, rounded and clamped.
QColor lerp(const QColor& a, const QColor& b, double t);

struct Bar {
    QRectF upper, reflection;
    QColor color, reflectionColor;
};
struct BarsShape {
    QList<Bar> bars;
    QLineF centreLine;
    QColor centreColor;
};
BarsShape barsShape(std::span<const double> values, QSizeF size, const QColor& primary, bool playing);

struct WaveShape {
    QPolygonF upper, lower;  // both start at (0, H / 2)
    QColor edge, middle;     // gradient stops: edge, middle, edge
};
WaveShape waveShape(std::span<const double> values, QSizeF size, const QColor& primary, bool playing);

struct Ray {
    QLineF line;
    QColor color;
};
struct CircularShape {
    QPointF centre;
    double innerRadius = 0, outerRadius = 0;
    QColor ringColor;
    QList<Ray> rays;
};
CircularShape circularShape(std::span<const double> values, QSizeF size, const QColor& primary, bool playing);

// Draws the shapes over an opaque 32-bit image (Format_RGB32, or
// Format_ARGB32_Premultiplied holding opaque pixels): a surface point p lands
// on device pixel origin + p x scale. Anti-aliased like QPainter's; shapes
// past the image's edges are cut. Returns the device pixels it may have
// changed, as a rectangle.
//
// The painting is written directly into the pixels instead of through
// QPainter: the raster engine spends several times the drawing itself on
// handing its span batches to other threads and on stroking the wave, which
// at 60 frames a second would cost a large share of a core.
QRect render(QImage& image, QPointF origin, double scale, Mode mode, std::span<const double> values, QSizeF size,
             const QColor& primary, bool playing);

}  // namespace visuals
