#pragma once
#include <QWidget>

class GlyphLabel;
class LoadRunner;
class QLabel;
class QLineEdit;
class QPushButton;
class StateView;
class TintedCard;

// Whether WeChat blocks a domain, from the utility API; when that gives no
// usable answer, a reachability test whose outcome is shown as unknown.
class WxDomainCheckTool : public QWidget {
    Q_OBJECT
public:
    explicit WxDomainCheckTool(QWidget* parent = nullptr);

private:
    void check();
    void setLoading(bool on);

    QLineEdit* input_;
    QPushButton* checkButton_;
    StateView* status_;
    TintedCard* result_;
    GlyphLabel* resultGlyph_;
    QLabel* resultTitle_;
    QLabel* resultMessage_;
    LoadRunner* loads_;
};
