#pragma once
#include <Qt>

class QColor;
class QPainter;
class QRectF;
class QWidget;

// Painting helpers shared by the kit's custom-painted pieces.
namespace KitPaint {
// True when the widget has focus and the user is working with the keyboard
// (the last key press came after the last click): only then do kit widgets
// draw their focus ring, as after a click the pointer already says where the
// user is. Focus that moves on its own after a click (its widget was disabled)
// shows no ring either.
bool showsFocus(const QWidget* widget);

// The focus ring: a 2 px rounded outline inside `rect` in `color`.
void drawFocusRing(QPainter& p, const QRectF& rect, qreal radius, const QColor& color);

// The busy arc inside `rect` (a square) at animation phase 0..1: it turns and
// grows and shrinks as it goes. Phase < 0 draws the still arc shown when
// animations are off.
void drawBusyArc(QPainter& p, const QRectF& rect, const QColor& color, qreal phase, qreal penWidth);
}  // namespace KitPaint
