/*
 * Watches a widget's first paint with an event filter. It then removes itself, queues the callback
 * on a zero timer tied to the widget, and deletes itself later.
 */
#include "ui/kit/FirstFrame.h"
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace {
class FirstFrameWatch : public QObject {
public:
    // The watch is parented to the widget, so it dies with the widget if the widget is never
    // painted.
    FirstFrameWatch(QWidget* widget, std::function<void()> fn) : QObject(widget), widget_(widget), fn_(std::move(fn))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint) {
            widget_->removeEventFilter(this);
            // Queued: the paint and the flush of its frame finish first.
            QTimer::singleShot(0, widget_, std::move(fn_));
            deleteLater();
        }
        // The filter never swallows the event, so the paint proceeds.
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> fn_;
};
}  // namespace

void afterFirstFrame(QWidget* widget, std::function<void()> fn)
{
    if (widget && fn) new FirstFrameWatch(widget, std::move(fn));
}
