#pragma once
#include <QWidget>

class LoadRunner;
class StateView;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SpinnerButton;
namespace domain_price {
struct Merged;
}

// Registration, renewal and transfer prices of one top-level domain from two
// live price services, cheapest registrar first.
class DomainPriceTool : public QWidget {
    Q_OBJECT
public:
    explicit DomainPriceTool(QWidget* parent = nullptr);

private:
    void query();
    void setLoading(bool on);
    void showMerged(const domain_price::Merged& merged);

    QLineEdit* input_;
    SpinnerButton* queryButton_;
    QLabel* sources_;
    StateView* status_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    LoadRunner* loads_;
};
