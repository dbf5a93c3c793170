/*
 * Declares the earthquake list screen. Its refresh timer, ripple animation and clock are reachable
 * from outside, so callers can inspect them or fix the time, and reload() runs the same load as
 * the timer and refresh button.
 */
#pragma once
#include "logic/life/earthquake_info.h"
#include <QWidget>
#include <functional>

class BusySpinner;
class QLabel;
class QTimer;
class QVariantAnimation;
class StateView;
class LoadRunner;
namespace dailyui {
class CardList;
}

// The latest earthquakes worldwide, refreshed every five minutes.
class EarthquakeInfoTool : public QWidget {
    Q_OBJECT
public:
    explicit EarthquakeInfoTool(QWidget* parent = nullptr);
    // The clock behind "N分钟前" (milliseconds since 1970); tests fix it.
    void setClock(std::function<qint64()> now) { now_ = std::move(now); }
    void reload() { load(); }
    QTimer* refreshTimer() const { return timer_; }
    QVariantAnimation* rippleAnimation() const { return ripple_; }

private:
    void load();
    void show(const earthquake_info::Feed& feed);
    void rebuild();

    StateView* state_;
    QLabel* title_;
    BusySpinner* ring_;
    dailyui::CardList* list_;
    QTimer* timer_;
    QVariantAnimation* ripple_;
    LoadRunner* loads_;
    // The last successfully loaded items; they survive failed loads and are what rebuild draws.
    QList<earthquake_info::Item> items_;
    bool loading_ = false;
    std::function<qint64()> now_;
};
