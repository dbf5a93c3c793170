/*
 * Paints the status-tinted widgets from the current theme at every paint, so re-theming needs no
 * stored colours. TintedCard and Pill take their colour from statusColor, and Pill can use the
 * theme's primary colour instead.
 */
#include "ui/kit/CalcPaint.h"
#include "core/AppTheme.h"
#include <QPainter>
#include <QPainterPath>

QColor statusColor(StatusTone tone, const AppTheme& theme)
{
    switch (tone) {
    // Info has no theme role of its own, so it uses one fixed colour for light themes and another
    // for dark ones.
    case StatusTone::Info: return theme.light ? QColor(0x1E88E5) : QColor(0x64B5F6);
    case StatusTone::Success: return theme.success();
    case StatusTone::Warning: return theme.warning();
    case StatusTone::Error: return theme.error;
    }
    return theme.onSurface;
}

void TintedCard::setTone(StatusTone tone)
{
    tone_ = tone;
    update();
}

void paintTintedCard(QPainter& p, const QRect& rect, const QColor& tone)
{
    const AppTheme& theme = AppThemes::current();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1-pixel outline on pixel centres, so it stays sharp and
    // inside the widget.
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), theme.cardRadius, theme.cardRadius);
    // The wash is a little stronger on dark themes (alpha 38 against 26) and is blended onto the
    // card colour, not onto whatever lies behind.
    p.fillPath(path, AppThemes::sourceOver(AppThemes::withAlpha(tone, theme.light ? 26 : 38), theme.cardColor));
    p.setPen(QPen(AppThemes::withAlpha(tone, 110), 1));
    p.drawPath(path);
}

void TintedCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintTintedCard(p, rect(), statusColor(tone_, AppThemes::current()));
}

Pill::Pill(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Pill::setText(const QString& text)
{
    text_ = text;
    updateGeometry();
    update();
}

void Pill::setTone(StatusTone tone)
{
    tone_ = tone;
    primary_ = false;
    update();
}

void Pill::setPrimary()
{
    primary_ = true;
    update();
}

// The hint adds 10 px of padding on each side, so a 50 px label gives 70 × 24, and the fixed size
// policy makes that the real size.
QSize Pill::sizeHint() const { return {QFontMetrics(font()).horizontalAdvance(text_) + 20, 24}; }

void Pill::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = AppThemes::current();
    const QColor tone = primary_ ? theme.primary : statusColor(tone_, theme);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(AppThemes::withAlpha(tone, theme.light ? 36 : 56));
    // A radius of half the height gives fully round ends.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(tone);
    p.drawText(rect(), Qt::AlignCenter, text_);
}

void Dot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(statusColor(tone_, AppThemes::current()));
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}
