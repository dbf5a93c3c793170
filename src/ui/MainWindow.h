#pragma once
#include <QWidget>

class QStackedWidget;
class MainShell;

// The top-level window: the shell at the bottom of a page stack, full pages
// (tool pages, the mobile search) pushed on top of it.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Builds the shell; called once the catalogue and the log are ready.
    void installShell();
    MainShell* shell() const { return shell_; }
    // Pushes a full page over the shell; the window owns it until it is popped.
    void pushPage(QWidget* page);
    // Removes and deletes the topmost pushed page; the shell is never popped.
    void popPage();
    int pageDepth() const;
    QWidget* topPage() const;

    // Opens the tool page for the id and records it as recently used; false
    // when no tool has that id, or when the tool is under maintenance (then a
    // notice says so).
    bool openTool(const QString& toolId);
    // The full-screen tool search of the mobile layout.
    void showToolSearch();

signals:
    void pagesChanged();

private:
    QStackedWidget* stack_;
    MainShell* shell_ = nullptr;
};
