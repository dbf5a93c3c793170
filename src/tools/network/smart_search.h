#pragma once
#include <QWidget>

class QGridLayout;
class QLineEdit;
class QAbstractButton;

// A launcher: keywords typed once, opened in one of eight search engines in
// the default browser. It sends no request of its own.
class SmartSearchTool : public QWidget {
    Q_OBJECT
public:
    explicit SmartSearchTool(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void search(int engine);
    void arrangeTiles();

    QLineEdit* input_;
    QWidget* tiles_;
    QGridLayout* grid_;
    QList<QAbstractButton*> tileButtons_;
    int columns_ = 0;
};
