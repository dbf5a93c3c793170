/*
 * Builds the 48 px title bar as one horizontal row: brand glyph, title, search field, a stretch,
 * the home and quick-settings buttons, then the window buttons. Search edits and button clicks are
 * re-emitted as this widget's own signals. The background is painted by paintEvent from the
 * current theme, not by the style sheet.
 */
#include "ui/widgets/DesktopAppBar.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/WindowChrome.h"
#include "ui/widgets/WinButton.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

DesktopAppBar::DesktopAppBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopAppBar"));
    setFixedHeight(48);
    // Off, so the style sheet draws no background; paintEvent fills it instead.
    setAttribute(Qt::WA_StyledBackground, false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(8);

    auto* inbox = new GlyphLabel(QStringLiteral("inbox"), 22, Tone::primary, this);
    title_ = new QLabel(this);
    // Mouse presses over the title pass through to the bar itself.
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
    // Every text change, including the clear button emptying the field, goes out as searchChanged.
    connect(search_, &QLineEdit::textChanged, this, &DesktopAppBar::searchChanged);

    homeBtn_ = makeIconButton(QStringLiteral("home"), QStringLiteral("首页"), this);
    tuneBtn_ = makeIconButton(QStringLiteral("tune"), QStringLiteral("快捷设置"), this);
    connect(homeBtn_, &QToolButton::clicked, this, &DesktopAppBar::homeClicked);
    connect(tuneBtn_, &QToolButton::clicked, this, &DesktopAppBar::quickSettingsClicked);

    windowButtons_ = new WindowButtons(this);
    WindowChrome::makeDragZone(this);

    layout->addWidget(inbox);
    layout->addWidget(title_);
    layout->addSpacing(16);
    layout->addWidget(search_);
    layout->addStretch(1);
    layout->addWidget(homeBtn_);
    layout->addWidget(tuneBtn_);
    layout->addSpacing(8);
    // Aligned to the top, so the window buttons sit at the bar's upper edge rather than centred in
    // its height.
    layout->addWidget(windowButtons_, 0, Qt::AlignTop);
}

void DesktopAppBar::setTitle(const QString& title) { title_->setText(title); }
QString DesktopAppBar::title() const { return title_->text(); }

WinButton* DesktopAppBar::maximizeButton() const { return windowButtons_->maximizeButton(); }
bool DesktopAppBar::windowMaximized() const { return window()->isMaximized(); }

void DesktopAppBar::toggleMaximized()
{
    WindowChrome::toggleMaximized(window());
    // Resyncs the window buttons after the toggle, so they match the new window state.
    windowButtons_->syncWindowState();
}

void DesktopAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppTheme& t = AppThemes::current();
    // An invalid titleBarBackground means the theme sets none, so the surface colour is used.
    p.fillRect(rect(), t.titleBarBackground.isValid() ? t.titleBarBackground : t.surface);
}
