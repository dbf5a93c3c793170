#pragma once
#include <QWidget>

class LoadRunner;
class QLineEdit;
class QVBoxLayout;
class SpinnerButton;
namespace carinfo {
struct Row;
}
namespace dailylookup {
class QueryStatus;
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
    dailylookup::QueryStatus* status_;
    QVBoxLayout* resultList_;
    bool configured_;
    LoadRunner* loads_;
};
