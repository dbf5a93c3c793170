#pragma once
#include <Qt>

class QColor;
class QPainter;
class QRectF;

// Painting helpers shared by the kit's custom-painted pieces.
namespace KitPaint {
// True when focus arrived from the keyboard (Tab, Shift+Tab, a shortcut): only
// then do kit widgets show their focus ring, as a click already says where the
// user is.
bool isKeyboardFocus(Qt::FocusReason reason);

// The focus ring: a 2 px rounded outline inside `rect` in `color`.
void drawFocusRing(QPainter& p, const QRectF& rect, qreal radius, const QColor& color);

// The busy arc inside `rect` (a square) at animation phase 0..1: it turns and
// grows and shrinks as it goes. Phase < 0 draws the still arc shown when
// animations are off.
void drawBusyArc(QPainter& p, const QRectF& rect, const QColor& color, qreal phase, qreal penWidth);
}  // namespace KitPaint
