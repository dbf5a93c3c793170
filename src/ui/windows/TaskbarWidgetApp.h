#pragma once
#include "class/SystemMetricsSnapshot.h"
#include <QWidget>

class QPropertyAnimation;
class QTimer;
class QVariantAnimation;
class WindowsSystemMetricsService;
struct AppTheme;

// The widget process's only window: a small frameless panel in the lower
// right corner of the primary screen's work area with up to five live
// readings. It has no focus and no taskbar entry, stays on top and lets
// clicks through as the settings say, and re-reads the shared settings every
// 2 s. (Wayland compositors ignore the placement.)
class TaskbarWidgetApp : public QWidget {
    Q_OBJECT
public:
    explicit TaskbarWidgetApp(WindowsSystemMetricsService* service = nullptr, QWidget* parent = nullptr);
    ~TaskbarWidgetApp() override;

    // Reloads the settings from the store and applies them (the 2 s timer calls it).
    void refreshSettings();
    // Applies the current settings: size, flags, opacity, position, theme.
    void configureWindow();
    void showSnapshot(const SystemMetricsSnapshot& snapshot);
    // The texts shown, in display order (for tests and screenshots).
    QStringList valueTexts() const;

    static constexpr int kSettingsRefreshMs = 2000;
    static constexpr int kFadeInMs = 320;
    static constexpr int kSlideInPx = 10;
    // How far below its place the panel is drawn: it rises into place while
    // it fades in on the first show, 0 otherwise.
    qreal slideOffset() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Tile;
    QList<Tile> visibleTiles() const;
    void startServices();

    WindowsSystemMetricsService* service_;
    QTimer* settingsTimer_;
    QVariantAnimation* valueAnim_;
    QVariantAnimation* sizeAnim_;
    QPropertyAnimation* fadeAnim_;  // the first show: from clear to the opacity setting
    SystemMetricsSnapshot snapshot_;
    QStringList previousTexts_;
    int periodSeconds_ = -1;
    bool configured_ = false;
    bool fadedIn_ = false;
    Qt::WindowFlags appliedFlags_;
};

// The widget process: the window until it is closed or stopped.
int runTaskbarWidget();
