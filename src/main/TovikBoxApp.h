#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>

class MainWindow;
class QMenu;
class QTimer;
class SettingsController;

// One entry of the tray menu, as data: the menu is built from the settings as a
// list of these and only then turned into a QMenu.
struct TrayMenuItem {
    enum class Type { normal, checkbox, separator, submenu };
    QString key;  // what the click handler receives; empty for separators
    Type type = Type::normal;
    QString label;
    bool checked = false;
    QList<TrayMenuItem> children;  // submenus only
    bool operator==(const TrayMenuItem&) const = default;
};

// The root of the main-window mode: owns what belongs to the window as a whole.
// It re-themes the application whenever the settings change (palette and style
// sheet are re-installed only when the theme inputs changed), keeps the tray
// icon and its menu, decides what the close button does, saves the window's
// bounds once a move or resize has ended, and quits in order.
class TovikBoxApp : public QObject {
    Q_OBJECT
public:
    // A move or resize has ended when no further one follows within this time.
    static constexpr int kBoundsSettleMs = 300;

    // Hooks itself into the window (close, move, resize) and becomes its child,
    // so it lives exactly as long as the window. Applies the theme at once.
    explicit TovikBoxApp(MainWindow* window);
    ~TovikBoxApp() override;

    MainWindow* window() const;

    // ---- tray ----
    static QList<TrayMenuItem> buildTrayMenu(const SettingsController& settings);
    // A check item for one opacity: key "widget_opacity_" + round(value * 100),
    // checked when `current` lies within 0.01 of `value`.
    static TrayMenuItem buildOpacityMenuItem(const QString& label, double value, double current);
    // Rebuilds the menu from the current settings and hands it to the tray.
    void refreshTrayMenu();
    QMenu* trayMenu() const;
    QSystemTrayIcon* trayIcon() const { return tray_; }
    // Dispatches a tray menu click by the item's key; unknown keys do nothing.
    void onTrayMenuItemClick(const QString& key);
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void showAndFocus();

    // ---- window ----
    // The close button: hide to the tray when asked to and a tray exists; else quit.
    void onWindowClose();
    void onWindowMoved();
    void onWindowResized();
    // Stores the client area (position and size inside any system frame; for a
    // maximised window the bounds it returns to) and the maximised state; any
    // failure is ignored.
    void saveWindowState();
    // Saves the bounds, stops the widget process, destroys the window, ends the event loop.
    void quitApplication();

    // ---- theme ----
    // Recomputes the theme from the settings; installs it only when its inputs changed.
    void applyTheme();
    // Light or dark as decided now (theme mode, or the platform for "system").
    bool effectiveLight() const;
    // How many times palette and style sheet were installed (for diagnostics and tests).
    int themeInstallCount() const { return themeInstalls_; }
    // The platform's colour scheme changed.
    void onSystemColorSchemeChanged();

    // ---- seams for tests ----
    void setTrayAvailability(std::function<bool()> available);
    void setSystemPrefersDark(std::function<bool()> prefersDark);
    void setQuitHandler(std::function<void()> quit);

signals:
    // Emitted after a new theme was installed (AppThemes::current() is the new one).
    void themeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSettingsChanged();
    void setupTray();
    void toggleWidgetEnabled();
    void toggleWidgetCompact();
    void toggleWidgetAlwaysOnTop();
    void toggleWidgetClickThrough();
    void setWidgetOpacity(double value);
    QMenu* createMenu(const QList<TrayMenuItem>& items, QMenu* menu);

    struct ThemeInputs {
        quint32 seed;
        bool light;
        bool pitchBlack;
        double fontScale;
        bool operator==(const ThemeInputs&) const = default;
    };

    QPointer<MainWindow> window_;
    QSystemTrayIcon* tray_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    QTimer* boundsTimer_ = nullptr;
    bool lastGeometryEventWasMove_ = false;
    bool quitting_ = false;
    std::optional<ThemeInputs> installed_;
    int themeInstalls_ = 0;
    bool systemDarkAtStart_ = false;
    std::function<bool()> trayAvailable_;
    std::function<bool()> systemPrefersDark_;
    std::function<void()> quit_;
};
