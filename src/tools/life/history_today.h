#pragma once
#include "logic/life/history_today.h"
#include <QDate>
#include <QWidget>
#include <functional>

class QLabel;
class StateView;
class LoadRunner;
namespace dailyui {
class CardList;
}

// Events, births and deaths of today's calendar day in past years.
class HistoryTodayTool : public QWidget {
    Q_OBJECT
public:
    explicit HistoryTodayTool(QWidget* parent = nullptr);
    // The day shown; tests fix it.
    void setClock(std::function<QDate()> today) { today_ = std::move(today); }
    void reload() { load(); }

private:
    void load();
    void show(const QDate& day, const history_today::Feed& feed);

    StateView* state_;
    QLabel* title_;
    QLabel* empty_;
    dailyui::CardList* list_;
    LoadRunner* loads_;
    std::function<QDate()> today_;
};
