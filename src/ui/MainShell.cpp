/*
 * Builds the main window's frame and keeps every navigation surface in step with one current page
 * index. The constructor assembles an app bar, an inner drawer holding the content (mobile bar,
 * desktop or tablet navigation, a page stack and a bottom bar) and the mobile drawer panel.
 * setPage is the path that changes page_, and syncNavigation then pushes that index to the stack,
 * the titles and each navigation widget. applyLayout shows only the parts that belong to the
 * current width mode and resets the tablet column, and resizeEvent reaches it only when the mode
 * changes. Stack positions must equal page indices, because page_ goes straight to
 * setCurrentIndex.
 */
#include "ui/MainShell.h"
#include "controller/SettingsController.h"
#include "controller/ToolController.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "core/Icons.h"
#include "core/Language.h"
#include "service/ApiHealthWatcher.h"
#include "service/RemoteConfigService.h"
#include "ui/ActivityHooks.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/PageBar.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Surfaces.h"
#include "ui/pages/HomePage.h"
#include "ui/pages/LogPage.h"
#include "ui/pages/ServiceStatusPage.h"
#include "ui/pages/WelcomePage.h"
#include "ui/widgets/ApiHealthIndicator.h"
#include "ui/widgets/DesktopAppBar.h"
#include "ui/widgets/InnerDrawer.h"
#include "ui/widgets/NavButton.h"
#include "ui/widgets/NavigationPanels.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {
// Title-only page, centred and marked muted, used by the constructor's loop for indices without a
// dedicated page class; setPageWidget can later replace it.
class PlaceholderPage : public QWidget {
public:
    PlaceholderPage(const QString& title, QWidget* parent) : QWidget(parent)
    {
        auto* l = new QVBoxLayout(this);
        auto* label = new QLabel(title, this);
        QFont f = label->font();
        f.setPixelSize(22);
        f.setWeight(QFont::DemiBold);
        label->setFont(f);
        label->setProperty("muted", true);
        l->addWidget(label, 0, Qt::AlignCenter);
    }
};


// The tablet navigation column: its children keep their own width and fill the
// height, so the column can animate its width and clip them.
class NavColumn : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Each direct child gets the full column height but keeps its own width, so as the column
    // narrows during the animation the 260-px drawer is clipped rather than squeezed.
    void resizeEvent(QResizeEvent*) override
    {
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setGeometry(0, 0, child->width(), height());
    }
};

// Bottom bar background: the container colour, plus a one-pixel outline-colour line along the top
// edge that separates it from the pages.
class BottomBarBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.fillRect(rect(), t.surfaceContainer);
        p.fillRect(QRect(0, 0, width(), 1), t.outlineVariant);
    }
};
}  // namespace

MainShell::MainShell(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainShell"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    appBar_ = new DesktopAppBar(this);
    connect(appBar_, &DesktopAppBar::searchChanged, this, &MainShell::onSearchChanged);
    // Home button: in the tablet layout it toggles the navigation column; in the other layouts it
    // goes to the welcome page.
    connect(appBar_, &DesktopAppBar::homeClicked, this, [this] {
        if (mode_ == LayoutMode::tablet) setNavigationExpanded(!expanded_);
        else setPage(ShellPage::welcome);
    });
    connect(appBar_, &DesktopAppBar::quickSettingsClicked, this, &MainShell::quickSettingsRequested);
    root->addWidget(appBar_);

    drawer_ = new InnerDrawer(this);
    root->addWidget(drawer_, 1);

    // Main content: mobile bar, navigation + pages, bottom bar.
    auto* content = new QWidget(drawer_);
    content->setObjectName(QStringLiteral("shellContent"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // buildMobileBar also sets mobileTitle_ and mobileSearchBtn_, which syncNavigation reads at
    // the end of the constructor, so it must run before that call; the bar is created on this and
    // then reparented into the content.
    mobileBar_ = buildMobileBar();
    mobileBar_->setParent(content);
    contentLayout->addWidget(mobileBar_);

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    desktopNav_ = new DesktopDrawerContent(content);
    connect(desktopNav_, &DesktopDrawerContent::pageRequested, this, &MainShell::setPage);
    body->addWidget(desktopNav_);

    tabletNav_ = new NavColumn(content);
    // The column starts at rail width, 80; the 260-px drawer stays hidden until expansion, and the
    // animation moves the width between these two numbers.
    tabletNav_->setFixedWidth(80);
    rail_ = new RailBar(tabletNav_);
    tabletDrawer_ = new DrawerContent(false, tabletNav_);
    tabletDrawer_->setFixedWidth(260);
    tabletDrawer_->hide();
    connect(rail_, &RailBar::pageRequested, this, &MainShell::setPage);
    connect(tabletDrawer_, &DrawerContent::pageRequested, this, &MainShell::setPage);
    tabletAnim_ = new QVariantAnimation(this);
    tabletAnim_->setDuration(250);
    tabletAnim_->setEasingCurve(QEasingCurve::InOutCubic);
    // Each frame sets the column width and re-fits both children to the current height; because
    // they keep their own widths, a frame at width 170 shows the left 170 px of the drawer over
    // the rail.
    connect(tabletAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        tabletNav_->setFixedWidth(v.toInt());
        rail_->setGeometry(0, 0, 80, tabletNav_->height());
        tabletDrawer_->setGeometry(0, 0, 260, tabletNav_->height());
    });
    // Visibility is settled only when the animation ends: after a collapse the rail is shown and
    // the drawer hidden, after an expansion the reverse.
    connect(tabletAnim_, &QVariantAnimation::finished, this, [this] {
        rail_->setVisible(!expanded_);
        tabletDrawer_->setVisible(expanded_);
    });
    body->addWidget(tabletNav_);
    divider_ = new Divider(Qt::Vertical, content);
    body->addWidget(divider_);

    pages_ = new QStackedWidget(content);
    pages_->setObjectName(QStringLiteral("shellPages"));
    welcome_ = new WelcomePage(pages_);
    home_ = new HomePage(pages_);
    pages_->addWidget(welcome_);
    pages_->addWidget(home_);
    // Indices 0 and 1 were added above, so every widget's stack position equals its page index;
    // the remaining indices get a log page, a status page or a title-only page.
    for (int i = 2; i < kPageCount; ++i) {
        if (i == ShellPage::logs)
            pages_->addWidget(new LogPage(pages_));
        else if (i == ShellPage::serviceStatus)
            pages_->addWidget(new ServiceStatusPage(pages_));
        else
            pages_->addWidget(new PlaceholderPage(pageTitle(i), pages_));
    }
    connect(welcome_, &WelcomePage::toolRequested, this, &MainShell::toolRequested);
    connect(home_, &HomePage::toolRequested, this, &MainShell::toolRequested);
    body->addWidget(pages_, 1);
    contentLayout->addLayout(body, 1);

    bottomBar_ = buildBottomBar();
    bottomBar_->setParent(content);
    contentLayout->addWidget(bottomBar_);

    mobilePanel_ = new DrawerContent(true, drawer_);
    connect(mobilePanel_, &DrawerContent::pageRequested, this, &MainShell::setPage);
    drawer_->setPanel(mobilePanel_);
    drawer_->setContent(content);

    // Ctrl+K focuses the title-bar search (not in the mobile layout, which has none).
    auto* focusSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    focusSearch->setContext(Qt::WindowShortcut);
    focusSearch->setAutoRepeat(true);
    connect(focusSearch, &QShortcut::activated, this, [this] {
        if (mode_ == LayoutMode::mobile) return;
        appBar_->searchField()->setFocus(Qt::ShortcutFocusReason);
        appBar_->searchField()->selectAll();
    });

    // The health indicator and the welcome chip follow the endpoints' overall
    // health; the welcome announcement follows the remote update information.
    auto* health = new ApiHealthWatcher(this);
    connect(health, &ApiHealthWatcher::overallChanged, this, &MainShell::setHealth);
    // Applies the watcher's current state at once instead of waiting for a later overallChanged.
    setHealth(health->overall());
    auto showAnnouncement = [this] {
        const auto& info = RemoteConfigService::instance().updateInfo();
        // With no update information the announcement is cleared with an empty string.
        welcome_->setAnnouncement(info ? info->homeNotes : QString());
    };
    connect(&RemoteConfigService::instance(), &RemoteConfigService::changed, this, showAnnouncement);
    showAnnouncement();

    ActivityHooks::info(QStringLiteral("应用启动"), QStringLiteral("app"));
    // Forces a first layout for a width of 1080 before any resize arrives; layoutApplied_ is still
    // false here, so applyLayout runs even when that mode equals the default mode_.
    applyLayout(Dimensions::layoutMode(1080));
    syncNavigation();
}

// Index 0 and any unmatched index, including out-of-range ones, fall through to the home title.
QString MainShell::pageTitle(int index)
{
    switch (index) {
    case 1: return QStringLiteral("工具箱");
    case 2: return QStringLiteral("日志");
    case 3: return lang().settings();
    case 4: return lang().about();
    case 5: return QStringLiteral("服务状态");
    default: break;
    }
    return lang().home();
}

void MainShell::setPage(int index)
{
    // Out-of-range requests land on the welcome page: setPage(-1) and setPage(6) both show it.
    if (index < 0 || index >= kPageCount) index = ShellPage::welcome;
    // The activity entry and pageChanged happen only on a real change; selecting the current page
    // again still closes the drawer, collapses the tablet column and resyncs.
    if (index != page_) ActivityHooks::info(QStringLiteral("切换到 ") + pageTitle(index), QStringLiteral("nav"));
    const bool changed = index != page_;
    page_ = index;
    // The mobile drawer is closed when it is even partly open, so picking a page from its panel
    // also dismisses it.
    if (drawer_->progress() > 0) drawer_->closeDrawer();
    setNavigationExpanded(false);
    syncNavigation();
    if (changed) emit pageChanged(index);
}

void MainShell::setNavigationExpanded(bool expanded)
{
    // expanded_ is stored in every mode, but only the tablet layout resizes anything; applyLayout
    // resets it to false on each mode switch.
    if (expanded == expanded_) return;
    expanded_ = expanded;
    if (mode_ != LayoutMode::tablet) return;
    const int target = expanded ? 260 : 80;
    // Stopping first lets a reversal start from the column's current width: collapsing at width
    // 150 animates 150 to 80 instead of jumping.
    tabletAnim_->stop();
    if (expanded) {
        // The drawer is shown and raised before the column widens, so it covers the rail as the
        // column grows; the rail is hidden only by the finished handler.
        tabletDrawer_->show();
        tabletDrawer_->raise();
    }
    // With animations off, or while the shell is hidden, the end state is applied at once, using
    // the same widths, visibility and geometry the frame and finished handlers would produce.
    if (!SettingsController::instance().animationsEnabled() || !isVisible()) {
        tabletNav_->setFixedWidth(target);
        rail_->setVisible(!expanded);
        tabletDrawer_->setVisible(expanded);
        rail_->setGeometry(0, 0, 80, tabletNav_->height());
        tabletDrawer_->setGeometry(0, 0, 260, tabletNav_->height());
        return;
    }
    tabletAnim_->setStartValue(tabletNav_->width());
    tabletAnim_->setEndValue(target);
    tabletAnim_->start();
}

void MainShell::toggleTheme()
{
    SettingsController& s = SettingsController::instance();
    const AppThemeMode next = s.themeMode() == AppThemeMode::system ? AppThemeMode::light
                              : s.themeMode() == AppThemeMode::light ? AppThemeMode::dark
                                                                      : AppThemeMode::system;
    s.setThemeMode(next);
}

void MainShell::setPageWidget(int index, QWidget* page)
{
    // Indices outside the page range are ignored without any change.
    if (index < 0 || index >= kPageCount) return;
    QWidget* old = pages_->widget(index);
    // Inserting at index moves the old widget to index+1 before it is removed, so the new page
    // ends up exactly at index; setCurrentIndex then re-shows page_, because removal can change
    // the current widget.
    pages_->insertWidget(index, page);
    pages_->removeWidget(old);
    old->deleteLater();
    pages_->setCurrentIndex(page_);
}

QWidget* MainShell::pageWidget(int index) const { return pages_->widget(index); }

void MainShell::setHealth(ApiHealthState state)
{
    desktopNav_->healthIndicator()->setState(state);
    welcome_->setHealth(state);
}

ApiHealthIndicator* MainShell::healthIndicator() const { return desktopNav_->healthIndicator(); }

// The bottom bar has five items for pages 0 to 4; any higher page, such as 5, highlights the last
// item.
int MainShell::bottomBarHighlight() const { return std::clamp(page_, 0, 4); }
QString MainShell::mobileTitle() const { return mobileTitle_->text(); }

void MainShell::onSearchChanged(const QString& text)
{
    ToolController::instance().setSearchQuery(text);
    // Typing switches to the catalogue only when another page is shown; calling setPage on every
    // keystroke would close the drawer and collapse the navigation each time.
    if (page_ != ShellPage::catalogue) setPage(ShellPage::catalogue);
}

void MainShell::syncNavigation()
{
    pages_->setCurrentIndex(page_);
    const QString title = pageTitle(page_);
    appBar_->setTitle(title);
    mobileTitle_->setText(title);
    // The mobile search button is offered only on the catalogue page.
    mobileSearchBtn_->setVisible(page_ == ShellPage::catalogue);
    desktopNav_->setCurrentPage(page_);
    rail_->setCurrentPage(page_);
    tabletDrawer_->setCurrentPage(page_);
    mobilePanel_->setCurrentPage(page_);
    for (int i = 0; i < bottomItems_.size(); ++i) bottomItems_[i]->setSelected(i == bottomBarHighlight());
}

void MainShell::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // applyLayout returns early unless the mode changes, so resizing within one mode keeps the
    // tablet column's expansion; the home page is told every new width.
    applyLayout(Dimensions::layoutMode(width()));
    home_->setWindowWidth(width());
}

void MainShell::applyLayout(LayoutMode mode)
{
    if (layoutApplied_ && mode == mode_) return;
    layoutApplied_ = true;
    mode_ = mode;
    // Updates are suspended while many children change visibility, so the switch is painted once
    // at the end.
    setUpdatesEnabled(false);
    const bool mobile = mode == LayoutMode::mobile;
    appBar_->setVisible(!mobile);
    mobileBar_->setVisible(mobile);
    bottomBar_->setVisible(mobile);
    desktopNav_->setVisible(mode == LayoutMode::desktop);
    tabletNav_->setVisible(mode == LayoutMode::tablet);
    divider_->setVisible(!mobile);
    drawer_->setDrawerEnabled(mobile);
    tabletAnim_->stop();
    // Every applied mode switch collapses the tablet column to rail width without animation,
    // whatever mode it comes from.
    expanded_ = false;
    tabletNav_->setFixedWidth(80);
    rail_->setVisible(true);
    tabletDrawer_->setVisible(false);
    rail_->setGeometry(0, 0, 80, tabletNav_->height());
    appBar_->homeButton()->setToolTip(QStringLiteral("首页"));
    setUpdatesEnabled(true);
}

QWidget* MainShell::buildMobileBar()
{
    auto* bar = new PageBar(this);
    bar->setObjectName(QStringLiteral("mobileTopBar"));
    bar->setLeading(QStringLiteral("menu"), QStringLiteral("菜单"));
    connect(bar, &PageBar::backRequested, this, [this] {
        // The leading button toggles the drawer, treating it as open once it is more than half
        // revealed.
        if (drawer_->progress() > 0.5) drawer_->closeDrawer();
        else drawer_->openDrawer();
    });
    mobileTitle_ = bar->titleLabel();
    mobileSearchBtn_ = makeIconButton(QStringLiteral("search"), lang().searchTools(), bar, 44, 24);
    connect(mobileSearchBtn_, &QToolButton::clicked, this, &MainShell::mobileSearchRequested);
    QToolButton* more = makeIconButton(QStringLiteral("more_vert"), QStringLiteral("更多"), bar, 44, 24);
    connect(more, &QToolButton::clicked, this, [this, more] {
        QMenu m(this);
        // The theme action shows the icon of the opposite look: light_mode while the current theme
        // is dark, dark_mode otherwise.
        const bool dark = AppThemes::current().light == false;
        const QColor c = AppThemes::current().onSurfaceVariant;
        m.addAction(Icons::icon(dark ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"), c, 20),
                    QStringLiteral("切换主题"), this, &MainShell::toggleTheme);
        m.addAction(Icons::icon(QStringLiteral("settings"), c, 20), QStringLiteral("设置"), this,
                    [this] { setPage(ShellPage::settings); });
        m.addAction(Icons::icon(QStringLiteral("info_outline"), c, 20), QStringLiteral("关于"), this,
                    [this] { setPage(ShellPage::about); });
        // exec blocks until the menu closes; the menu opens below the button's bottom-left corner
        // and is destroyed when the lambda returns.
        m.exec(more->mapToGlobal(QPoint(0, more->height())));
    });
    bar->addAction(mobileSearchBtn_);
    bar->addAction(more);
    return bar;
}

QWidget* MainShell::buildBottomBar()
{
    auto* bar = new BottomBarBackground(this);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFixedHeight(64);
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(8, 4, 8, 4);
    l->setSpacing(0);
    const QList<std::pair<QString, QString>> items = {{QStringLiteral("home"), QStringLiteral("首页")},
                                                      {QStringLiteral("build"), QStringLiteral("工具箱")},
                                                      {QStringLiteral("receipt_long"), QStringLiteral("日志")},
                                                      {QStringLiteral("settings"), QStringLiteral("设置")},
                                                      {QStringLiteral("info_outline"), QStringLiteral("关于")}};
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new NavButton(items[i].first, items[i].second, NavButton::Rail, bar);
        // Only the fifth item gets a separate glyph for its selected state.
        if (i == 4) b->setSelectedGlyph(QStringLiteral("info"));
        // Button i requests page i, so the item order must follow the page indices 0 to 4.
        connect(b, &NavButton::clicked, this, [this, i] { setPage(i); });
        bottomItems_ << b;
        l->addWidget(b, 1);
    }
    return bar;
}

void MainShell::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    // The theme's page background is used only when valid; otherwise the plain surface colour
    // fills the shell.
    p.fillRect(rect(), t.pageBackground.isValid() ? t.pageBackground : t.surface);
}
