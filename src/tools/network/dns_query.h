#pragma once
#include <QWidget>

class LoadRunner;
class StateView;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SegmentedChoice;

// DNS records of one type for a domain, one card per record.
class DnsQueryTool : public QWidget {
    Q_OBJECT
public:
    explicit DnsQueryTool(QWidget* parent = nullptr);

private:
    void query();
    void setLoading(bool on);
    void clearRecords();

    QLineEdit* input_;
    QPushButton* queryButton_;
    SegmentedChoice* types_;
    StateView* status_;
    QWidget* records_;
    QVBoxLayout* recordsLayout_;
    LoadRunner* loads_;
};
