#pragma once
#include <QWidget>

class QStackedWidget;
class QTabBar;

// Five trending lists under a scrollable tab bar: 微博, 抖音, 百度, 知乎, B站.
// A tab's list is created the first time the tab is shown and kept (with its
// timer) while the screen is open.
class HotboardTool : public QWidget {
    Q_OBJECT
public:
    explicit HotboardTool(QWidget* parent = nullptr);
    QTabBar* tabBar() const { return tabs_; }
    // The list of a tab, or nullptr while the tab has not been shown.
    QWidget* page(int index) const;

private:
    void showTab(int index);

    QTabBar* tabs_;
    QStackedWidget* stack_;
    QList<QWidget*> pages_;
};
