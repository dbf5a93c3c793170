/*
 * Draws one navigation entry itself: the constructor fixes its height by shape, setSelected swaps
 * colours, glyph and label weight, and a HoverFade driven by enter and leave events supplies the 0
 * to 1 value that fades in the pointer tint. paintEvent draws a Rail item as the glyph inside a
 * centred 56 by 30 pill with the label stacked under it. Row and Compact items are drawn as glyph
 * then label on one line, and Compact centres that pair.
 */
#include "ui/widgets/NavButton.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/HoverFade.h"
#include <QPainter>
#include <QPainterPath>

NavButton::NavButton(const QString& glyph, const QString& label, Shape shape, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph), selectedGlyph_(glyph), label_(label), shape_(shape),
      hover_(new HoverFade(this, 150))
{
    // The label goes into QAbstractButton's text as well as label_, so the base class and
    // accessibility tools report the same string.
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Rail items are taller so the 10-pixel label fits under the glyph; sizeHint reports the same
    // heights per shape.
    if (shape == Rail) setFixedHeight(54);
    else setFixedHeight(44);
}

QSize NavButton::sizeHint() const
{
    switch (shape_) {
    case Rail: return {64, 54};
    case Compact: return {100, 44};
    case Row: break;
    }
    // Row falls through to the widest hint, 228 by 44.
    return {228, 44};
}

void NavButton::setSelected(bool selected)
{
    // Returning early on an unchanged state spares a repaint when setCurrentPage sweeps every
    // entry.
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void NavButton::enterEvent(QEnterEvent*) { hover_->setHovered(true); }
void NavButton::leaveEvent(QEvent*) { hover_->setHovered(false); }

void NavButton::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QColor fg = selected_ ? t.onSecondaryContainer : t.onSurfaceVariant;
    const QString glyph = Icons::glyph(selected_ ? selectedGlyph_ : glyph_);

    // Background: the selection pill, or a faint tint under the pointer.
    QRectF pill;
    // The Rail pill is 56 wide and centred: at the hinted width of 64 its left edge is (64 - 56) /
    // 2 = 4.
    if (shape_ == Rail) pill = QRectF((width() - 56) / 2.0, 2, 56, 30);
    else pill = QRectF(rect()).adjusted(0, 2, 0, -2);
    const qreal radius = shape_ == Rail ? 15 : 12;
    if (selected_) {
        p.setPen(Qt::NoPen);
        p.setBrush(t.secondaryContainer);
        p.drawRoundedRect(pill, radius, radius);
    } else if (hover_->value() > 0) {
        QColor tint = t.onSurface;
        // Tint alpha follows the fade: at hover value 0.5 the alpha is 0.04, at full hover 0.08.
        tint.setAlphaF(0.08 * hover_->value());
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(pill, radius, radius);
    }
    // The focus ring is drawn one pixel inside the pill so the 2-pixel pen stays within its
    // outline, over either background.
    if (hasFocus()) {
        QPen focus(t.primary, 2);
        p.setPen(focus);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pill.adjusted(1, 1, -1, -1), radius, radius);
    }

    p.setPen(fg);
    QFont lf = font();
    if (shape_ == Rail) {
        p.setFont(Icons::font(22));
        p.drawText(pill, Qt::AlignCenter, glyph);
        lf.setPixelSize(10);
        lf.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
        p.setFont(lf);
        p.drawText(QRectF(0, 34, width(), 18), Qt::AlignHCenter | Qt::AlignTop, label_);
        return;
    }
    // Compact centres glyph (22), gap (8) and measured label together: at width 100 with a
    // 36-pixel label, x = (100 - 22 - 8 - 36) / 2 = 17. Row starts at a fixed 16.
    const qreal x = shape_ == Compact ? (width() - 22 - 8 - QFontMetrics(lf).horizontalAdvance(label_)) / 2.0 : 16;
    p.setFont(Icons::font(22));
    p.drawText(QRectF(x, 0, 22, height()), Qt::AlignCenter, glyph);
    lf.setPixelSize(14);
    lf.setWeight(selected_ ? QFont::DemiBold : QFont::Medium);
    p.setFont(lf);
    // The label starts after the 22-pixel glyph plus an 8-pixel gap for Compact or 14 for Row, and
    // is left-aligned from there.
    p.drawText(QRectF(x + 22 + (shape_ == Compact ? 8 : 14), 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
}
