#pragma once
#include <QWidget>

class ApiHealthIndicator;
class NavButton;

// Page indices of the shell.
namespace ShellPage {
enum : int { welcome = 0, catalogue = 1, logs = 2, settings = 3, about = 4, serviceStatus = 5 };
}

// Header shared by the drawers: app icon, name and version.
class DrawerHeader : public QWidget {
    Q_OBJECT
public:
    explicit DrawerHeader(QWidget* parent = nullptr);
};

// The desktop layout's navigation column (260 wide).
class DesktopDrawerContent : public QWidget {
    Q_OBJECT
public:
    explicit DesktopDrawerContent(QWidget* parent = nullptr);
    void setCurrentPage(int page);
    ApiHealthIndicator* healthIndicator() const { return health_; }
    QList<NavButton*> entries() const { return entries_; }
signals:
    void pageRequested(int page);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<NavButton*> entries_;  // index = page (0..4)
    ApiHealthIndicator* health_;
};

// The tablet layout's collapsed rail (80 wide).
class RailBar : public QWidget {
    Q_OBJECT
public:
    explicit RailBar(QWidget* parent = nullptr);
    void setCurrentPage(int page);
    QList<NavButton*> items() const { return items_; }
signals:
    void pageRequested(int page);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<NavButton*> items_;  // index = page (0..4)
};

// The tablet layout's expanded drawer and the mobile drawer panel: header, in
// the mobile drawer the theme switcher, then "设置" and "关于".
class DrawerContent : public QWidget {
    Q_OBJECT
public:
    DrawerContent(bool mobile, QWidget* parent = nullptr);
    void setCurrentPage(int page);
    QList<NavButton*> themeOptions() const { return themeOptions_; }
signals:
    void pageRequested(int page);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void syncTheme();
    QList<NavButton*> entries_;       // settings, about
    QList<NavButton*> themeOptions_;  // 自动, 浅色, 深色
};
