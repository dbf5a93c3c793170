/*
 * Fills a rounded rectangle with the theme's card radius in the stored colour and strokes it in
 * the theme's outline variant; setColor only stores the colour and repaints.
 */
#include "ui/kit/ColorSwatch.h"
#include "core/AppTheme.h"
#include <QPainter>
#include <QPainterPath>

ColorSwatch::ColorSwatch(QWidget* parent, int height) : QWidget(parent) { setFixedHeight(height); }

void ColorSwatch::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = AppThemes::current().cardRadius;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(path, color_);
    p.setPen(QPen(AppThemes::current().outlineVariant, 1));
    p.drawPath(path);
}
