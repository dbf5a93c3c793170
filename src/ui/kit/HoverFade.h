#pragma once
#include <QObject>

class QWidget;
class QVariantAnimation;

// Hover progress (0..1) of a widget, animated over the given time with an
// ease-out curve (or jumping when animations are off). The widget repaints on
// every step and reads value() in its paintEvent.
class HoverFade : public QObject {
    Q_OBJECT
public:
    HoverFade(QWidget* widget, int durationMs);
    qreal value() const { return value_; }
    // Sets the target (true = hovered); called from enter/leave events.
    void setHovered(bool hovered);
    bool hovered() const { return hovered_; }

signals:
    void valueChanged(qreal value);

private:
    QWidget* widget_;
    QVariantAnimation* anim_;
    qreal value_ = 0;
    bool hovered_ = false;
};
