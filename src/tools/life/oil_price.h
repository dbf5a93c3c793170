/*
 * Declares the fuel-price tool widget. It keeps the last retail data and an optional announcement
 * as members, so a failed reload can still redraw them. reload is the public way into the private
 * load.
 */
#pragma once
#include "logic/life/oil_price.h"
#include <QWidget>
#include <optional>

class StateView;
namespace dailyfetch {
struct OilResult;
}
class LoadRunner;
namespace dailyui {
class CardList;
}

// Retail fuel prices of every region, under the commission's latest
// fuel-price announcement.
class OilPriceTool : public QWidget {
    Q_OBJECT
public:
    explicit OilPriceTool(QWidget* parent = nullptr);
    void reload() { load(); }

private:
    void load();
    void show(const dailyfetch::OilResult& result);
    void rebuild();

    StateView* state_;
    dailyui::CardList* list_;
    LoadRunner* loads_;
    oil_price::Retail retail_;
    std::optional<oil_price::Announcement> announcement_;
};
