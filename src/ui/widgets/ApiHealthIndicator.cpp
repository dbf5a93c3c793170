/*
 * Draws a clickable status row: a coloured dot for the current ApiHealthState, the label text and
 * a chevron, with a hover tint faded in by a HoverFade. setState stores the state, refreshes the
 * accessible name and repaints. paintEvent reads the active theme on every paint, so colours
 * follow theme changes at the next repaint.
 */
#include "ui/widgets/ApiHealthIndicator.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/HoverFade.h"
#include <QPainter>

ApiHealthIndicator::ApiHealthIndicator(QWidget* parent) : QAbstractButton(parent), hover_(new HoverFade(this, 150))
{
    setFixedHeight(32);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("apiHealthIndicator"));
    // Set here as well, so the row has a name before the first setState.
    setAccessibleName(labelText());
}

QString ApiHealthIndicator::word(ApiHealthState state)
{
    switch (state) {
    case ApiHealthState::healthy: return QStringLiteral("正常");
    case ApiHealthState::degraded: return QStringLiteral("部分降级");
    case ApiHealthState::unhealthy: return QStringLiteral("异常");
    // unknown breaks out of the switch, so it shares the fallback word with any value the switch
    // does not name.
    case ApiHealthState::unknown: break;
    }
    return QStringLiteral("检测中");
}

QString ApiHealthIndicator::labelText() const { return QStringLiteral("服务状态  ") + word(state_); }

void ApiHealthIndicator::setState(ApiHealthState state)
{
    state_ = state;
    setAccessibleName(labelText());
    update();
}

void ApiHealthIndicator::enterEvent(QEnterEvent*) { hover_->setHovered(true); }
void ApiHealthIndicator::leaveEvent(QEvent*) { hover_->setHovered(false); }

void ApiHealthIndicator::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The tint's alpha scales with the fade value: fully hovered gives 0.08, halfway gives 0.04.
    if (hover_->value() > 0) {
        QColor tint = t.onSurface;
        tint.setAlphaF(0.08 * hover_->value());
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // unknown, and any state not tested below, keeps the neutral colour.
    QColor dot = t.neutral();
    if (state_ == ApiHealthState::healthy) dot = t.success();
    else if (state_ == ApiHealthState::degraded) dot = t.warning();
    else if (state_ == ApiHealthState::unhealthy) dot = t.error;
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawEllipse(QPointF(16, height() / 2.0), 4, 4);
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(t.onSurfaceVariant);
    // The text box starts right of the dot and stops 28 px before the right edge, which leaves
    // room for the chevron.
    p.drawText(QRectF(28, 0, width() - 56, height()), Qt::AlignVCenter | Qt::AlignLeft, labelText());
    p.setFont(Icons::font(18));
    p.drawText(QRectF(width() - 28, 0, 20, height()), Qt::AlignCenter, Icons::glyph(QStringLiteral("chevron_right")));
}
