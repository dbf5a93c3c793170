/*
 * Loads every preference from the store through tolerant readers and writes each change straight
 * back. A typical setter assigns the field, emits changed(), then opens a fresh store handle,
 * writes one key and syncs. Listeners therefore see the new value before it reaches disk, and a
 * failed write only logs a warning. A few setters act beyond the store: the title-bar setter
 * re-flags the main window and the auto-start setter toggles the system entry. Recent tools,
 * window bounds and cache pruning each keep their own bookkeeping.
 */
#include "controller/SettingsController.h"
#include "controller/SettingsStore.h"
#include "platform/AutoStart.h"
#include <QSettings>
#include <QWidget>
#include <cmath>
#include <limits>

namespace {

using SettingsStore::readBool;
using SettingsStore::readDouble;
using SettingsStore::readInt;
using SettingsStore::readOptDouble;
using SettingsStore::readString;

// Accepts a stored colour in either signed or unsigned 32-bit form; fractions, out-of-range or
// non-numeric values give def. Example: -16777216 masks to 0xFF000000, and 4278190080 passes
// through as the same value.
quint32 readArgb(const QVariant& v, quint32 def)
{
    const auto d = readOptDouble(v);
    if (!d || *d != std::floor(*d) || *d < -2147483648.0 || *d > 4294967295.0) return def;
    // Stores that keep signed 32-bit integers hand back opaque colours as negatives.
    return static_cast<quint32>(static_cast<qint64>(*d) & 0xFFFFFFFFll);
}

// Missing or unsupported types give an empty list and a lone string becomes a one-element list. A
// variant list keeps only its string elements, so ["a", 3, "b"] reads as ["a", "b"].
QStringList readStringList(const QVariant& v)
{
    if (!v.isValid()) return {};
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        // An empty string means no entries, not one empty id.
        return s.isEmpty() ? QStringList() : QStringList{s};
    }
    if (v.typeId() == QMetaType::QStringList) return v.toStringList();
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant& e : v.toList())
            if (e.typeId() == QMetaType::QString) out << e.toString();
        return out;
    }
    return {};
}

}  // namespace

SettingsController& SettingsController::instance()
{
    static SettingsController* controller = new SettingsController();  // lives until the process ends
    return *controller;
}

// Each call returns a new handle that the caller owns, hence the unique_ptr wrappers below.
QSettings* SettingsController::openStore() { return SettingsStore::open(); }

void SettingsController::loadSettings()
{
    std::unique_ptr<QSettings> s(openStore());
    // An absent key yields an invalid QVariant, which every reader turns into its fallback.
    auto v = [&](const char* key) { return s->value(QLatin1String(key)); };

    // An unknown or missing theme name falls back to AppThemeMode::system.
    themeMode_ = themeModeFromName(readString(v("theme"), QString())).value_or(AppThemeMode::system);
    pitchBlack_ = readBool(v("pitch_black"), false);
    seedColor_ = readArgb(v("seed_color"), 0xFF2196F3u);
    cardOpacity_ = readDouble(v("card_opacity"), 0.7);
    desktopTitlebar_ = readBool(v("desktop_titlebar"), true);
    // Taken as stored; the list is not trimmed to kMaxRecentTools here.
    recentToolIds_ = readStringList(v("recent_tool_ids"));
    // Each window value stays std::nullopt when absent or not a finite number.
    windowX_ = readOptDouble(v("window_x"));
    windowY_ = readOptDouble(v("window_y"));
    windowWidth_ = readOptDouble(v("window_width"));
    windowHeight_ = readOptDouble(v("window_height"));
    windowMaximized_ = readBool(v("window_maximized"), false);
    proxyEnabled_ = readBool(v("proxy_enabled"), false);
    proxyMode_ = readString(v("proxy_mode"), QStringLiteral("system"));
    proxyHost_ = readString(v("proxy_host"), QString());
    // Non-integral or out-of-int-range values such as "7890.5" fall back to 7890.
    proxyPort_ = readInt(v("proxy_port"), 7890);
    animationsEnabled_ = readBool(v("animations_enabled"), true);
    fontSize_ = readDouble(v("font_size"), 1.0);
    toolDisplayMode_ = readString(v("tool_display_mode"), QStringLiteral("grid"));
    minimizeToTray_ = readBool(v("minimize_to_tray"), false);
    restoreWindowPosition_ = readBool(v("restore_window_position"), true);
    autoStart_ = readBool(v("auto_start"), false);
    logRetentionCount_ = readInt(v("log_retention_count"), 500);
    dataRefreshInterval_ = readInt(v("data_refresh_interval"), 30);
    updateNotification_ = readBool(v("update_notification"), true);
    proxyTestTimeoutSeconds_ = readInt(v("proxy_test_timeout_seconds"), 6);
    taskbarWidgetEnabled_ = readBool(v("taskbar_widget_enabled"), false);
    taskbarWidgetShowDownload_ = readBool(v("taskbar_widget_show_download"), true);
    taskbarWidgetShowUpload_ = readBool(v("taskbar_widget_show_upload"), true);
    taskbarWidgetShowCpuUsage_ = readBool(v("taskbar_widget_show_cpu_usage"), true);
    taskbarWidgetShowCpuTemp_ = readBool(v("taskbar_widget_show_cpu_temp"), true);
    taskbarWidgetShowFanSpeed_ = readBool(v("taskbar_widget_show_fan_speed"), true);
    taskbarWidgetCompact_ = readBool(v("taskbar_widget_compact"), true);
    taskbarWidgetAlwaysOnTop_ = readBool(v("taskbar_widget_always_on_top"), true);
    taskbarWidgetClickThrough_ = readBool(v("taskbar_widget_click_through"), false);
    taskbarWidgetShowLabels_ = readBool(v("taskbar_widget_show_labels"), true);
    taskbarWidgetOpacity_ = readDouble(v("taskbar_widget_opacity"), 0.95);
    taskbarWidgetRefreshSeconds_ = readInt(v("taskbar_widget_refresh_seconds"), 2);
    // One notification after every field is set, so listeners never see a half-loaded state.
    emit changed();
}

// Each call opens, writes and syncs its own handle, so the key reaches the store before the setter
// returns. The field in memory is already updated even when the warning fires.
void SettingsController::write(const char* key, const QVariant& value)
{
    std::unique_ptr<QSettings> s(openStore());
    s->setValue(QLatin1String(key), value);
    s->sync();
    if (s->status() != QSettings::NoError) qWarning("settings: writing %s failed", key);
}

// Listeners are notified before the value is written, so a slot that reads the store instead of
// the getter can still see the old value.
template <typename T>
void SettingsController::update(T& field, const T& value, const char* key, bool notify)
{
    field = value;
    // notify is false only for the proxy host and port setters.
    if (notify) emit changed();
    write(key, QVariant::fromValue(value));
}

// Written by name through nameOf rather than through update(), matching how loadSettings parses it
// with themeModeFromName.
void SettingsController::setThemeMode(AppThemeMode v)
{
    themeMode_ = v;
    emit changed();
    write("theme", nameOf(v));
}
void SettingsController::setPitchBlack(bool v) { update(pitchBlack_, v, "pitch_black"); }
void SettingsController::setSeedColor(quint32 argb)
{
    seedColor_ = argb;
    emit changed();
    // Widened to qint64, so a colour such as 0xFF000000 is stored as 4278190080 rather than as a
    // negative int; readArgb accepts both forms.
    write("seed_color", static_cast<qint64>(argb));
}
void SettingsController::setCardOpacity(double v) { update(cardOpacity_, v, "card_opacity"); }
void SettingsController::setDesktopTitlebar(bool v)
{
    update(desktopTitlebar_, v, "desktop_titlebar");
    QWidget* w = mainWindow_.data();
    // Returns after storing when there is no live window or the frameless flag already equals v.
    // Example: v true on a window that is already frameless stops here.
    if (!w || w->windowFlags().testFlag(Qt::FramelessWindowHint) == v) return;
    // Changing the flags re-creates the native window: keep geometry and visibility.
    const QRect geometry = w->geometry();
    const bool visible = w->isVisible();
    // Read before the flag changes, because changing window flags hides the widget and drops that
    // state.
    const bool maximized = w->isMaximized();
    w->setWindowFlag(Qt::FramelessWindowHint, v);
    w->setGeometry(geometry);
    // A window that was hidden stays hidden; a visible one is shown again, maximized if it was
    // before.
    if (visible) maximized ? w->showMaximized() : w->show();
}
void SettingsController::setProxyEnabled(bool v) { update(proxyEnabled_, v, "proxy_enabled"); }
void SettingsController::setProxyMode(const QString& v) { update(proxyMode_, v, "proxy_mode"); }
void SettingsController::setProxyHost(const QString& v) { update(proxyHost_, v, "proxy_host", false); }
void SettingsController::setProxyPort(int v) { update(proxyPort_, v, "proxy_port", false); }
void SettingsController::setAnimationsEnabled(bool v) { update(animationsEnabled_, v, "animations_enabled"); }
void SettingsController::setFontSize(double v) { update(fontSize_, v, "font_size"); }
void SettingsController::setToolDisplayMode(const QString& v) { update(toolDisplayMode_, v, "tool_display_mode"); }
void SettingsController::setMinimizeToTray(bool v) { update(minimizeToTray_, v, "minimize_to_tray"); }
void SettingsController::setRestoreWindowPosition(bool v) { update(restoreWindowPosition_, v, "restore_window_position"); }
void SettingsController::setAutoStart(bool v)
{
    update(autoStart_, v, "auto_start");
    // The preference is written before the system entry changes, and nothing AutoStart does alters
    // the stored value.
    v ? AutoStart::enable() : AutoStart::disable();
}
void SettingsController::setLogRetentionCount(int v) { update(logRetentionCount_, v, "log_retention_count"); }
void SettingsController::setDataRefreshInterval(int minutes) { update(dataRefreshInterval_, minutes, "data_refresh_interval"); }
void SettingsController::setUpdateNotification(bool v) { update(updateNotification_, v, "update_notification"); }
void SettingsController::setProxyTestTimeoutSeconds(int v) { update(proxyTestTimeoutSeconds_, v, "proxy_test_timeout_seconds"); }
void SettingsController::setTaskbarWidgetEnabled(bool v) { update(taskbarWidgetEnabled_, v, "taskbar_widget_enabled"); }
void SettingsController::setTaskbarWidgetShowDownload(bool v) { update(taskbarWidgetShowDownload_, v, "taskbar_widget_show_download"); }
void SettingsController::setTaskbarWidgetShowUpload(bool v) { update(taskbarWidgetShowUpload_, v, "taskbar_widget_show_upload"); }
void SettingsController::setTaskbarWidgetShowCpuUsage(bool v) { update(taskbarWidgetShowCpuUsage_, v, "taskbar_widget_show_cpu_usage"); }
void SettingsController::setTaskbarWidgetShowCpuTemp(bool v) { update(taskbarWidgetShowCpuTemp_, v, "taskbar_widget_show_cpu_temp"); }
void SettingsController::setTaskbarWidgetShowFanSpeed(bool v) { update(taskbarWidgetShowFanSpeed_, v, "taskbar_widget_show_fan_speed"); }
void SettingsController::setTaskbarWidgetCompact(bool v) { update(taskbarWidgetCompact_, v, "taskbar_widget_compact"); }
void SettingsController::setTaskbarWidgetAlwaysOnTop(bool v) { update(taskbarWidgetAlwaysOnTop_, v, "taskbar_widget_always_on_top"); }
void SettingsController::setTaskbarWidgetClickThrough(bool v) { update(taskbarWidgetClickThrough_, v, "taskbar_widget_click_through"); }
void SettingsController::setTaskbarWidgetShowLabels(bool v) { update(taskbarWidgetShowLabels_, v, "taskbar_widget_show_labels"); }
void SettingsController::setTaskbarWidgetOpacity(double v) { update(taskbarWidgetOpacity_, v, "taskbar_widget_opacity"); }
void SettingsController::setTaskbarWidgetRefreshSeconds(int v) { update(taskbarWidgetRefreshSeconds_, v, "taskbar_widget_refresh_seconds"); }

// Uses one handle and one sync for five keys instead of five write() calls; unlike write(), it
// does not check the store status.
void SettingsController::saveWindowBounds(double x, double y, double width, double height, bool isMaximized)
{
    windowX_ = x;
    windowY_ = y;
    windowWidth_ = width;
    windowHeight_ = height;
    windowMaximized_ = isMaximized;
    std::unique_ptr<QSettings> s(openStore());
    s->setValue(QStringLiteral("window_x"), x);
    s->setValue(QStringLiteral("window_y"), y);
    s->setValue(QStringLiteral("window_width"), width);
    s->setValue(QStringLiteral("window_height"), height);
    s->setValue(QStringLiteral("window_maximized"), isMaximized);
    s->sync();
}

void SettingsController::clearRecentTools()
{
    recentToolIds_.clear();
    emit changed();
    std::unique_ptr<QSettings> s(openStore());
    // Removes the key rather than writing an empty list; loadSettings reads a missing key back as
    // an empty list.
    s->remove(QStringLiteral("recent_tool_ids"));
    s->sync();
}

// Example: [a, b, c] with id c gives [c, a, b]. A full list of 20 plus a new id grows to 21, and
// the last entry is dropped.
void SettingsController::recordRecentTool(const QString& id)
{
    // Already first: nothing changes, so neither a signal nor a store write happens.
    if (!recentToolIds_.isEmpty() && recentToolIds_.first() == id) return;
    // Also removes any duplicates of id that a loaded list may hold.
    recentToolIds_.removeAll(id);
    recentToolIds_.prepend(id);
    while (recentToolIds_.size() > kMaxRecentTools) recentToolIds_.removeLast();
    emit changed();
    write("recent_tool_ids", recentToolIds_);
}

// Emits nothing, because no field in memory changes.
void SettingsController::clearCache()
{
    std::unique_ptr<QSettings> s(openStore());
    // The key list is copied first, so removing keys inside the loop does not disturb the
    // iteration.
    const QStringList keys = s->allKeys();
    for (const QString& k : keys)
        if (k.startsWith(QLatin1String("remote_config_"))) s->remove(k);
    s->sync();
}

void SettingsController::setMainWindow(QWidget* window) { mainWindow_ = window; }
