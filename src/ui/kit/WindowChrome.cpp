/*
 * Gives a frameless window its title-bar behaviour. DragZoneFilter watches one zone widget and
 * turns a left-button drag into a system move, a double click into a maximise toggle, and a right
 * click into a window menu. WindowButtons shows or hides itself from the desktopTitlebar setting.
 * It also watches its top-level window's state changes to keep the maximise button's look in step.
 */
#include "ui/kit/WindowChrome.h"
#include "controller/SettingsController.h"
#include "ui/widgets/WinButton.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>

namespace {
class DragZoneFilter : public QObject {
public:
    // Parented to the zone, so the filter is deleted along with it.
    explicit DragZoneFilter(QWidget* zone) : QObject(zone), zone_(zone) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != zone_) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                pressed_ = true;
                // The press is only noted and then passed on (false is returned), so the zone
                // still receives it.
                pressPos_ = m->position().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            // The move starts only after the pointer travels the platform's drag distance, so a
            // click or slight jitter never moves the window. pressed_ is cleared first, so one
            // press starts at most one move.
            if (pressed_ && (m->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
                pressed_ = false;
                // A window without a native handle yet is skipped rather than moved.
                if (QWindow* handle = zone_->window()->windowHandle()) handle->startSystemMove();
            }
            break;
        }
        case QEvent::MouseButtonRelease: pressed_ = false; break;
        case QEvent::MouseButtonDblClick:
            pressed_ = false;
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                WindowChrome::toggleMaximized(zone_->window());
                // Consumed, so the zone does not handle the double click as well.
                return true;
            }
            break;
        case QEvent::ContextMenu: showWindowMenu(static_cast<QContextMenuEvent*>(e)->globalPos()); return true;
        default: break;
        }
        return false;
    }

private:
    void showWindowMenu(const QPoint& globalPos)
    {
        // Frameless windows have no native window menu here: offer the same commands.
        QWidget* w = zone_->window();
        QMenu menu(zone_);
        QAction* restore = menu.addAction(QStringLiteral("还原"), w, [w] { w->showNormal(); });
        // Restore and maximise are each enabled only in the state where they change something.
        restore->setEnabled(w->isMaximized());
        menu.addAction(QStringLiteral("最小化"), w, [w] { w->showMinimized(); });
        QAction* maximize = menu.addAction(QStringLiteral("最大化"), w, [w] { w->showMaximized(); });
        maximize->setEnabled(!w->isMaximized());
        menu.addSeparator();
        menu.addAction(QStringLiteral("关闭"), w, [w] { w->close(); });
        menu.exec(globalPos);
    }

    QWidget* zone_;
    bool pressed_ = false;
    QPoint pressPos_;
};
}  // namespace

void WindowChrome::makeDragZone(QWidget* zone) { zone->installEventFilter(new DragZoneFilter(zone)); }

void WindowChrome::toggleMaximized(QWidget* window)
{
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

WindowButtons::WindowButtons(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("windowButtons"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    minBtn_ = new WinButton(WinButton::Minimize, this);
    maxBtn_ = new WinButton(WinButton::Maximize, this);
    closeBtn_ = new WinButton(WinButton::Close, this);
    connect(minBtn_, &WinButton::clicked, this, [this] { window()->showMinimized(); });
    connect(maxBtn_, &WinButton::clicked, this, [this] {
        WindowChrome::toggleMaximized(window());
        // Synced at once as well, without waiting for the window's state-change event.
        syncWindowState();
    });
    connect(closeBtn_, &WinButton::clicked, this, [this] { window()->close(); });
    l->addWidget(minBtn_, 0, Qt::AlignTop);
    l->addWidget(maxBtn_, 0, Qt::AlignTop);
    l->addWidget(closeBtn_, 0, Qt::AlignTop);

    // Visibility follows the setting at construction and again on every settings change.
    auto sync = [this] { setVisible(SettingsController::instance().desktopTitlebar()); };
    connect(&SettingsController::instance(), &SettingsController::changed, this, sync);
    sync();
}

void WindowButtons::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    QWidget* w = window();
    // The top-level window is known only once the buttons are shown, and it may change if they are
    // reparented. The filter moves from the old window to the new one, and the QPointer becomes
    // null if the old window was deleted.
    if (w != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        w->installEventFilter(this);
    }
    syncWindowState();
}

bool WindowButtons::eventFilter(QObject* o, QEvent* e)
{
    // State changes made elsewhere (the drag zone's double click, the window menu, the system)
    // reach the button through this filter.
    if (o == watchedWindow_ && e->type() == QEvent::WindowStateChange) syncWindowState();
    return QWidget::eventFilter(o, e);
}

void WindowButtons::syncWindowState()
{
    maximized_ = window()->isMaximized();
    maxBtn_->setMaximized(maximized_);
}
