/*
 * Declares the process-wide settings object: one private field per preference with a getter and a
 * setter, loadSettings() to fill the fields from the store, and changed() for listeners. Until
 * loadSettings() runs, every getter reports the in-class defaults below. A few members reach
 * beyond the store: the main window's frame, the system auto-start entry and recent-tool
 * bookkeeping.
 */
#pragma once
#include "core/AppEnums.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

// Forward declarations are enough because both types are used here only through pointers.
class QSettings;
class QWidget;

// Every persisted user setting, mirrored in memory. Setters write through to the
// preference store; all but setProxyHost/setProxyPort notify listeners first.
class SettingsController : public QObject {
    Q_OBJECT
public:
    // A heap singleton that is never deleted; every call returns the same object.
    static SettingsController& instance();

    // Reads every key (defaults for absent or unreadable values), then notifies once.
    void loadSettings();

    AppThemeMode themeMode() const { return themeMode_; }
    bool pitchBlack() const { return pitchBlack_; }
    // Packed 32-bit ARGB; it is persisted as a 64-bit integer so values at or above 0x80000000
    // keep their sign.
    quint32 seedColor() const { return seedColor_; }
    double cardOpacity() const { return cardOpacity_; }
    bool desktopTitlebar() const { return desktopTitlebar_; }
    // Most recently opened first, with at most kMaxRecentTools entries after recordRecentTool
    // runs; a list loaded from the store is not trimmed.
    QStringList recentToolIds() const { return recentToolIds_; }
    // Each is empty until the value is first loaded or saved, so callers can tell a value that was
    // never stored from zero.
    std::optional<double> windowX() const { return windowX_; }
    std::optional<double> windowY() const { return windowY_; }
    std::optional<double> windowWidth() const { return windowWidth_; }
    std::optional<double> windowHeight() const { return windowHeight_; }
    bool windowMaximized() const { return windowMaximized_; }
    bool proxyEnabled() const { return proxyEnabled_; }
    QString proxyMode() const { return proxyMode_; }
    QString proxyHost() const { return proxyHost_; }
    int proxyPort() const { return proxyPort_; }
    bool animationsEnabled() const { return animationsEnabled_; }
    double fontSize() const { return fontSize_; }
    QString toolDisplayMode() const { return toolDisplayMode_; }
    bool minimizeToTray() const { return minimizeToTray_; }
    bool restoreWindowPosition() const { return restoreWindowPosition_; }
    bool autoStart() const { return autoStart_; }
    int logRetentionCount() const { return logRetentionCount_; }
    int dataRefreshInterval() const { return dataRefreshInterval_; }
    bool updateNotification() const { return updateNotification_; }
    int proxyTestTimeoutSeconds() const { return proxyTestTimeoutSeconds_; }
    bool taskbarWidgetEnabled() const { return taskbarWidgetEnabled_; }
    bool taskbarWidgetShowDownload() const { return taskbarWidgetShowDownload_; }
    bool taskbarWidgetShowUpload() const { return taskbarWidgetShowUpload_; }
    bool taskbarWidgetShowCpuUsage() const { return taskbarWidgetShowCpuUsage_; }
    bool taskbarWidgetShowCpuTemp() const { return taskbarWidgetShowCpuTemp_; }
    bool taskbarWidgetShowFanSpeed() const { return taskbarWidgetShowFanSpeed_; }
    bool taskbarWidgetCompact() const { return taskbarWidgetCompact_; }
    bool taskbarWidgetAlwaysOnTop() const { return taskbarWidgetAlwaysOnTop_; }
    bool taskbarWidgetClickThrough() const { return taskbarWidgetClickThrough_; }
    bool taskbarWidgetShowLabels() const { return taskbarWidgetShowLabels_; }
    double taskbarWidgetOpacity() const { return taskbarWidgetOpacity_; }
    int taskbarWidgetRefreshSeconds() const { return taskbarWidgetRefreshSeconds_; }

    // Persisted by name rather than by enum value.
    void setThemeMode(AppThemeMode v);
    void setPitchBlack(bool v);
    void setSeedColor(quint32 argb);
    void setCardOpacity(double v);
    // Also flips the frameless flag of the window given to setMainWindow, if that window still
    // exists.
    void setDesktopTitlebar(bool v);
    void setProxyEnabled(bool v);
    void setProxyMode(const QString& v);
    void setProxyHost(const QString& v);  // no notification
    void setProxyPort(int v);             // no notification
    void setAnimationsEnabled(bool v);
    void setFontSize(double v);
    void setToolDisplayMode(const QString& v);
    void setMinimizeToTray(bool v);
    void setRestoreWindowPosition(bool v);
    // Also enables or disables the operating system's start-up entry through AutoStart.
    void setAutoStart(bool v);
    void setLogRetentionCount(int v);
    void setDataRefreshInterval(int minutes);
    void setUpdateNotification(bool v);
    void setProxyTestTimeoutSeconds(int v);
    void setTaskbarWidgetEnabled(bool v);
    void setTaskbarWidgetShowDownload(bool v);
    void setTaskbarWidgetShowUpload(bool v);
    void setTaskbarWidgetShowCpuUsage(bool v);
    void setTaskbarWidgetShowCpuTemp(bool v);
    void setTaskbarWidgetShowFanSpeed(bool v);
    void setTaskbarWidgetCompact(bool v);
    void setTaskbarWidgetAlwaysOnTop(bool v);
    void setTaskbarWidgetClickThrough(bool v);
    void setTaskbarWidgetShowLabels(bool v);
    void setTaskbarWidgetOpacity(double v);
    void setTaskbarWidgetRefreshSeconds(int v);

    // Stores the five window keys; no notification.
    void saveWindowBounds(double x, double y, double width, double height, bool isMaximized);
    // Clears the list in memory, notifies, and deletes the key from the store.
    void clearRecentTools();
    // Puts the id first in the recent list (no duplicates, at most kMaxRecentTools).
    void recordRecentTool(const QString& id);
    // The limit is enforced only when a tool is recorded.
    static constexpr int kMaxRecentTools = 20;
    // Removes every cached remote document ("remote_config_*"); nothing else.
    void clearCache();

    // The main window whose title-bar style setDesktopTitlebar changes.
    void setMainWindow(QWidget* window);

    // Raw access to the preference store, for services that keep their own keys there.
    static QSettings* openStore();

signals:
    void changed();

private:
    // Private, so instance() is the only way to get an object.
    SettingsController() = default;
    // Shared body of the plain setters: assign, optionally emit changed(), then persist the value
    // as a QVariant under key.
    template <typename T>
    void update(T& field, const T& value, const char* key, bool notify = true);
    // Writes one key through a fresh store handle and syncs; failures are only logged.
    void write(const char* key, const QVariant& value);

    // Each default here must match the fallback used in loadSettings. Otherwise a missing key
    // reads one way before the first load and another way after it.
    AppThemeMode themeMode_ = AppThemeMode::system;
    bool pitchBlack_ = false;
    quint32 seedColor_ = 0xFF2196F3u;
    double cardOpacity_ = 0.7;
    bool desktopTitlebar_ = true;
    QStringList recentToolIds_;
    std::optional<double> windowX_, windowY_, windowWidth_, windowHeight_;
    bool windowMaximized_ = false;
    bool proxyEnabled_ = false;
    QString proxyMode_ = QStringLiteral("system");
    QString proxyHost_;
    // The same default as SettingsStore::proxy(), so the GUI and the other readers agree when the
    // key is absent.
    int proxyPort_ = 7890;
    bool animationsEnabled_ = true;
    double fontSize_ = 1.0;
    QString toolDisplayMode_ = QStringLiteral("grid");
    bool minimizeToTray_ = false;
    bool restoreWindowPosition_ = true;
    bool autoStart_ = false;
    int logRetentionCount_ = 500;
    int dataRefreshInterval_ = 30;
    bool updateNotification_ = true;
    // Matches the 6 used by SettingsStore::proxyTestTimeoutSeconds().
    int proxyTestTimeoutSeconds_ = 6;
    bool taskbarWidgetEnabled_ = false;
    bool taskbarWidgetShowDownload_ = true;
    bool taskbarWidgetShowUpload_ = true;
    bool taskbarWidgetShowCpuUsage_ = true;
    bool taskbarWidgetShowCpuTemp_ = true;
    bool taskbarWidgetShowFanSpeed_ = true;
    bool taskbarWidgetCompact_ = true;
    bool taskbarWidgetAlwaysOnTop_ = true;
    bool taskbarWidgetClickThrough_ = false;
    bool taskbarWidgetShowLabels_ = true;
    double taskbarWidgetOpacity_ = 0.95;
    int taskbarWidgetRefreshSeconds_ = 2;

    // A guarded pointer that becomes null when the window is destroyed; setDesktopTitlebar then
    // only stores the value.
    QPointer<QWidget> mainWindow_;
};
