#pragma once
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class SettingsController;
class QApplication;
class QWidget;

enum class StartMode { mainWindow, taskbarWidget };

// The widget mode is chosen by an argument exactly equal to "--taskbar-widget"
// (case-sensitive, anywhere in the list; the program name is not an argument).
StartMode modeFromArguments(const QStringList& arguments);

// How the main window opens, computed once at start-up from the saved bounds.
struct WindowOptions {
    QSize size{1080, 700};
    bool centered = true;
    QSize minimumSize{760, 540};
    QString title = QStringLiteral("Tovik Box");
    bool frameless = true;
    std::optional<QPoint> position;  // client-area corner, as saved
    bool maximize = false;           // maximised before showing
};
WindowOptions computeWindowOptions(const SettingsController& settings);

// Gives the (not yet shown) main window its title, minimum size, frame, size
// and place. A restored place is the client-area corner, the same corner the
// root application saves, so bounds stay put across restarts.
void applyWindowOptions(QWidget* window, const WindowOptions& options);

// The value of "--open-tool ID" or "--open-tool=ID", if given.
std::optional<QString> openToolArgument(const QStringList& arguments);
// What follows the tool id (files or addresses for that tool), options left out.
QStringList openToolItems(const QStringList& arguments);

// Start-up of the two modes; both return once the UI runs.
void runMainAppMode(QApplication& app, const QStringList& arguments);
int runTaskbarWidgetMode(QApplication& app);
