#pragma once
#include <QWidget>

class QStackedWidget;

// The top-level window: the shell at the bottom of a page stack, full pages
// (tool pages) pushed on top of it.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Replaces the bottom page (the shell).
    void setShell(QWidget* shell);
    QWidget* shell() const;
    // Pushes a full page over the shell; the window owns it until it is popped.
    void pushPage(QWidget* page);
    // Removes and deletes the topmost pushed page; the shell is never popped.
    void popPage();
    int pageDepth() const;
    QWidget* topPage() const;

    // Opens the tool page for the id; false when no tool has that id.
    bool openTool(const QString& toolId);

signals:
    void pagesChanged();

private:
    QStackedWidget* stack_;
};
