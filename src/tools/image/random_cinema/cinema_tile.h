#pragma once
#include <QWidget>
#include <functional>

class HoverFade;

namespace cinemaui {

// A clickable tile that grows to 1.03 times while hovered (150 ms).
class Tile : public QWidget {
public:
    explicit Tile(QWidget* parent);
    std::function<void()> onClick;
    qreal hoverProgress() const;

protected:
    // The tile's face inside rect, already scaled for the hover.
    virtual void paintFace(QPainter& p, const QRectF& rect) = 0;

    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    static void paintCard(QPainter& p, const QRectF& rect, qreal hover);

private:
    HoverFade* hover_;
};

}  // namespace cinemaui
