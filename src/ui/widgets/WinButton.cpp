/*
 * Draws a title-bar button as a theme glyph over a hover background whose strength follows a 120
 * ms HoverFade. Only the Maximize kind reacts to setMaximized, which swaps its tooltip, accessible
 * name and glyph. label() returns the tooltip, so it follows that state too.
 */
#include "ui/widgets/WinButton.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/HoverFade.h"
#include <QPainter>

WinButton::WinButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind), hover_(new HoverFade(this, 120))
{
    setFixedSize(46, 32);
    // With NoFocus, clicking the button does not take keyboard focus from the window's content.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(kind == Minimize ? QStringLiteral("最小化") : kind == Close ? QStringLiteral("关闭") : QStringLiteral("最大化"));
    setAccessibleName(toolTip());
}

void WinButton::setMaximized(bool maximized)
{
    if (kind_ != Maximize) return;
    maximized_ = maximized;
    setToolTip(maximized ? QStringLiteral("还原") : QStringLiteral("最大化"));
    setAccessibleName(toolTip());
    update();
}

void WinButton::enterEvent(QEnterEvent*) { hover_->setHovered(true); }
void WinButton::leaveEvent(QEvent*) { hover_->setHovered(false); }

void WinButton::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = hover_->value();
    QColor fg = t.onSurface;
    if (kind_ == Close) {
        QColor bg(0xE8, 0x11, 0x23);
        // The close background's alpha is the hover value itself, so it fades in fully at full
        // hover.
        bg.setAlphaF(h);
        p.fillRect(rect(), bg);
        // The glyph colour moves toward white in step with hover: at h = 0.5 each channel goes
        // halfway from its theme value to 1.0.
        fg = QColor::fromRgbF(fg.redF() + (1 - fg.redF()) * h, fg.greenF() + (1 - fg.greenF()) * h,
                              fg.blueF() + (1 - fg.blueF()) * h);
    } else {
        QColor bg = t.onSurface;
        bg.setAlphaF(0.08 * h);
        p.fillRect(rect(), bg);
    }
    const QString name = kind_ == Minimize ? QStringLiteral("remove")
                         : kind_ == Close  ? QStringLiteral("close")
                         : maximized_      ? QStringLiteral("filter_none")
                                           : QStringLiteral("crop_square");
    p.setPen(fg);
    p.setFont(Icons::font(kind_ == Maximize && maximized_ ? 14 : 16));
    p.drawText(rect(), Qt::AlignCenter, Icons::glyph(name));
}
