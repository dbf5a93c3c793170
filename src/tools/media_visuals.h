#pragma once
#include <QColor>
#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <span>

class QPainter;

// The three audio visualisations as pure geometry (so tests can check the
// shapes) plus one paint call. Each reads the same heights in [0, 1), the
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

void paint(QPainter& painter, Mode mode, std::span<const double> values, QSizeF size, const QColor& primary, bool playing);

}  // namespace visuals
