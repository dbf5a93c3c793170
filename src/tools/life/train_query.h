#pragma once
#include "ui/kit/Pickers.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QWidget>

class Chip;
class QLabel;
class QLineEdit;
class StateView;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class RequestGuard;
class SpinnerButton;
class WorkerRunner;
namespace dailyfetch {
class TrainClient;
}
namespace train {
struct Row;
}

// Railway trains on a chosen date, by train number or between two stations.
class TrainQueryTool : public QWidget {
    Q_OBJECT
public:
    explicit TrainQueryTool(QWidget* parent = nullptr);
    ~TrainQueryTool() override;
    void setDatePicker(DatePicker picker) { datePicker_ = std::move(picker); }
    QDate date() const { return date_; }

private:
    QWidget* buildNumberForm();
    QWidget* buildStationForm();
    void query();
    void pickDate();
    void setLoading(bool on);
    void showRows(const QList<train::Row>& rows);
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
    RequestGuard* guard_;
    WorkerRunner* runner_;
    dailyfetch::TrainClient* client_ = nullptr;
    QHash<QString, QString> stations_;
    QDate date_;
    DatePicker datePicker_ = pickDateDialog;
};
