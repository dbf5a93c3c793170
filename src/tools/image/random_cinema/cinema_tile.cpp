/*
 * Base for clickable tiles. It fades a hover value in and out and paints the subclass's face
 * scaled by that value around the cell's centre, then draws a focus ring. It calls onClick on a
 * left release inside the tile, or on Return, Enter or Space. paintCard is a shared card
 * background that subclasses can draw inside paintFace.
 */
#include "tools/image/random_cinema/cinema_tile.h"
#include "core/AppTheme.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/KitPaint.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace cinemaui {

Tile::Tile(QWidget* parent) : QWidget(parent), hover_(new HoverFade(this, 150))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

qreal Tile::hoverProgress() const { return hover_->value(); }

void Tile::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Room for the grown tile inside the widget.
    const QRectF cell = QRectF(rect()).adjusted(4, 4, -4, -4);
    // At full hover the scale is 1.03, so a 200-wide cell draws 206 wide, growing 3 pixels per
    // side into the 4-pixel margin.
    const qreal scale = 1.0 + 0.03 * hover_->value();
    p.translate(cell.center());
    p.scale(scale, scale);
    p.translate(-cell.center());
    paintFace(p, cell);
    if (KitPaint::showsFocus(this)) KitPaint::drawFocusRing(p, cell, t.cardRadius, t.primary);
}

void Tile::enterEvent(QEnterEvent*) { hover_->setHovered(true); }

void Tile::leaveEvent(QEvent*) { hover_->setHovered(false); }

void Tile::mouseReleaseEvent(QMouseEvent* e)
{
    // A press that is released outside the tile does not click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
}

void Tile::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && onClick) {
        onClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tile::paintCard(QPainter& p, const QRectF& rect, qreal hover)
{
    const AppTheme& t = AppThemes::current();
    // While any hover remains, the border is primary, with alpha rising from 60 to 160 at full
    // hover; otherwise it is outline at 140.
    p.setPen(QPen(AppThemes::withAlpha(hover > 0 ? t.primary : t.outlineVariant, hover > 0 ? int(60 + 100 * hover) : 140), 1));
    p.setBrush(t.cardColor);
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), t.cardRadius, t.cardRadius);
}

}  // namespace cinemaui
