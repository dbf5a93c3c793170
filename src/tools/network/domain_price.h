#pragma once
#include <QWidget>

class StateView;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class RequestGuard;
class SpinnerButton;
namespace domainprice {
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
    void showMerged(const domainprice::Merged& merged);

    QLineEdit* input_;
    SpinnerButton* queryButton_;
    QLabel* sources_;
    StateView* status_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    RequestGuard* guard_;
};
