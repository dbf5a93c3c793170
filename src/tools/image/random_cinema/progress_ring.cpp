/*
 * Draws a 64-pixel ring whose arc covers the loaded fraction, clamped to 0..1, with the whole
 * percentage written inside.
 */
#include "tools/image/random_cinema/progress_ring.h"
#include "core/AppTheme.h"
#include <QPainter>
#include <algorithm>

namespace cinemaui {

ProgressRing::ProgressRing(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }

void ProgressRing::setFraction(double f)
{
    fraction_ = std::clamp(f, 0.0, 1.0);
    update();
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
    p.setPen(QPen(t.outlineVariant, 4));
    p.drawEllipse(r);
    p.setPen(QPen(t.primary, 4, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree. The arc starts at twelve o'clock and runs
    // clockwise; a fraction of 0.25 gives -1440, a quarter turn.
    p.drawArc(r, 90 * 16, -int(360 * 16 * fraction_));
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(t.onSurfaceVariant);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(int(fraction_ * 100)));
}

}  // namespace cinemaui
