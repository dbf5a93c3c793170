/*
 * Installs itself as an application-wide event filter and watches mouse moves, presses and leaves
 * on widgets inside one window. A move with no button held sets an override cursor for the edges
 * under the pointer. A left press on an edge hands the resize to the window system and swallows
 * the press.
 */
#include "ui/widgets/FramelessResizer.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {
constexpr int kGrip = 6;
}

FramelessResizer::FramelessResizer(QWidget* window) : QObject(window), window_(window)
{
    // Application-wide, so events reach it whichever child widget is under the pointer.
    qApp->installEventFilter(this);
}

Qt::Edges FramelessResizer::edgesAt(const QPoint& pos) const
{
    Qt::Edges edges;
    if (!window_->windowFlags().testFlag(Qt::FramelessWindowHint) || window_->isMaximized() || window_->isFullScreen())
        return edges;
    if (pos.x() < kGrip) edges |= Qt::LeftEdge;
    // With a width of 800, any x from 794 to 799 counts as the right edge.
    if (pos.x() >= window_->width() - kGrip) edges |= Qt::RightEdge;
    if (pos.y() < kGrip) edges |= Qt::TopEdge;
    if (pos.y() >= window_->height() - kGrip) edges |= Qt::BottomEdge;
    return edges;
}

void FramelessResizer::setCursorFor(Qt::Edges edges)
{
    if (edges == shown_) return;
    shown_ = edges;
    // Pops the previous override first, so at most one override cursor from this class is on the
    // stack.
    if (overriding_) {
        QApplication::restoreOverrideCursor();
        overriding_ = false;
    }
    if (!edges) return;
    Qt::CursorShape shape = Qt::SizeAllCursor;
    const bool h = edges & (Qt::LeftEdge | Qt::RightEdge), v = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (h && !v) shape = Qt::SizeHorCursor;
    else if (v && !h) shape = Qt::SizeVerCursor;
    else if ((edges & Qt::LeftEdge && edges & Qt::TopEdge) || (edges & Qt::RightEdge && edges & Qt::BottomEdge)) shape = Qt::SizeFDiagCursor;
    else shape = Qt::SizeBDiagCursor;
    QApplication::setOverrideCursor(shape);
    overriding_ = true;
}

bool FramelessResizer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::Leave) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    if (type == QEvent::Leave) {
        // Only leaving the window itself clears the cursor; leaving a child inside it does not.
        if (widget == window_) setCursorFor({});
        return false;
    }
    auto* me = static_cast<QMouseEvent*>(event);
    // Events where any button other than the left one is held are ignored.
    if (me->buttons() & ~Qt::LeftButton) return false;
    const Qt::Edges edges = edgesAt(window_->mapFromGlobal(me->globalPosition().toPoint()));
    if (type == QEvent::MouseMove && !(me->buttons() & Qt::LeftButton)) {
        setCursorFor(edges);
        return false;
    }
    if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton && edges) {
        if (QWindow* handle = window_->windowHandle()) {
            // Clears the cursor before the system takes over the resize.
            setCursorFor({});
            handle->startSystemResize(edges);
            return true;
        }
    }
    return false;
}
