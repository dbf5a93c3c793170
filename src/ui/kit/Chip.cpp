/*
 * Draws a plain or checkable chip button in a fixed order: fill or outline, a hover tint faded in
 * by HoverFade, a focus ring, then an optional glyph and the label from left to right.
 */
#include "ui/kit/Chip.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/HoverFade.h"
#include <QPainter>

Chip::Chip(const QString& glyph, const QString& label, QWidget* parent, int height)
    : QAbstractButton(parent), glyph_(glyph), height_(height), hover_(new HoverFade(this, 150))
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setFixedHeight(height);
}

QSize Chip::sizeHint() const
{
    const int textW = QFontMetrics(font()).horizontalAdvance(text());
    // The glyph slot is a 16 px glyph plus a 6 px gap, so a 40 px label with a glyph hints 40 + 22
    // + 28 = 90 px, where 28 is padding.
    const int glyphW = glyph_.isEmpty() ? 0 : 16 + 6;
    return {textW + glyphW + 28, height_};
}

void Chip::enterEvent(QEnterEvent*) { hover_->setHovered(true); }
void Chip::leaveEvent(QEvent*) { hover_->setHovered(false); }

void Chip::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool on = isCheckable() && isChecked();
    QColor bg = on ? t.secondaryContainer : QColor(Qt::transparent);
    p.setPen(on ? QPen(Qt::NoPen) : QPen(t.outlineVariant, 1));
    p.setBrush(bg);
    p.drawRoundedRect(r, 8, 8);
    // The tint grows with the fade value and reaches 8% of the text colour at full hover.
    if (hover_->value() > 0) {
        QColor tint = t.onSurface;
        tint.setAlphaF(0.08 * hover_->value());
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(r, 8, 8);
    }
    if (hasFocus()) {
        p.setPen(QPen(t.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 7, 7);
    }
    const QColor fg = on ? t.onSecondaryContainer : t.onSurfaceVariant;
    qreal x = 14;
    if (!glyph_.isEmpty()) {
        // The default glyph tone of -1 leaves the glyph in the primary colour, and any other value
        // is cast to Tone.
        p.setPen(glyphTone_ >= 0 ? toneColor(Tone(glyphTone_), t) : t.primary);
        p.setFont(Icons::font(16));
        p.drawText(QRectF(x, 0, 16, height()), Qt::AlignCenter, Icons::glyph(glyph_));
        x += 22;
    }
    p.setPen(fg);
    p.setFont(font());
    // The label gets the width left after the glyph, less 10 px at the right.
    p.drawText(QRectF(x, 0, width() - x - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
