/*
 * Paints a round colour swatch whose selection is a progress value from 0 to 1, moved by a 200 ms
 * animation. paintEvent scales the glow, ring and check mark by that value. The file also supplies
 * the fixed seed palette and a six-colour subset of it.
 */
#include "ui/widgets/ColorCircle.h"
#include "controller/SettingsController.h"
#include "core/Icons.h"
#include <QPainter>
#include <QVariantAnimation>

ColorCircle::ColorCircle(quint32 argb, int diameter, double ringWidth, int checkSize, bool shadow, QWidget* parent)
    : QAbstractButton(parent), argb_(argb), diameter_(diameter), ring_(ringWidth), check_(checkSize), shadow_(shadow),
      anim_(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Fixed to the hint, which depends on the diameter and shadow values set in the initializer
    // list.
    setFixedSize(sizeHint());
    anim_->setDuration(200);
    anim_->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toDouble();
        update();
    });
}

QSize ColorCircle::sizeHint() const
{
    // The extra margin leaves room for the glow: a 28 px circle gives a 40 px widget with shadow
    // and 32 px without.
    const int pad = shadow_ ? 6 : 2;
    return {diameter_ + 2 * pad, diameter_ + 2 * pad};
}

void ColorCircle::setSelected(bool selected)
{
    if (selected == selected_) return;
    selected_ = selected;
    // Starting from the current progress_ lets a reversal in the middle of a fade continue from
    // where it is.
    anim_->stop();
    const double target = selected ? 1.0 : 0.0;
    // With animations off, or while the widget is hidden, the change is applied at once.
    if (!SettingsController::instance().animationsEnabled() || !isVisible()) {
        progress_ = target;
        update();
        return;
    }
    anim_->setStartValue(progress_);
    anim_->setEndValue(target);
    anim_->start();
}

const QList<quint32>& ColorCircle::seedPalette()
{
    static const QList<quint32> colours{0xFF2196F3u, 0xFF3F51B5u, 0xFF9C27B0u, 0xFFE91E63u, 0xFFF44336u,
                                        0xFFFF9800u, 0xFFFFC107u, 0xFF4CAF50u, 0xFF009688u, 0xFF00BCD4u};
    return colours;
}

QList<quint32> ColorCircle::quickPalette()
{
    const QList<quint32>& all = seedPalette();
    // The first five seed colours plus the ninth.
    return {all[0], all[1], all[2], all[3], all[4], all[8]};
}

void ColorCircle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(argb_);
    const QRectF circle(QPointF(width() - diameter_, height() - diameter_) / 2.0, QSizeF(diameter_, diameter_));
    if (shadow_ && progress_ > 0) {
        // Four glow ellipses, 4 down to 1 px wider and shifted 1 px down, each with alpha 0.10 *
        // progress; where they overlap they darken towards the circle.
        for (int i = 4; i >= 1; --i) {
            QColor glow = colour;
            glow.setAlphaF(0.10 * progress_);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(circle.adjusted(-i, -i + 1, i, i + 1));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(circle);
    // The hover highlight is skipped once the swatch is fully selected.
    if (underMouse() && progress_ < 1) {
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(circle);
    }
    if (progress_ > 0) {
        QColor white(Qt::white);
        white.setAlphaF(progress_);
        QPen ring(white, ring_);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the ring's stroke stays inside the circle.
        p.drawEllipse(circle.adjusted(ring_ / 2, ring_ / 2, -ring_ / 2, -ring_ / 2));
        p.setPen(white);
        p.setFont(Icons::font(check_));
        p.drawText(circle, Qt::AlignCenter, Icons::glyph(QStringLiteral("check")));
    }
}
