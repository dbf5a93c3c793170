/*
 * Declares the railway train lookup widget: a date chip and two query forms, one by train number
 * and one by from and to stations, each with its own spinner button. A status view, a hint label
 * and a result list sit below the forms, and showRows fills the list while clearRows empties it.
 */
#pragma once
#include "ui/kit/Pickers.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class Chip;
class LoadRunner;
class QLabel;
class QLineEdit;
class StateView;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class SpinnerButton;
namespace dailyfetch {
class TrainClient;
}
namespace train_query {
struct Row;
}

// Railway trains on a chosen date, by train number or between two stations.
class TrainQueryTool : public QWidget {
    Q_OBJECT
public:
    explicit TrainQueryTool(QWidget* parent = nullptr);
    ~TrainQueryTool() override;
    // Replaces the default pickDateDialog held in datePicker_; the picker is taken by value and
    // moved in.
    void setDatePicker(DatePicker picker) { datePicker_ = std::move(picker); }
    QDate date() const { return date_; }

private:
    QWidget* buildNumberForm();
    QWidget* buildStationForm();
    void query();
    void pickDate();
    void setLoading(bool on);
    void showRows(const QList<train_query::Row>& rows);
    void clearRows();

    QTabBar* tabs_;
    QStackedWidget* forms_;
    Chip* dateChip_;
    QLineEdit* number_;
    QLineEdit* from_;
    QLineEdit* to_;
    SpinnerButton* numberButton_;
    SpinnerButton* stationButton_;
    StateView* status_;
    QLabel* hint_;
    QWidget* results_;
    QVBoxLayout* resultList_;
    LoadRunner* loads_;
    QPointer<dailyfetch::TrainClient> client_;  // the current load's; it goes with the load
    QHash<QString, QString> stations_;
    QDate date_;
    DatePicker datePicker_ = pickDateDialog;
};
