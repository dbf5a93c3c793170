#pragma once
#include <QPixmap>
#include <QPointF>
#include <QWidget>

namespace cinemaui {

// The picture fitted inside and centred; the wheel zooms (1x to 8x) around the
// pointer, dragging pans a zoomed picture, a double click fits it again.
class ZoomImage : public QWidget {
public:
    explicit ZoomImage(QWidget* parent);
    void setImage(const QImage& image);
    void clear() { pixmap_ = QPixmap(); }
    bool hasImage() const { return !pixmap_.isNull(); }
    qreal zoom() const { return zoom_; }
    void resetView();

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent*) override { setCursor(Qt::OpenHandCursor); }
    void mouseDoubleClickEvent(QMouseEvent*) override { resetView(); }
    void resizeEvent(QResizeEvent*) override { clampOffset(); }

private:
    QSizeF fitted() const;
    QRectF target() const;
    void clampOffset();

    QPixmap pixmap_;
    qreal zoom_ = 1;
    QPointF offset_;
    QPointF dragFrom_;
};

}  // namespace cinemaui
