/*
 * Holds a panel and a content widget and drives both from one progress value between 0 and 1.
 * setProgress, the animation and drags all change that value and then call applyProgress.
 * applyProgress lays out the panel, swaps the live content for a pixmap snapshot while the drawer
 * is open, and repaints. paintEvent draws the snapshot shifted, scaled, rounded, shadowed and
 * dimmed by progress. The mouse handlers let a press on that snapshot drag, fling or tap the
 * drawer shut.
 */
#include "ui/widgets/InnerDrawer.h"
#include "controller/SettingsController.h"
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

InnerDrawer::InnerDrawer(QWidget* parent) : QWidget(parent), anim_(new QVariantAnimation(this))
{
    anim_->setDuration(kDurationMs);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        applyProgress();
    });
}

void InnerDrawer::setPanel(QWidget* panel)
{
    panel_ = panel;
    panel_->setParent(this);
    // Lowered, so the panel sits beneath the other children.
    panel_->lower();
    applyProgress();
}

void InnerDrawer::setContent(QWidget* content)
{
    content_ = content;
    content_->setParent(this);
    applyProgress();
}

void InnerDrawer::setDrawerEnabled(bool enabled)
{
    enabled_ = enabled;
    // Disabling snaps the drawer closed without animation.
    if (!enabled) setProgress(0);
    applyProgress();
}

// A 400 px wide drawer gives a 188 px panel.
int InnerDrawer::panelWidth() const { return int(std::lround(width() * kPanelFraction)); }

bool InnerDrawer::opensOnRelease(qreal progress, qreal velocity)
{
    // A fling faster than 300 px/s in either direction decides by direction alone; otherwise the
    // drawer opens above 0.4.
    if (velocity > 300) return true;
    if (velocity < -300) return false;
    return progress > 0.4;
}

qreal InnerDrawer::dragProgress(qreal startProgress, qreal startX, qreal x, qreal panelWidth)
{
    if (panelWidth <= 0) return startProgress;
    // Start at 0.2 with x 100, pointer now at 194, panel 188: 0.2 + 94/188 = 0.7.
    return std::clamp(startProgress + (x - startX) / panelWidth, 0.0, 1.0);
}

void InnerDrawer::openDrawer()
{
    // A disabled drawer ignores open requests; closing always proceeds.
    if (enabled_) animateTo(1);
}

void InnerDrawer::closeDrawer() { animateTo(0); }

void InnerDrawer::setProgress(qreal progress)
{
    anim_->stop();
    progress_ = std::clamp(progress, 0.0, 1.0);
    applyProgress();
}

void InnerDrawer::animateTo(qreal target)
{
    anim_->stop();
    if (!SettingsController::instance().animationsEnabled() || !isVisible()) {
        setProgress(target);
        return;
    }
    // Fast out, slow in; mirrored on the way back.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    if (target > progress_) curve.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.2, 1), QPointF(1, 1));
    else curve.addCubicBezierSegment(QPointF(0.8, 0), QPointF(0.6, 1), QPointF(1, 1));
    anim_->setEasingCurve(curve);
    // The duration scales with distance: 0.5 to 1 takes 201 ms, and the +1 keeps it above zero
    // when the drawer is already at the target.
    anim_->setDuration(int(kDurationMs * std::abs(target - progress_)) + 1);
    anim_->setStartValue(progress_);
    anim_->setEndValue(target);
    anim_->start();
}

QRectF InnerDrawer::contentRect() const
{
    // At progress 1 on a 400 by 800 widget: scale 0.94, x 188, a 376 by 752 rectangle centred
    // vertically at y 24.
    const qreal s = 1.0 - 0.06 * progress_;
    const qreal x = panelWidth() * progress_;
    const qreal h = height() * s;
    return QRectF(x, (height() - h) / 2.0, width() * s, h);
}

void InnerDrawer::applyProgress()
{
    if (panel_) {
        panel_->setGeometry(0, 0, panelWidth(), height());
        panel_->setVisible(enabled_ && progress_ > 0);
    }
    if (content_) {
        content_->setGeometry(rect());
        if (progress_ > 0) {
            // The snapshot is grabbed once, from the still-visible content, and kept until the
            // drawer is fully closed or resized.
            if (snapshot_.isNull() && content_->isVisible()) snapshot_ = content_->grab();
            content_->hide();
        } else {
            snapshot_ = QPixmap();
            content_->show();
        }
    }
    update();
}

void InnerDrawer::resizeEvent(QResizeEvent*)
{
    snapshot_ = QPixmap();
    // A resize makes the old snapshot stale, so the content is laid out at the new size before it
    // is grabbed again.
    if (progress_ > 0 && content_) {
        content_->setGeometry(rect());
        snapshot_ = content_->grab();
    }
    applyProgress();
}

void InnerDrawer::paintEvent(QPaintEvent*)
{
    if (progress_ <= 0 || snapshot_.isNull()) return;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF r = contentRect();
    const qreal radius = 24 * progress_;
    // Shadow: blur 24, spread 4, black at alpha 76 * progress.
    const int shadowAlpha = int(std::lround(76 * progress_));
    for (int i = 0; i < 12; ++i) {
        const qreal grow = 4 + 24.0 * i / 12;
        // At progress 1 the innermost layer gets alpha 76*12/12/6 = 12 and the outermost 76*1/12/6
        // = 1, with integer division throughout.
        QColor c(0, 0, 0, shadowAlpha * (12 - i) / 12 / 6);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(r.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    QPainterPath clip;
    clip.addRoundedRect(r, radius, radius);
    p.setClipPath(clip);
    p.drawPixmap(r, snapshot_, QRectF(snapshot_.rect()));
    // Scrim over the content while the drawer is more than 1 % open.
    if (progress_ > 0.01) p.fillRect(r, QColor(0, 0, 0, int(std::lround(64 * progress_))));
}

void InnerDrawer::mousePressEvent(QMouseEvent* e)
{
    // Only presses on the shown content rectangle of an enabled, visibly open drawer are handled
    // here; all others go to QWidget.
    if (!enabled_ || progress_ <= 0.01 || !contentRect().contains(e->position())) return QWidget::mousePressEvent(e);
    pressed_ = true;
    dragging_ = false;
    dragStartX_ = lastX_ = e->position().x();
    dragStartProgress_ = progress_;
    lastT_ = QDateTime::currentMSecsSinceEpoch();
    velocity_ = 0;
    anim_->stop();
}

void InnerDrawer::mouseMoveEvent(QMouseEvent* e)
{
    if (!pressed_) return QWidget::mouseMoveEvent(e);
    const qreal x = e->position().x();
    // 4 px of travel separates a drag from a tap.
    if (std::abs(x - dragStartX_) > 4) dragging_ = true;
    if (!dragging_) return;
    const qint64 t = QDateTime::currentMSecsSinceEpoch();
    // Velocity is in px/s, taken from the last two samples; equal timestamps keep the previous
    // value.
    if (t > lastT_) velocity_ = (x - lastX_) * 1000.0 / double(t - lastT_);
    lastX_ = x;
    lastT_ = t;
    progress_ = dragProgress(dragStartProgress_, dragStartX_, x, panelWidth());
    applyProgress();
}

void InnerDrawer::mouseReleaseEvent(QMouseEvent* e)
{
    if (!pressed_) return QWidget::mouseReleaseEvent(e);
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        opensOnRelease(progress_, velocity_) ? animateTo(1) : animateTo(0);
        return;
    }
    // A tap on the scrim closes the drawer, except while it is barely open.
    if (progress_ >= 0.1) closeDrawer();
}
