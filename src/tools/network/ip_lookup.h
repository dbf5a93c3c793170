#pragma once
#include "logic/network/ip_lookup.h"
#include <QWidget>

class LoadRunner;
class StateView;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The IP lookup as a panel: field, query button, spinner, error card and the
// card of result rows. The full screen and the embedded detail panel are this
// one implementation with their own row table and wording.
class IpQueryView : public QWidget {
    Q_OBJECT
public:
    IpQueryView(ip_lookup::Panel panel, QWidget* parent = nullptr);
    // Runs the query for the text (empty: the caller's own address). A newer
    // query makes the replies to older ones irrelevant: they are dropped.
    void query(const QString& text);
    bool isLoading() const { return loading_; }

protected:
    QVBoxLayout* column_ = nullptr;  // the content column, for the full screen's additions

private:
    void setLoading(bool on);
    void showOutcome(const ip_lookup::Outcome& outcome);

    ip_lookup::Panel panel_;
    QLineEdit* input_;
    QPushButton* queryButton_;
    QPushButton* ownButton_ = nullptr;
    StateView* status_;
    QWidget* resultCard_;
    QVBoxLayout* rows_;
    LoadRunner* loads_;
    bool loading_ = false;
};

// "IP 查询": a full screen that looks up the caller's own address on opening.
class IpLookupTool : public IpQueryView {
    Q_OBJECT
public:
    explicit IpLookupTool(QWidget* parent = nullptr);
};

// The glyph of a result row of the full screen.
QString iconForKey(const QString& label);
