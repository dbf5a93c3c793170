#pragma once
#include <QPointer>
#include <QWidget>

class WinButton;

// Window handling shared by every bar that stands in for the title bar of the
// frameless main window.
namespace WindowChrome {
// Makes `zone` a drag zone of its window: dragging moves the window, a double
// click maximises or restores it, a right click offers the window commands.
// Clicks taken by child widgets (buttons, fields) are not affected.
void makeDragZone(QWidget* zone);
// Maximised <-> normal.
void toggleMaximized(QWidget* window);
}  // namespace WindowChrome

// The minimise, maximise/restore and close buttons. They show only while the
// window draws its own title bar (the desktopTitlebar preference), and the
// middle one follows the window's maximised state.
class WindowButtons : public QWidget {
    Q_OBJECT
public:
    explicit WindowButtons(QWidget* parent = nullptr);
    WinButton* maximizeButton() const { return maxBtn_; }
    bool windowMaximized() const { return maximized_; }
    void syncWindowState();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    WinButton* minBtn_;
    WinButton* maxBtn_;
    WinButton* closeBtn_;
    QPointer<QWidget> watchedWindow_;
    bool maximized_ = false;
};
