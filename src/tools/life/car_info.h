#pragma once
#include <QWidget>

class QLineEdit;
class StateView;
class QVBoxLayout;
class RequestGuard;
class SpinnerButton;
class WorkerRunner;
namespace carinfo {
struct Row;
}

// Car models by brand or model name, with their prices.
class CarInfoTool : public QWidget {
    Q_OBJECT
public:
    explicit CarInfoTool(QWidget* parent = nullptr);

private:
    void query();
    void setLoading(bool on);
    void showRows(const QList<carinfo::Row>& rows);
    void clearRows();

    QLineEdit* keyword_;
    SpinnerButton* button_;
    StateView* status_;
    QVBoxLayout* resultList_;
    bool configured_;
    RequestGuard* guard_;
    WorkerRunner* runner_;
};
