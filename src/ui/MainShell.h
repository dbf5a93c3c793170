#pragma once
#include "class/ApiHealthState.h"
#include "core/AppEnums.h"
#include <QWidget>

class ApiHealthIndicator;
class DesktopAppBar;
class DesktopDrawerContent;
class DrawerContent;
class HomePage;
class InnerDrawer;
class NavButton;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;
class RailBar;
class WelcomePage;

// The frame of the main window: title bar with search, navigation, and the
// content area showing one of six pages. Three layouts by window width,
// switched live on resize without losing the page.
class MainShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 6;
    explicit MainShell(QWidget* parent = nullptr);

    // The single way to change pages.
    void setPage(int index);
    int currentPage() const { return page_; }
    static QString pageTitle(int index);
    LayoutMode layoutMode() const { return mode_; }
    bool navigationExpanded() const { return expanded_; }
    void setNavigationExpanded(bool expanded);
    // Cycles the theme mode system -> light -> dark -> system.
    void toggleTheme();
    // Installs the real page for an index (replacing its placeholder).
    void setPageWidget(int index, QWidget* page);
    QWidget* pageWidget(int index) const;
    void setHealth(ApiHealthState state);

    DesktopAppBar* appBar() const { return appBar_; }
    HomePage* homePage() const { return home_; }
    WelcomePage* welcomePage() const { return welcome_; }
    InnerDrawer* innerDrawer() const { return drawer_; }
    ApiHealthIndicator* healthIndicator() const;
    RailBar* railBar() const { return rail_; }
    QList<NavButton*> bottomBarItems() const { return bottomItems_; }
    int bottomBarHighlight() const;
    QString mobileTitle() const;

signals:
    void toolRequested(const QString& id);
    void mobileSearchRequested();
    void quickSettingsRequested();
    void pageChanged(int index);

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void applyLayout(LayoutMode mode);
    void syncNavigation();
    void onSearchChanged(const QString& text);
    QWidget* buildMobileBar();
    QWidget* buildBottomBar();

    int page_ = 0;
    bool expanded_ = false;
    LayoutMode mode_ = LayoutMode::tablet;
    bool layoutApplied_ = false;

    DesktopAppBar* appBar_;
    InnerDrawer* drawer_;
    QWidget* mobileBar_;
    QLabel* mobileTitle_;
    QToolButton* mobileSearchBtn_;
    DesktopDrawerContent* desktopNav_;
    QWidget* tabletNav_;
    RailBar* rail_;
    DrawerContent* tabletDrawer_;
    QVariantAnimation* tabletAnim_;
    QWidget* divider_;
    QStackedWidget* pages_;
    QWidget* bottomBar_;
    QList<NavButton*> bottomItems_;
    DrawerContent* mobilePanel_;
    WelcomePage* welcome_;
    HomePage* home_;
};
