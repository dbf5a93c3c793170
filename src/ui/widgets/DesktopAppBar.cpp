#include "ui/widgets/DesktopAppBar.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/Glyph.h"
#include "ui/widgets/WinButton.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace {
// Icon button whose glyph follows the theme: it re-renders on palette changes.
class ThemedIconButton : public QToolButton {
public:
    ThemedIconButton(const QString& glyph, int glyphSize, QWidget* parent)
        : QToolButton(parent), glyph_(glyph), glyphSize_(glyphSize)
    {
        refresh();
    }
    void refresh() { setIcon(Icons::icon(glyph_, toneColor(Tone::icon, AppThemes::current()), glyphSize_)); }

protected:
    void changeEvent(QEvent* e) override
    {
        QToolButton::changeEvent(e);
        if (e->type() == QEvent::PaletteChange) refresh();
    }

private:
    QString glyph_;
    int glyphSize_;
};
}  // namespace

QToolButton* makeIconButton(const QString& glyph, const QString& tooltip, QWidget* parent, int size, int glyphSize)
{
    auto* b = new ThemedIconButton(glyph, glyphSize, parent);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    b->setFixedSize(size, size);
    b->setIconSize(QSize(glyphSize, glyphSize));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::TabFocus);
    b->setProperty("round", true);
    return b;
}

DesktopAppBar::DesktopAppBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopAppBar"));
    setFixedHeight(48);
    setAttribute(Qt::WA_StyledBackground, false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(8);

    auto* inbox = new GlyphLabel(QStringLiteral("inbox"), 22, Tone::primary, this);
    title_ = new QLabel(this);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont tf = title_->font();
    tf.setPixelSize(15);
    tf.setWeight(QFont::DemiBold);
    title_->setFont(tf);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("titleSearch"));
    search_->setFixedSize(280, 34);
    search_->setPlaceholderText(QStringLiteral("搜索工具... (Ctrl+K)"));
    search_->setClearButtonEnabled(true);
    search_->setProperty("variant", QStringLiteral("search"));
    addSearchGlyph(search_);
    connect(search_, &QLineEdit::textChanged, this, &DesktopAppBar::searchChanged);

    homeBtn_ = makeIconButton(QStringLiteral("home"), QStringLiteral("首页"), this);
    tuneBtn_ = makeIconButton(QStringLiteral("tune"), QStringLiteral("快捷设置"), this);
    connect(homeBtn_, &QToolButton::clicked, this, &DesktopAppBar::homeClicked);
    connect(tuneBtn_, &QToolButton::clicked, this, &DesktopAppBar::quickSettingsClicked);

    minBtn_ = new WinButton(WinButton::Minimize, this);
    maxBtn_ = new WinButton(WinButton::Maximize, this);
    closeBtn_ = new WinButton(WinButton::Close, this);
    connect(minBtn_, &WinButton::clicked, this, [this] { window()->showMinimized(); });
    connect(maxBtn_, &WinButton::clicked, this, &DesktopAppBar::toggleMaximized);
    connect(closeBtn_, &WinButton::clicked, this, [this] { window()->close(); });

    layout->addWidget(inbox);
    layout->addWidget(title_);
    layout->addSpacing(16);
    layout->addWidget(search_);
    layout->addStretch(1);
    layout->addWidget(homeBtn_);
    layout->addWidget(tuneBtn_);
    layout->addSpacing(8);
    layout->addWidget(minBtn_, 0, Qt::AlignTop);
    layout->addWidget(maxBtn_, 0, Qt::AlignTop);
    layout->addWidget(closeBtn_, 0, Qt::AlignTop);

    // The window buttons only make sense while the window draws no title bar of its own.
    auto syncButtons = [this] {
        const bool own = SettingsController::instance().desktopTitlebar();
        minBtn_->setVisible(own);
        maxBtn_->setVisible(own);
        closeBtn_->setVisible(own);
    };
    connect(&SettingsController::instance(), &SettingsController::changed, this, syncButtons);
    syncButtons();
}

void DesktopAppBar::setTitle(const QString& title) { title_->setText(title); }
QString DesktopAppBar::title() const { return title_->text(); }

void DesktopAppBar::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    QWidget* w = window();
    if (w != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        w->installEventFilter(this);
    }
    syncWindowState();
}

bool DesktopAppBar::eventFilter(QObject* o, QEvent* e)
{
    if (o == watchedWindow_ && e->type() == QEvent::WindowStateChange) syncWindowState();
    return QWidget::eventFilter(o, e);
}

void DesktopAppBar::syncWindowState()
{
    maximized_ = window()->isMaximized();
    maxBtn_->setMaximized(maximized_);
}

void DesktopAppBar::toggleMaximized()
{
    QWidget* w = window();
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
    syncWindowState();
}

void DesktopAppBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        pressPos_ = e->position().toPoint();
    }
    QWidget::mousePressEvent(e);
}

void DesktopAppBar::mouseMoveEvent(QMouseEvent* e)
{
    if (pressed_ && (e->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        pressed_ = false;
        if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
    }
    QWidget::mouseMoveEvent(e);
}

void DesktopAppBar::mouseReleaseEvent(QMouseEvent* e)
{
    pressed_ = false;
    QWidget::mouseReleaseEvent(e);
}

void DesktopAppBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) toggleMaximized();
    pressed_ = false;
}

void DesktopAppBar::contextMenuEvent(QContextMenuEvent* e) { showSystemMenu(e->globalPos()); }

void DesktopAppBar::showSystemMenu(const QPoint& globalPos)
{
    // Frameless windows have no native system menu here: offer the same commands.
    QWidget* w = window();
    QMenu menu(this);
    QAction* restore = menu.addAction(QStringLiteral("还原"), this, [w] { w->showNormal(); });
    restore->setEnabled(w->isMaximized());
    menu.addAction(QStringLiteral("最小化"), this, [w] { w->showMinimized(); });
    QAction* maximize = menu.addAction(QStringLiteral("最大化"), this, [w] { w->showMaximized(); });
    maximize->setEnabled(!w->isMaximized());
    menu.addSeparator();
    menu.addAction(QStringLiteral("关闭"), this, [w] { w->close(); });
    menu.exec(globalPos);
}

void DesktopAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppTheme& t = AppThemes::current();
    p.fillRect(rect(), t.titleBarBackground.isValid() ? t.titleBarBackground : t.surface);
}
