/*
 * Paints two plain surfaces and builds the page scroll area. Colours and the default card radius
 * are read from the current theme on every paint, so a theme change shows on the next repaint.
 */
#include "ui/kit/Surfaces.h"
#include "core/AppTheme.h"
#include <QPainter>
#include <QScrollArea>

void CardBox::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    const qreal r = radius_ >= 0 ? radius_ : t.cardRadius;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(t.outlineVariant, 1));
    p.setBrush(t.cardColor);
    // The half-pixel inset puts the one-pixel antialiased outline on pixel centres inside the
    // widget, so its edges are not clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    if (orientation == Qt::Horizontal) setFixedHeight(1);
    else setFixedWidth(1);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppThemes::current().outlineVariant);
}

QScrollArea* makePageScroll(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}
