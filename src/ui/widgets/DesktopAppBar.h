#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class WinButton;
class WindowButtons;

// The own title bar of the desktop and tablet layouts (48 high): title, tool
// search, home and quick-settings buttons and the window buttons. Everything
// left of the buttons is a drag zone for the window.
class DesktopAppBar : public QWidget {
    Q_OBJECT
public:
    explicit DesktopAppBar(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QLineEdit* searchField() const { return search_; }
    WinButton* maximizeButton() const;
    QToolButton* homeButton() const { return homeBtn_; }
    QToolButton* quickSettingsButton() const { return tuneBtn_; }
    bool windowMaximized() const;
    // Toggles between maximised and normal, as a double click on the bar does.
    void toggleMaximized();

signals:
    void searchChanged(const QString& text);
    void homeClicked();
    void quickSettingsClicked();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* title_;
    QLineEdit* search_;
    QToolButton* homeBtn_;
    QToolButton* tuneBtn_;
    WindowButtons* windowButtons_;
};
