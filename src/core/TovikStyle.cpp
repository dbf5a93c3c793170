/*
 * A QProxyStyle over Fusion that redraws check boxes, switches, radio buttons, arrow and spin
 * chevrons and menu check marks in colours read from AppThemes::current() on every paint call, so
 * a theme change shows on the next repaint. pixelMetric sizes the indicators to match what
 * drawPrimitive paints, and both choose the switch look per widget through isSwitch and its
 * "switch" dynamic property. styleHint takes the tooltip delay from the theme and asks for
 * scrollable menus and list-style combo pop-ups. polish makes menus, tooltips and combo lists
 * translucent before their native windows exist and turns on hover for buttons so the hover halos
 * receive State_MouseOver.
 */
#include "core/TovikStyle.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include <QIconEngine>
#include <QAbstractButton>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
// Returned as the indicator size of a switch check box; drawPrimitive derives everything from
// option->rect, so these set the drawn switch, e.g. a 24 px height gives a 22 px track with an 11
// px end radius.
constexpr int kSwitchWidth = 44;
constexpr int kSwitchHeight = 24;
// Both the indicator metric of an ordinary check box and the largest box drawPrimitive paints, so
// metric and drawing agree.
constexpr int kIndicator = 18;

// Multiplies the existing alpha rather than replacing it, so an already translucent colour fades
// further, e.g. alpha 0.5 faded by 0.12 gives 0.06.
QColor faded(const QColor& c, double opacity)
{
    QColor out = c;
    out.setAlphaF(c.alphaF() * opacity);
    return out;
}
}  // namespace

// The Fusion instance becomes the proxy's base style, which QProxyStyle takes ownership of.
TovikStyle::TovikStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

namespace {
// A glyph of the icon font drawn in a theme colour read at paint time, so a
// theme switch needs no new icon.
class ThemedGlyphEngine : public QIconEngine {
public:
    explicit ThemedGlyphEngine(QString name) : name_(std::move(name)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Read on each paint, not at construction; Disabled sets the alpha to 0.38 outright,
        // replacing any alpha the theme colour had.
        QColor color = AppThemes::current().onSurfaceVariant;
        if (mode == QIcon::Disabled) color.setAlphaF(0.38f);
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setPen(color);
        // The font is sized from the shorter side of rect so the glyph fits a non-square area.
        painter->setFont(Icons::font(std::min(rect.width(), rect.height())));
        painter->drawText(rect, Qt::AlignCenter, Icons::glyph(name_));
        painter->restore();
    }
    // The base class paints into an uninitialised pixmap; start from clear.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Routes the unscaled request through scaledPixmap so both paths get the transparent fill.
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Allocated in device pixels, e.g. 16×16 at scale 2.0 gives 32×32; the ratio is still 1
        // while painting, so paint fills the whole pixel rect and the glyph is drawn at full
        // resolution.
        QPixmap pm((QSizeF(size) * scale).toSize());
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            // The painter is destroyed at the end of this block, finishing the drawing before the
            // ratio is set and the pixmap returned.
            paint(&p, pm.rect(), mode, state);
        }
        // After this the 32×32 pixmap reports a 16×16 logical size.
        pm.setDevicePixelRatio(scale);
        return pm;
    }
    // Only the glyph name is copied; the colour is never stored, so clones also follow the current
    // theme.
    QIconEngine* clone() const override { return new ThemedGlyphEngine(name_); }

private:
    QString name_;
};
}  // namespace

QIcon TovikStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // A fresh engine on each call; the QIcon takes it over.
    if (standardIcon == SP_LineEditClearButton) return QIcon(new ThemedGlyphEngine(QStringLiteral("cancel")));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

bool TovikStyle::isSwitch(const QWidget* widget)
{
    // A null widget or one without the property gives false, since an invalid QVariant converts to
    // false.
    return widget && widget->property("switch").toBool();
}

int TovikStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    switch (hint) {
    // Looked up on each query, so a theme's delay applies without restarting.
    case SH_ToolTip_WakeUpDelay: return AppThemes::current().tooltipDelayMs;
    case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
    case SH_Menu_Scrollable: return 1;
    case SH_ComboBox_Popup: return 0;  // a plain list under the field, not a menu over it
    default: break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int TovikStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    // Decided per widget, so switches and plain check boxes share the same metric keys yet get
    // 44×24 and 18×18.
    case PM_IndicatorWidth: return isSwitch(widget) ? kSwitchWidth : kIndicator;
    case PM_IndicatorHeight: return isSwitch(widget) ? kSwitchHeight : kIndicator;
    case PM_ExclusiveIndicatorWidth:
    // Matches the 20 px cap on the radio button drawn in drawPrimitive.
    case PM_ExclusiveIndicatorHeight: return 20;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing: return 10;
    default: break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void TovikStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const AppTheme& t = AppThemes::current();
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    const bool partial = option->state & State_NoChange;
    // Hover counts only on enabled widgets, so disabled ones never get a halo.
    const bool hover = enabled && (option->state & State_MouseOver);

    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Item-view check marks always use the box look, even inside a widget marked as a switch.
        if (element == PE_IndicatorCheckBox && isSwitch(widget)) {
            // For a 44×24 rect the track is 42×22 with radius 11.
            const QRectF track = QRectF(option->rect).adjusted(1, 1, -1, -1);
            const double radius = track.height() / 2;
            QColor trackColor = on ? t.primary : t.surfaceContainerHighest;
            QColor thumbColor = on ? t.onPrimary : t.outline;
            QColor border = on ? t.primary : t.outline;
            if (!enabled) {
                // Disabled state overrides every colour; a disabled switch that is on gets a fully
                // transparent border, which the pen test below turns into no outline.
                trackColor = on ? faded(t.onSurface, 0.12) : faded(t.surfaceContainerHighest, 0.12);
                border = faded(t.onSurface, on ? 0.0 : 0.12);
                thumbColor = on ? t.surface : faded(t.onSurface, 0.38);
            } else if (hover && !on) {
                thumbColor = t.onSurfaceVariant;
            }
            painter->setPen(border.alpha() ? QPen(border, 2) : Qt::NoPen);
            painter->setBrush(trackColor);
            // Inset one more pixel (40×20, radius 10) so the 2 px border pen stays inside the
            // track.
            painter->drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
            // The thumb grows when on: 22 − 8 = 14 px across, against 22 − 12 = 10 px when off.
            const double d = on ? track.height() - 8 : track.height() - 12;
            // The thumb centre sits on the centre of an end cap: for a track from x 1 to 43 that
            // is 12 when off and 32 when on.
            const double cx = on ? track.right() - radius : track.left() + radius;
            const QPointF c(cx, track.center().y());
            if (hover) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(faded(on ? t.primary : t.onSurface, 0.10));
                // The halo radius is the track radius plus 2, 13 px here, so it reaches past the
                // track's height.
                painter->drawEllipse(c, radius + 2, radius + 2);
            }
            painter->setPen(Qt::NoPen);
            painter->setBrush(thumbColor);
            painter->drawEllipse(c, d / 2, d / 2);
            painter->restore();
            return;
        }
        // At most 18 px and never larger than the rect, centred in it.
        const int size = std::min({kIndicator, option->rect.width(), option->rect.height()});
        QRectF box(0, 0, size, size);
        box.moveCenter(QRectF(option->rect).center());
        if (hover) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(faded(on ? t.primary : t.onSurface, 0.08));
            // The halo radius is 0.95 of the box size, about 17 px for an 18 px box, so it spreads
            // well beyond the box.
            painter->drawEllipse(box.center(), size * 0.95, size * 0.95);
        }
        const QColor accent = enabled ? t.primary : faded(t.onSurface, 0.38);
        // Partial wins over on: a state that has both draws the dash, not the tick.
        if (on || partial) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(accent);
            painter->drawRoundedRect(box, 3, 3);
            QPen mark(enabled ? t.onPrimary : t.surface, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter->setPen(mark);
            painter->setBrush(Qt::NoBrush);
            if (partial) {
                // The dash covers the middle half of the box, from 25 % to 75 % of its width.
                painter->drawLine(QPointF(box.left() + size * 0.25, box.center().y()),
                                  QPointF(box.right() - size * 0.25, box.center().y()));
            } else {
                QPainterPath check;
                check.moveTo(box.left() + size * 0.22, box.top() + size * 0.52);
                check.lineTo(box.left() + size * 0.42, box.top() + size * 0.72);
                check.lineTo(box.left() + size * 0.78, box.top() + size * 0.30);
                painter->drawPath(check);
            }
        } else {
            painter->setPen(QPen(enabled ? t.onSurfaceVariant : faded(t.onSurface, 0.38), 2.0));
            painter->setBrush(Qt::NoBrush);
            // Inset by half the 2 px pen width so the outline is not clipped at the box edge.
            painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        }
        painter->restore();
        return;
    }
    case PE_IndicatorRadioButton: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Capped at 20 px, the size pixelMetric reports for radio buttons.
        const int size = std::min({20, option->rect.width(), option->rect.height()});
        QRectF box(0, 0, size, size);
        box.moveCenter(QRectF(option->rect).center());
        if (hover) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(faded(on ? t.primary : t.onSurface, 0.08));
            painter->drawEllipse(box.center(), size * 0.9, size * 0.9);
        }
        const QColor ring = !enabled ? faded(t.onSurface, 0.38) : (on ? t.primary : t.onSurfaceVariant);
        painter->setPen(QPen(ring, 2.0));
        painter->setBrush(Qt::NoBrush);
        // For a 20 px box the ring is 16 px across; the dot below has radius 0.25 × 20 = 5.
        painter->drawEllipse(box.adjusted(2, 2, -2, -2));
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(ring);
            painter->drawEllipse(box.center(), size * 0.25, size * 0.25);
        }
        painter->restore();
        return;
    }
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorSpinUp:
    case PE_IndicatorSpinDown:
    case PE_IndicatorSpinPlus:
    case PE_IndicatorSpinMinus: {
        // A small chevron in the muted content colour.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(option->rect);
        // Half the smallest of width, height and 10, but never below 4: a 16×16 rect gives 5, a
        // 6×6 rect gives 4.
        const double s = std::max(4.0, std::min({r.width(), r.height(), 10.0}) * 0.5);
        const QPointF c = r.center();
        QColor color = enabled ? t.onSurfaceVariant : faded(t.onSurface, 0.38);
        painter->setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        QPolygonF chevron;
        switch (element) {
        case PE_IndicatorArrowUp:
        case PE_IndicatorSpinUp:
        case PE_IndicatorSpinPlus:
            // Up chevron: arms at c.x ± s, s/2 below the centre, apex s/2 above it.
            chevron << QPointF(c.x() - s, c.y() + s / 2) << QPointF(c.x(), c.y() - s / 2) << QPointF(c.x() + s, c.y() + s / 2);
            break;
        case PE_IndicatorArrowLeft:
            chevron << QPointF(c.x() + s / 2, c.y() - s) << QPointF(c.x() - s / 2, c.y()) << QPointF(c.x() + s / 2, c.y() + s);
            break;
        case PE_IndicatorArrowRight:
            chevron << QPointF(c.x() - s / 2, c.y() - s) << QPointF(c.x() + s / 2, c.y()) << QPointF(c.x() - s / 2, c.y() + s);
            break;
        // Down, spin-down and spin-minus all draw the downward chevron.
        default:
            chevron << QPointF(c.x() - s, c.y() - s / 2) << QPointF(c.x(), c.y() + s / 2) << QPointF(c.x() + s, c.y() - s / 2);
            break;
        }
        painter->drawPolyline(chevron);
        painter->restore();
        return;
    }
    case PE_IndicatorMenuCheckMark: {
        // An unchecked item draws nothing and does not fall back to the base style.
        if (!on) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(option->rect);
        // The tick is drawn in a square of the rect's shorter side, centred in it.
        const double s = std::min(r.width(), r.height());
        QRectF box(0, 0, s, s);
        box.moveCenter(r.center());
        painter->setPen(QPen(enabled ? t.primary : faded(t.onSurface, 0.38), 2.0, Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin));
        QPainterPath check;
        check.moveTo(box.left() + s * 0.18, box.top() + s * 0.52);
        check.lineTo(box.left() + s * 0.40, box.top() + s * 0.74);
        check.lineTo(box.left() + s * 0.82, box.top() + s * 0.28);
        painter->drawPath(check);
        painter->restore();
        return;
    }
    default: break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TovikStyle::polish(QWidget* widget)
{
    // The base style polishes first, so the settings below are applied on top of its changes.
    QProxyStyle::polish(widget);
    // Rounded pop-ups need a see-through window behind their rounded corners.
    if (qobject_cast<QMenu*>(widget) || widget->inherits("QTipLabel") || widget->inherits("QComboBoxPrivateContainer")) {
        // Translucency and window flags are applied only before the native window is created;
        // widgets that already have one are left unchanged.
        if (!widget->testAttribute(Qt::WA_WState_Created)) {
            widget->setAttribute(Qt::WA_TranslucentBackground, true);
            widget->setWindowFlag(Qt::NoDropShadowWindowHint, true);
        }
    }
    // Without WA_Hover the buttons would not report State_MouseOver, and the hover halos in
    // drawPrimitive would never appear.
    if (qobject_cast<QAbstractButton*>(widget)) widget->setAttribute(Qt::WA_Hover, true);
}
