/*
 * Paints the kit's focus ring and busy arc, and decides when a focused widget shows its ring. An
 * application-wide event filter, installed on the first showsFocus call, records whether the last
 * input was a key press or a pointer press. When that flips, the filter repaints the focus widget.
 */
#include "ui/kit/KitPaint.h"
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <QPen>
#include <cmath>

namespace KitPaint {

namespace {
bool g_keyboard = false;

// Watches the whole application's input to tell keyboard from pointer use.
class InputWatcher : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: setKeyboard(true); break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin: setKeyboard(false); break;
        default: break;
        }
        return false;
    }

private:
    static void setKeyboard(bool on)
    {
        if (on == g_keyboard) return;
        g_keyboard = on;
        // Only the focused widget's showsFocus result can change, so it alone is repainted.
        if (QWidget* w = QApplication::focusWidget()) w->update();
    }
};
}  // namespace

bool showsFocus(const QWidget* widget)
{
    // Created once and parented to qApp; until this first call no input is watched, so g_keyboard
    // stays false.
    static InputWatcher* watcher = [] {
        auto* w = new InputWatcher;
        w->setParent(qApp);
        qApp->installEventFilter(w);
        return w;
    }();
    Q_UNUSED(watcher);
    return widget->hasFocus() && g_keyboard;
}

void drawFocusRing(QPainter& p, const QRectF& rect, qreal radius, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2.0));
    p.setBrush(Qt::NoBrush);
    const QRectF r = rect.adjusted(1, 1, -1, -1);
    // The radius is clamped so a ring in a short rect becomes a pill: radius 20 in a 30 px high
    // rect gives an inner height of 28 and rr 14.
    const qreal rr = std::max<qreal>(0, std::min({radius - 1, r.height() / 2, r.width() / 2}));
    p.drawRoundedRect(r, rr, rr);
    p.restore();
}

void drawBusyArc(QPainter& p, const QRectF& rect, const QColor& color, qreal phase, qreal penWidth)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const qreal inset = penWidth / 2 + 0.5;
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    qreal start = 90;  // twelve o'clock
    qreal sweep = 270;
    if (phase >= 0) {
        // Two turns per cycle; the arc shrinks from 280 to 40 degrees and grows back.
        const qreal grow = 0.5 + 0.5 * std::cos(2 * M_PI * phase);
        sweep = 40 + 240 * grow;
        // Phase 0 gives grow 1, a sweep of 280 and a start of -30; phase 0.5 gives grow 0, a sweep
        // of 40 and a start of -270.
        start = 90 - phase * 720 - grow * 120;
    }
    // Angles run counter-clockwise in Qt; a negative span draws clockwise.
    p.drawArc(r, int(std::lround(start * 16)), int(std::lround(-sweep * 16)));
    p.restore();
}

}  // namespace KitPaint
