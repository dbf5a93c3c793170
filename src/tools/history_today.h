#pragma once
#include "logic/history_today.h"
#include <QDate>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;
class RequestGuard;
class StateView;
class WorkerRunner;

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
    void show(const QDate& day, const history::Feed& feed);

    StateView* state_;
    QLabel* title_;
    QLabel* empty_;
    QVBoxLayout* list_;
    RequestGuard* guard_;
    WorkerRunner* runner_;
    std::function<QDate()> today_;
};
