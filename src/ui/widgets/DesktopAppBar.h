#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class WinButton;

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
    WinButton* maximizeButton() const { return maxBtn_; }
    QToolButton* homeButton() const { return homeBtn_; }
    QToolButton* quickSettingsButton() const { return tuneBtn_; }
    bool windowMaximized() const { return maximized_; }
    // Toggles between maximised and normal, as a double click on the bar does.
    void toggleMaximized();

signals:
    void searchChanged(const QString& text);
    void homeClicked();
    void quickSettingsClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void syncWindowState();
    void showSystemMenu(const QPoint& globalPos);
    QLabel* title_;
    QLineEdit* search_;
    QToolButton* homeBtn_;
    QToolButton* tuneBtn_;
    WinButton* minBtn_;
    WinButton* maxBtn_;
    WinButton* closeBtn_;
    QWidget* watchedWindow_ = nullptr;
    bool maximized_ = false;
    bool pressed_ = false;
    QPoint pressPos_;
};

// A flat round icon button in the theme's icon colour.
QToolButton* makeIconButton(const QString& glyph, const QString& tooltip, QWidget* parent, int size = 36, int glyphSize = 20);
