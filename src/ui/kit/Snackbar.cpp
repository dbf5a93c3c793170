/*
 * Shows one transient notice label per top-level window, found among the window's direct children
 * by object name and created on first use. present restyles the label from the current theme,
 * sizes and places it at the bottom centre, optionally fades it in, and starts a single-shot timer
 * that hides it. A new notice reuses the label, so it replaces the old text and restarts the
 * timer. The label filters its window's events to stay placed when the window resizes.
 */
#include "ui/kit/Snackbar.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
// The object name by which find picks out a window's label.
const char* kName = "tovikSnackbar";

class SnackbarLabel : public QLabel {
public:
    explicit SnackbarLabel(QWidget* window) : QLabel(window), hideTimer_(new QTimer(this))
    {
        setObjectName(QLatin1String(kName));
        // Clicks pass through the notice to the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        // One line; place caps the width at the window's width minus 32.
        setWordWrap(false);
        hideTimer_->setSingleShot(true);
        // The text is cleared along with hiding, so a hidden label holds no stale notice.
        connect(hideTimer_, &QTimer::timeout, this, [this] {
            hide();
            setText(QString());
        });
        window->installEventFilter(this);
    }

    void present(const QString& text, int ms)
    {
        const AppTheme& t = AppThemes::current();
        // Rebuilt on each notice, so a theme change since the last one is applied.
        setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:8px;padding:12px 20px;font-size:14px;}")
                          .arg(t.inverseSurface.name(QColor::HexArgb), t.onInverseSurface.name(QColor::HexArgb)));
        setText(text);
        adjustSize();
        place();
        raise();
        show();
        if (SettingsController::instance().animationsEnabled()) {
            auto* effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
            auto* anim = new QPropertyAnimation(effect, "opacity", this);
            anim->setDuration(150);
            anim->setStartValue(0.0);
            anim->setEndValue(1.0);
            // The effect is dropped when the fade ends, so the label paints without it afterwards.
            connect(anim, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
            anim->start(QAbstractAnimation::DeleteWhenStopped);
        }
        // start restarts a running timer, so a replacing notice gets its full duration.
        hideTimer_->start(ms);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only a visible notice is moved; present places it again anyway.
        if (o == parentWidget() && e->type() == QEvent::Resize && isVisible()) place();
        return QLabel::eventFilter(o, e);
    }

private:
    void place()
    {
        const QWidget* w = parentWidget();
        const int width = qMin(sizeHint().width(), w->width() - 32);
        resize(width, sizeHint().height());
        // Centred across the window, with its bottom edge 32 px above the window's.
        move((w->width() - width) / 2, w->height() - height() - 32);
    }
    QTimer* hideTimer_;
};

SnackbarLabel* find(QWidget* anchor, bool create)
{
    if (!anchor) return nullptr;
    QWidget* window = anchor->window();
    // Only the window's own label, not one belonging to a child widget.
    auto* label = window->findChild<SnackbarLabel*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
    // Only show creates a label; currentText just looks.
    if (!label && create) label = new SnackbarLabel(window);
    return label;
}
}  // namespace

namespace Snackbar {
void show(QWidget* anchor, const QString& text, int durationMs)
{
    if (auto* label = find(anchor, true)) label->present(text, durationMs);
}

QString currentText(QWidget* anchor)
{
    auto* label = find(anchor, false);
    // A hidden notice reports an empty string.
    return label && label->isVisible() ? label->text() : QString();
}
}  // namespace Snackbar

void copyWithNotice(QWidget* anchor, const QString& text)
{
    // The clipboard is set first; the notice then shows for 1000 ms.
    QApplication::clipboard()->setText(text);
    Snackbar::show(anchor, QStringLiteral("已复制"), 1000);
}
