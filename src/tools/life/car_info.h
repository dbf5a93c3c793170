/*
 * Declares the car lookup screen; its only public member is the constructor, and queries start
 * from the button or Enter inside the widget.
 */
#pragma once
#include <QWidget>

class LoadRunner;
class QLineEdit;
class StateView;
class QVBoxLayout;
class SpinnerButton;
namespace car_info {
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
    void showRows(const QList<car_info::Row>& rows);
    void clearRows();

    QLineEdit* keyword_;
    SpinnerButton* button_;
    StateView* status_;
    QVBoxLayout* resultList_;
    bool configured_;
    LoadRunner* loads_;
};
