#pragma once
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class WindowButtons;

// The bar on top of a page: a leading button (the back arrow unless set),
// the title (or a widget in its place, such as a search field) and trailing
// actions. With setWindowControls(true) the bar also stands in for the window's
// title bar: its free area moves the window (double click maximises or
// restores) and, while the own title bar is on, it carries the window buttons.
class PageBar : public QWidget {
    Q_OBJECT
public:
    explicit PageBar(QWidget* parent = nullptr, int height = 56);

    // The leading button's glyph and tooltip (default "arrow_back", "返回").
    void setLeading(const QString& glyph, const QString& tooltip);
    QToolButton* leadingButton() const { return leading_; }
    void setTitle(const QString& title);
    QString title() const;
    QLabel* titleLabel() const { return title_; }
    // Puts `center` where the title stands (the title is hidden).
    void setCenterWidget(QWidget* center);
    // Adds a widget at the trailing end, before the window buttons.
    void addAction(QWidget* action);
    void setWindowControls(bool on);
    WindowButtons* windowButtons() const { return windowButtons_; }

signals:
    // The leading button was pressed.
    void backRequested();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QHBoxLayout* layout_;
    QToolButton* leading_;
    QLabel* title_;
    int actionsAt_;
    WindowButtons* windowButtons_ = nullptr;
    bool dragZone_ = false;
};
