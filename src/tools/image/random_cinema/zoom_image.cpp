/*
 * Draws one picture fitted inside the widget and lets the wheel zoom it and a drag pan it. zoom_
 * and offset_ are the shared state: fitted gives the size at the current zoom, target centres that
 * size at the widget's centre moved by offset_, and clampOffset keeps the panned picture covering
 * the widget wherever it is larger. Each change to the zoom or the offset is clamped before it is
 * repainted.
 */
#include "tools/image/random_cinema/zoom_image.h"
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace cinemaui {

ZoomImage::ZoomImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pictureImage"));
    setCursor(Qt::OpenHandCursor);
}

void ZoomImage::setImage(const QImage& image)
{
    // A new image always starts fitted and centred.
    pixmap_ = QPixmap::fromImage(image);
    resetView();
}

void ZoomImage::resetView()
{
    zoom_ = 1;
    offset_ = {};
    update();
}

void ZoomImage::paintEvent(QPaintEvent*)
{
    if (pixmap_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target(), pixmap_, pixmap_.rect());
}

void ZoomImage::wheelEvent(QWheelEvent* e)
{
    if (pixmap_.isNull()) return;
    const qreal old = zoom_;
    // Each wheel step of 120 scales by about 1.2 (1.0015^120), and the result stays between 1x and
    // 8x.
    zoom_ = std::clamp(zoom_ * std::pow(1.0015, e->angleDelta().y()), 1.0, 8.0);
    // Keep the point under the pointer where it is.
    const QPointF centre = QRectF(rect()).center() + offset_;
    const QPointF pointer = e->position();
    // Worked case: with the pointer 100 px right of the centre, going from 1x to 2x moves the
    // offset 100 px left, so the point that was 100 px out is now 200 px from the new centre and
    // stays under the pointer.
    offset_ += (pointer - centre) * (1 - zoom_ / old);
    clampOffset();
    update();
    e->accept();
}

void ZoomImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    dragFrom_ = e->position();
    setCursor(Qt::ClosedHandCursor);
}

void ZoomImage::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton)) return;
    // Moves by the distance since the last event, then takes the current position as the new
    // start.
    offset_ += e->position() - dragFrom_;
    dragFrom_ = e->position();
    clampOffset();
    update();
}

QSizeF ZoomImage::fitted() const
{
    const QSizeF size = pixmap_.deviceIndependentSize();
    // Keeps the aspect ratio within the widget, then multiplies by the zoom.
    return size.scaled(QSizeF(this->size()), Qt::KeepAspectRatio) * zoom_;
}

QRectF ZoomImage::target() const
{
    const QSizeF s = fitted();
    const QPointF c = QRectF(rect()).center() + offset_;
    return {c.x() - s.width() / 2, c.y() - s.height() / 2, s.width(), s.height()};
}

void ZoomImage::clampOffset()
{
    const QSizeF s = fitted();
    // The picture can move only as far as its edge reaches the widget's edge; on an axis where it
    // fits, the limit is zero, so it stays centred there.
    const qreal mx = std::max(0.0, (s.width() - width()) / 2), my = std::max(0.0, (s.height() - height()) / 2);
    offset_ = {std::clamp(offset_.x(), -mx, mx), std::clamp(offset_.y(), -my, my)};
}

}  // namespace cinemaui
