/*
 * Declares the gold price screen. sge_ and recycle_ hold the last good result across failed loads,
 * and reload() lets callers run the same load as the refresh button.
 */
#pragma once
#include "logic/life/gold_price.h"
#include <QWidget>

class QStackedWidget;
class QTabBar;
class StateView;
namespace dailyfetch {
struct GoldResult;
}
class LoadRunner;
namespace dailyui {
class CardList;
}

// The exchange's delayed benchmark quotes and gold recycling prices, on two tabs.
class GoldPriceTool : public QWidget {
    Q_OBJECT
public:
    explicit GoldPriceTool(QWidget* parent = nullptr);
    void reload() { load(); }

private:
    void load();
    void show(const dailyfetch::GoldResult& result);
    void rebuild();

    StateView* state_;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    dailyui::CardList* sgeList_;
    dailyui::CardList* recycleList_;
    LoadRunner* loads_;
    gold_price::SgeData sge_;
    QList<gold_price::RecycleQuote> recycle_;
};
