/*
 * Animates a 0..1 hover value toward 1 or 0, repainting the widget and emitting valueChanged on
 * each step. With animations off in settings, the value jumps straight to the target.
 */
#include "ui/kit/HoverFade.h"
#include "controller/SettingsController.h"
#include <QVariantAnimation>
#include <QWidget>

HoverFade::HoverFade(QWidget* widget, int durationMs) : QObject(widget), widget_(widget), anim_(new QVariantAnimation(this))
{
    anim_->setDuration(durationMs);
    anim_->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        value_ = v.toReal();
        widget_->update();
        emit valueChanged(value_);
    });
}

void HoverFade::setHovered(bool hovered)
{
    if (hovered == hovered_) return;
    hovered_ = hovered;
    const qreal target = hovered ? 1.0 : 0.0;
    anim_->stop();
    if (!SettingsController::instance().animationsEnabled()) {
        value_ = target;
        widget_->update();
        emit valueChanged(value_);
        return;
    }
    // Starting from the current value means reversing mid-fade carries on from where it was.
    anim_->setStartValue(value_);
    anim_->setEndValue(target);
    anim_->start();
}
