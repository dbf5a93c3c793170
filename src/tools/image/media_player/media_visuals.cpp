#include "tools/image/media_player/media_visuals.h"
#include <QImage>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace visuals {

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
    static const QList<Mode> list{Mode::bars, Mode::wave, Mode::circular};
    return list;
}

QColor withAlpha(const QColor& primary, int alpha)
{
    QColor c = primary;
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

QColor lerp(const QColor& a, const QColor& b, double t)
{
    auto mix = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

BarsShape barsShape(std::span<const double> values, QSizeF size, const QColor& primary, bool playing)
{
    BarsShape shape;
    const double n = double(values.size());
    const double c = size.height() / 2;
    const double bw = size.width() / (1.4 * n);
    const double gw = 0.4 * bw;
    for (size_t i = 0; i < values.size(); ++i) {
        const double x = double(i) * (bw + gw) + gw / 2;
        const double d = playing ? values[i] * c * 0.9 : 0.03 * c;
        const double t = 2 * std::abs(double(i) / n - 0.5);
        Bar bar;
        bar.color = lerp(primary, withAlpha(primary, 60), t);
        bar.reflectionColor = withAlpha(bar.color, int(std::lround(0.4 * bar.color.alpha())));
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
    const double s = values.size() > 1 ? size.width() / double(values.size() - 1) : 0;
    shape.upper << QPointF(0, a);
    shape.lower << QPointF(0, a);
    for (size_t i = 0; i < values.size(); ++i) {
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
    const double r = 0.18 * std::min(size.width(), size.height());
    shape.innerRadius = r - 10;
    shape.outerRadius = r + 10;
    shape.ringColor = withAlpha(primary, 50);
    const double n = double(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const double b = playing ? values[i] * r : 4;
        const double theta = 2 * std::numbers::pi * double(i) / n - std::numbers::pi / 2;
        const QPointF dir(std::cos(theta), std::sin(theta));
        shape.rays << Ray{QLineF(shape.centre + r * dir, shape.centre + (r + b) * dir),
                          lerp(primary, withAlpha(primary, 70), double(i) / n)};
    }
    return shape;
}

namespace {

// Length of the overlap of [a0, a1] and [b0, b1], at least 0.
double overlap(double a0, double a1, double b0, double b1)
{
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// Coverage of a pixel by a shape edge at signed distance d (negative inside),
// with the one-pixel box filter QPainter's anti-aliasing approximates.
double edgeCoverage(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Rounds down without a library call (std::floor is one on baseline x86-64);
// the values are pixel positions, far inside int's range once clamped.
int floorOf(double v)
{
    v = std::clamp(v, -1e6, 1e6);
    const int i = int(v);
    return i - (v < i ? 1 : 0);
}

// An opaque image seen in device pixels, with source-over blending of
// straight (not premultiplied) colours.
class Canvas {
public:
    Canvas(QImage& image, QPointF origin, double scale)
        : bits_(reinterpret_cast<QRgb*>(image.bits())), stride_(image.bytesPerLine() / 4), width_(image.width()),
          height_(image.height()), scale_(scale), origin_(origin)
    {
    }

    double scale() const { return scale_; }
    // Everything drawn so far lies within this device rectangle.
    const QRect& touched() const { return touched_; }
    void touch(const QRect& r) { touched_ |= r; }
    // A surface point in device pixels.
    QPointF map(QPointF p) const { return origin_ + p * scale_; }
    QRectF map(const QRectF& r) const { return QRectF(map(r.topLeft()), map(r.bottomRight())); }

    // The device pixel columns or rows a span [lo, hi] touches, clipped.
    int firstColumn(double lo) const { return std::clamp(floorOf(lo), 0, width_); }
    int endColumn(double hi) const { return std::clamp(-floorOf(-hi), 0, width_); }
    int firstRow(double lo) const { return std::clamp(floorOf(lo), 0, height_); }
    int endRow(double hi) const { return std::clamp(-floorOf(-hi), 0, height_); }

    // Source-over of a straight colour at a coverage in [0, 1].
    void blend(int x, int y, QRgb colour, double coverage) { mix(x, y, colour, uint(qAlpha(colour) * coverage + 0.5)); }

    // Source-over of an opaque colour (its alpha is ignored) with opacity
    // alpha in 0..255; red with blue and green alone are mixed in one
    // multiplication each.
    void mix(int x, int y, QRgb colour, uint alpha)
    {
        if (alpha == 0) return;
        QRgb& d = bits_[qsizetype(y) * stride_ + x];
        if (alpha >= 255) {
            d = colour | 0xff000000u;
            return;
        }
        const uint s = alpha + (alpha >> 7);  // 0..256
        const uint rb = (((colour & 0xff00ffu) * s + (d & 0xff00ffu) * (256 - s) + 0x800080u) >> 8) & 0xff00ffu;
        const uint g = (((colour & 0x00ff00u) * s + (d & 0x00ff00u) * (256 - s) + 0x008000u) >> 8) & 0x00ff00u;
        d = 0xff000000u | rb | g;
    }

private:
    QRgb* bits_;
    qsizetype stride_;
    int width_, height_;
    double scale_;
    QPointF origin_;
    QRect touched_;
};

// A filled rectangle with rounded corners (radius cut to half the shorter side).
void fillRoundedRect(Canvas& canvas, const QRectF& logical, double radius, const QColor& colour)
{
    const QRectF r = canvas.map(logical).normalized();
    if (r.isEmpty()) return;
    const double rr = std::min({radius * canvas.scale(), r.width() / 2, r.height() / 2});
    const QRgb rgba = colour.rgba();
    const int x0 = canvas.firstColumn(r.left()), x1 = canvas.endColumn(r.right());
    const int y0 = canvas.firstRow(r.top()), y1 = canvas.endRow(r.bottom());
    if (x0 >= x1 || y0 >= y1) return;
    canvas.touch(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
    // Columns: how much of each the rectangle covers, the opacity that gives
    // in a fully covered row, and how far the column's centre lies inside a
    // corner's reach.
    thread_local std::vector<double> coverBuffer, cornerBuffer;
    thread_local std::vector<uint> alphaBuffer;
    std::vector<double>& columnCover = coverBuffer;
    std::vector<double>& columnCorner = cornerBuffer;
    std::vector<uint>& columnAlpha = alphaBuffer;
    const size_t n = size_t(x1 - x0);
    columnCover.resize(n);
    columnCorner.resize(n);
    columnAlpha.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const int x = x0 + int(k);
        const double px = x + 0.5;
        columnCover[k] = overlap(x, x + 1, r.left(), r.right());
        columnCorner[k] = px < r.left() + rr ? r.left() + rr - px : px > r.right() - rr ? px - (r.right() - rr) : 0;
        columnAlpha[k] = uint(qAlpha(rgba) * columnCover[k] + 0.5);
    }
    for (int y = y0; y < y1; ++y) {
        const double cy = overlap(y, y + 1, r.top(), r.bottom());
        const double py = y + 0.5;
        const double dyCorner = py < r.top() + rr ? r.top() + rr - py : py > r.bottom() - rr ? py - (r.bottom() - rr) : 0;
        if (cy >= 1 && dyCorner <= 0) {  // a row of the body: the same every time
            for (size_t k = 0; k < n; ++k) canvas.mix(x0 + int(k), y, rgba, columnAlpha[k]);
            continue;
        }
        for (size_t k = 0; k < n; ++k) {
            double coverage = cy * columnCover[k];
            if (const double dx = columnCorner[k]; dx > 0 && dyCorner > 0)
                coverage = std::min(coverage, edgeCoverage(std::sqrt(dx * dx + dyCorner * dyCorner) - rr));
            canvas.blend(x0 + int(k), y, rgba, coverage);
        }
    }
}

// A circle's outline, width pixels wide, centred on the radius.
void strokeCircle(Canvas& canvas, QPointF logicalCentre, double radius, double width, const QColor& colour)
{
    const QPointF c = canvas.map(logicalCentre);
    const double r = radius * canvas.scale(), hw = width * canvas.scale() / 2;
    const double outer = r + hw + 1, inner = std::max(0.0, r - hw - 1);
    const QRgb rgba = colour.rgba();
    canvas.touch(QRect(QPoint(canvas.firstColumn(c.x() - outer), canvas.firstRow(c.y() - outer)),
                       QPoint(canvas.endColumn(c.x() + outer) - 1, canvas.endRow(c.y() + outer) - 1)));
    for (int y = canvas.firstRow(c.y() - outer), y1 = canvas.endRow(c.y() + outer); y < y1; ++y) {
        const double dy = y + 0.5 - c.y();
        if (std::abs(dy) >= outer) continue;
        const double reach = std::sqrt(outer * outer - dy * dy);
        // Pixels well inside the ring's hole are skipped.
        const double hole = std::abs(dy) < inner ? std::sqrt(inner * inner - dy * dy) : 0;
        for (int x = canvas.firstColumn(c.x() - reach), x1 = canvas.endColumn(c.x() + reach); x < x1; ++x) {
            const double dx = x + 0.5 - c.x();
            if (std::abs(dx) < hole) {
                x = int(std::ceil(c.x() + hole - 0.5)) - 1;  // on to the first pixel past the hole
                continue;
            }
            canvas.blend(x, y, rgba, edgeCoverage(std::abs(std::sqrt(dx * dx + dy * dy) - r) - hw));
        }
    }
}

// The device pixels a round-capped segment from a to b, hw pixels to each
// side, may cover.
QRect capsuleBounds(const Canvas& canvas, QPointF a, QPointF b, double hw)
{
    const double reach = hw + 0.5;
    const int x0 = canvas.firstColumn(std::min(a.x(), b.x()) - reach), x1 = canvas.endColumn(std::max(a.x(), b.x()) + reach);
    const int y0 = canvas.firstRow(std::min(a.y(), b.y()) - reach), y1 = canvas.endRow(std::max(a.y(), b.y()) + reach);
    return QRect(QPoint(x0, y0), QSize(std::max(0, x1 - x0), std::max(0, y1 - y0)));
}

// For rows k in [0, rows) of one pixel column: cover[k] becomes the larger of
// itself and edge - distance (clamped to [0, 1]), the distance being from the
// pixel centre at (rx, ry0 + k), relative to a, to the nearest point of the
// segment from a to a + (abx, aby): the projection clamped to the segment's
// ends. inverse is 1 / |ab|^2, or 0 for a point. The vector form also writes
// up to three rows past the end: cover has room for them, and they lie too
// far from the segment to be changed.
void coverRows(float* cover, int rows, float rx, float ry0, float abx, float aby, float inverse, float edge)
{
#if defined(__SSE2__) || defined(_M_X64)
    // Four rows a step without branches: the clamps flip from row to row
    // near the segment's ends, where a branch would mispredict every time.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 vrx = _mm_set1_ps(rx), vabx = _mm_set1_ps(abx), vaby = _mm_set1_ps(aby);
    const __m128 vinverse = _mm_set1_ps(inverse), vedge = _mm_set1_ps(edge);
    const __m128 tx = _mm_set1_ps(rx * abx);
    __m128 ry = _mm_add_ps(_mm_set1_ps(ry0), _mm_set_ps(3, 2, 1, 0));
    const __m128 step = _mm_set1_ps(4);
    for (int k = 0; k < rows; k += 4, ry = _mm_add_ps(ry, step)) {
        __m128 t = _mm_mul_ps(_mm_add_ps(tx, _mm_mul_ps(ry, vaby)), vinverse);
        t = _mm_min_ps(_mm_max_ps(t, zero), one);
        const __m128 ex = _mm_sub_ps(vrx, _mm_mul_ps(t, vabx)), ey = _mm_sub_ps(ry, _mm_mul_ps(t, vaby));
        const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)));
        const __m128 c = _mm_min_ps(_mm_max_ps(_mm_sub_ps(vedge, distance), zero), one);
        _mm_storeu_ps(cover + k, _mm_max_ps(_mm_loadu_ps(cover + k), c));
    }
#else
    for (int k = 0; k < rows; ++k) {
        const float ry = ry0 + float(k);
        const float t = std::clamp((rx * abx + ry * aby) * inverse, 0.0f, 1.0f);
        const float ex = rx - t * abx, ey = ry - t * aby;
        cover[k] = std::max(cover[k], std::clamp(edge - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f));
    }
#endif
}

// Straight segments through points whose x never decreases, width pixels
// wide, with round caps and joins (the union of round-capped segments); the
// colour is a function of the device column.
//
// The stroke is drawn column by column: each column meets only the few
// segments whose x range reaches it, and only the rows near them. A pixel two
// segments reach (at a join) takes the larger coverage and is blended once;
// blending it once per segment would show every join as a bright dot.
template <typename ColourAt>
void strokePolyline(Canvas& canvas, const QPolygonF& logical, double width, ColourAt colourAt)
{
    if (logical.isEmpty()) return;
    QPolygonF points;
    points.reserve(logical.size() + 1);
    for (const QPointF& p : logical) points << canvas.map(p);
    if (points.size() == 1) points << points.first();
    const double hw = width * canvas.scale() / 2;
    const double reach = hw + 0.5;  // coverage ends half a pixel past the edge
    const QRect box = capsuleBounds(canvas, points.boundingRect().topLeft(), points.boundingRect().bottomRight(), hw);
    if (box.isEmpty()) return;
    canvas.touch(box);

    struct Segment {
        QPointF a, b;
        float abx, aby, inverse;  // inverse = 1 / |ab|^2, 0 for a point
    };
    thread_local std::vector<Segment> segmentBuffer;
    thread_local std::vector<float> columnBuffer;
    std::vector<Segment>& segments = segmentBuffer;
    std::vector<float>& column = columnBuffer;  // coverage of the column's rows, from box.top()
    segments.clear();
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points.at(i - 1), b = points.at(i);
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        segments.push_back({a, b, float(ab.x()), float(ab.y()), len2 > 0 ? float(1 / len2) : 0.0f});
    }
    column.assign(size_t(box.height()) + 3, 0.0f);
    const float edge = float(reach);  // coverage = edge - distance, clamped

    size_t first = 0;  // the segments before it end left of this column, so of every later one too
    for (int x = box.left(); x <= box.right(); ++x) {
        const double px = x + 0.5;
        while (first < segments.size() && segments[first].b.x() + reach <= px) ++first;
        int top = box.bottom() + 1, bottom = box.top() - 1;  // rows given a coverage in this column
        for (size_t j = first; j < segments.size() && segments[j].a.x() - reach < px; ++j) {
            const Segment& s = segments[j];
            // A covered pixel's nearest point on the segment lies within
            // reach of the column: the rows span that part's height.
            const double lo = std::max(px - reach, s.a.x()), hi = std::min(px + reach, s.b.x());
            double y0 = s.a.y(), y1 = s.b.y();
            if (s.b.x() > s.a.x()) {
                const double slope = (s.b.y() - s.a.y()) / (s.b.x() - s.a.x());
                y0 = s.a.y() + (lo - s.a.x()) * slope;
                y1 = s.a.y() + (hi - s.a.x()) * slope;
            }
            const int r0 = std::max(canvas.firstRow(std::min(y0, y1) - reach), box.top());
            const int r1 = std::min(canvas.endRow(std::max(y0, y1) + reach), box.bottom() + 1);
            if (r0 >= r1) continue;
            top = std::min(top, r0);
            bottom = std::max(bottom, r1 - 1);
            coverRows(column.data() + (r0 - box.top()), r1 - r0, float(px - s.a.x()), float(r0 + 0.5 - s.a.y()), s.abx,
                      s.aby, s.inverse, edge);
        }
        if (top > bottom) continue;
        const QRgb colour = colourAt(x);
        const float alpha = float(qAlpha(colour));
        for (int y = top; y <= bottom; ++y) {
            float& c = column[size_t(y - box.top())];
            canvas.mix(x, y, colour, uint(alpha * c + 0.5f));
            c = 0.0f;
        }
    }
}

// A round-capped line; one of no length draws nothing, as with QPainter.
void strokeLine(Canvas& canvas, const QLineF& line, double width, const QColor& colour)
{
    if (line.p1() == line.p2()) return;
    const QRgb rgba = colour.rgba();
    // One segment, from its left end (the polyline's points go rightwards).
    const bool leftFirst = line.p1().x() <= line.p2().x();
    strokePolyline(canvas, QPolygonF{leftFirst ? line.p1() : line.p2(), leftFirst ? line.p2() : line.p1()}, width,
                   [rgba](int) { return rgba; });
}

}  // namespace

QRect render(QImage& image, QPointF origin, double scale, Mode mode, std::span<const double> values, QSizeF size,
             const QColor& primary, bool playing)
{
    Canvas canvas(image, origin, scale);
    switch (mode) {
    case Mode::bars: {
        const BarsShape shape = barsShape(values, size, primary, playing);
        for (const Bar& bar : shape.bars) {
            fillRoundedRect(canvas, bar.upper, 2, bar.color);
            fillRoundedRect(canvas, bar.reflection, 2, bar.reflectionColor);
        }
        // A one-pixel line with square ends, across the bars.
        const QLineF& l = shape.centreLine;
        fillRoundedRect(canvas, QRectF(QPointF(l.x1() - 0.5, l.y1() - 0.5), QPointF(l.x2() + 0.5, l.y2() + 0.5)), 0,
                        shape.centreColor);
        break;
    }
    case Mode::wave: {
        const WaveShape shape = waveShape(values, size, primary, playing);
        // Left-to-right gradient edge, middle, edge, sampled at pixel centres.
        const double width = size.width() * canvas.scale();
        const double left = canvas.map(QPointF(0, 0)).x();
        const QRgb edge = shape.edge.rgba(), middle = shape.middle.rgba();
        auto colourAt = [&](int x) {
            const double t = width > 0 ? std::clamp((x + 0.5 - left) / width, 0.0, 1.0) : 0.0;
            const double u = 1 - std::abs(2 * t - 1);  // 0 at the edges, 1 in the middle
            auto channel = [u](int a, int b) { return int(a + (b - a) * u + 0.5); };
            return qRgba(channel(qRed(edge), qRed(middle)), channel(qGreen(edge), qGreen(middle)),
                         channel(qBlue(edge), qBlue(middle)), channel(qAlpha(edge), qAlpha(middle)));
        };
        strokePolyline(canvas, shape.upper, 3, colourAt);
        strokePolyline(canvas, shape.lower, 2, colourAt);
        break;
    }
    case Mode::circular: {
        const CircularShape shape = circularShape(values, size, primary, playing);
        strokeCircle(canvas, shape.centre, shape.innerRadius, 2, shape.ringColor);
        strokeCircle(canvas, shape.centre, shape.outerRadius, 2, shape.ringColor);
        for (const Ray& ray : shape.rays) strokeLine(canvas, ray.line, 3, ray.color);
        break;
    }
    }
    return canvas.touched();
}

}  // namespace visuals
