/*
 * Runs the window-level behaviour of the main mode around one MainWindow, whose events it filters.
 * The constructor reads the platform palette before any theme replaces it, sets replaceable hooks
 * for tray availability, dark preference and quitting, applies the theme and builds the tray.
 * Every settings change flows through onSettingsChanged into applyTheme, a rebuilt tray menu and a
 * widget sync. Tray clicks arrive as string keys and are dispatched in onTrayMenuItemClick. Move
 * and resize events restart a single-shot timer whose timeout saves the bounds, and
 * quitApplication sets quitting_ so later close and geometry events pass through the filter
 * untouched.
 */
#include "main/TovikBoxApp.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "service/TaskbarWidgetService.h"
#include "ui/MainWindow.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLoggingCategory>
#include <QMenu>
#include <QSettings>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcApp, "tovik.app")

namespace {
// Resource path of the icon shared by the window and the tray.
constexpr auto kAppIcon = ":/assets/icons/icon.png";

// These builders fill TrayMenuItem in field order (key, type, label, checked, children); labels
// are decoded as UTF-8 because the menu labels are non-Latin string literals.
TrayMenuItem item(const char* key, const char* label)
{
    return {QString::fromLatin1(key), TrayMenuItem::Type::normal, QString::fromUtf8(label), false, {}};
}
TrayMenuItem check(const char* key, const char* label, bool checked)
{
    return {QString::fromLatin1(key), TrayMenuItem::Type::checkbox, QString::fromUtf8(label), checked, {}};
}
// Separators carry an empty key and no label, so clicks can never be dispatched for them.
TrayMenuItem separator() { return {QString(), TrayMenuItem::Type::separator, QString(), false, {}}; }
TrayMenuItem submenu(const char* key, const char* label, QList<TrayMenuItem> children)
{
    return {QString::fromLatin1(key), TrayMenuItem::Type::submenu, QString::fromUtf8(label), false, std::move(children)};
}
}  // namespace

TovikBoxApp::TovikBoxApp(MainWindow* window) : QObject(window), window_(window)
{
    // The palette the platform gave us, read before our own theme replaces it.
    const QPalette systemPalette = QGuiApplication::palette();
    // Dark when the window background is darker than its text, e.g. lightness 30 against 220; this
    // is the last fallback of systemPrefersDark_.
    systemDarkAtStart_ =
        systemPalette.color(QPalette::Window).lightness() < systemPalette.color(QPalette::WindowText).lightness();
    // Default hooks; the setters below can replace each one later.
    trayAvailable_ = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    systemPrefersDark_ = [this] {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
        // An Unknown scheme falls through to the palette read at start.
        if (scheme != Qt::ColorScheme::Unknown) return scheme == Qt::ColorScheme::Dark;
#elif defined(Q_OS_WIN)
        // The per-user app mode switch of the Windows settings.
        const QSettings personalize(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
            QSettings::NativeFormat);
        const QVariant appsUseLight = personalize.value(QStringLiteral("AppsUseLightTheme"));
        // A stored 0 means apps use the dark mode; a missing value falls through to the palette
        // read at start.
        if (appsUseLight.isValid()) return appsUseLight.toInt() == 0;
#endif
        return systemDarkAtStart_;
    };
    quit_ = [] { QCoreApplication::quit(); };

    // Quitting is decided here (tray, close button), not by the last window closing.
    QGuiApplication::setQuitOnLastWindowClosed(false);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // This signal exists only from Qt 6.5; eventFilter's ThemeChange case covers older versions.
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            &TovikBoxApp::onSystemColorSchemeChanged);
#endif

    // The single-shot timer turns a burst of move or resize events into one save after
    // kBoundsSettleMs of quiet.
    boundsTimer_ = new QTimer(this);
    boundsTimer_->setObjectName(QStringLiteral("boundsSettleTimer"));
    boundsTimer_->setSingleShot(true);
    boundsTimer_->setInterval(kBoundsSettleMs);
    connect(boundsTimer_, &QTimer::timeout, this, [this] {
        // Both branches end in saveWindowState; the flag only records which kind of event came
        // last.
        if (lastGeometryEventWasMove_)
            onWindowMoved();
        else
            onWindowResized();
    });

    connect(&SettingsController::instance(), &SettingsController::changed, this, &TovikBoxApp::onSettingsChanged);
    if (window_) {
        // The filter handles Close, ThemeChange, Move and Resize of the window.
        window_->installEventFilter(this);
        window_->setWindowIcon(QIcon(QString::fromLatin1(kAppIcon)));
    }
    applyTheme();
    setupTray();
}

TovikBoxApp::~TovikBoxApp()
{
    // window_ is a QPointer, so it is null here when the window is already gone.
    if (window_) window_->removeEventFilter(this);
}

MainWindow* TovikBoxApp::window() const { return window_.data(); }

void TovikBoxApp::setTrayAvailability(std::function<bool()> available)
{
    trayAvailable_ = std::move(available);
    // This can show an icon that was hidden for lack of a tray; it never hides one already shown.
    if (tray_ && trayAvailable_()) tray_->show();
}
void TovikBoxApp::setSystemPrefersDark(std::function<bool()> prefersDark) { systemPrefersDark_ = std::move(prefersDark); }
void TovikBoxApp::setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

// ---- theme -----------------------------------------------------------------

bool TovikBoxApp::effectiveLight() const
{
    switch (SettingsController::instance().themeMode()) {
    case AppThemeMode::light: return true;
    case AppThemeMode::dark: return false;
    case AppThemeMode::system: break;
    }
    // Only the system mode consults the platform, through the replaceable hook.
    return !systemPrefersDark_();
}

void TovikBoxApp::applyTheme()
{
    const SettingsController& s = SettingsController::instance();
    const bool light = effectiveLight();
    // A non-finite size becomes 1.0, then the scale is clamped to 0.5..3.0; e.g. 4.2 gives 3.0 and
    // NaN gives 1.0.
    const double scale = std::clamp(std::isfinite(s.fontSize()) ? s.fontSize() : 1.0, 0.5, 3.0);
    // Pitch black only exists in dark mode, so it is no input of a light theme.
    const ThemeInputs inputs{s.seedColor(), light, !light && s.pitchBlack(), scale};
    // The first call always installs, since installed_ starts empty; later calls with equal inputs
    // (e.g. toggling pitch black in light mode) install nothing and emit nothing.
    if (installed_ && *installed_ == inputs) return;
    AppThemes::apply(AppThemes::getAppTheme(QColor::fromRgba(inputs.seed), inputs.light, inputs.pitchBlack), scale);
    installed_ = inputs;
    ++themeInstalls_;
    emit themeChanged();
}

void TovikBoxApp::onSystemColorSchemeChanged()
{
    // In light or dark mode a platform change has no effect on the theme.
    if (SettingsController::instance().themeMode() == AppThemeMode::system) applyTheme();
}

// ---- settings --------------------------------------------------------------

void TovikBoxApp::onSettingsChanged()
{
    applyTheme();
    refreshTrayMenu();
    // Called for every settings change; false asks for a plain sync without restarting the widget.
    TaskbarWidgetService::instance().syncWithSettings(false);
}

// ---- tray ------------------------------------------------------------------

TrayMenuItem TovikBoxApp::buildOpacityMenuItem(const QString& label, double value, double current)
{
    TrayMenuItem it;
    // Rounding keeps the key exact despite floating-point error: 0.7 * 100 is slightly above 70,
    // and lround gives 70, hence "widget_opacity_70", which is the key the click dispatcher
    // compares against.
    it.key = QStringLiteral("widget_opacity_%1").arg(std::lround(value * 100));
    it.type = TrayMenuItem::Type::checkbox;
    it.label = label;
    // The 1e-9 slack keeps a difference of exactly 0.01 inside despite rounding: a current of 0.81
    // checks the 80% item, while 0.85 checks none of them.
    it.checked = std::abs(current - value) <= 0.01 + 1e-9;
    return it;
}

QList<TrayMenuItem> TovikBoxApp::buildTrayMenu(const SettingsController& s)
{
    const double opacity = s.taskbarWidgetOpacity();
    QList<TrayMenuItem> opacityItems;
    for (int percent : {70, 80, 90, 100})
        opacityItems << buildOpacityMenuItem(QStringLiteral("%1%").arg(percent), percent / 100.0, opacity);
    // These keys must match the strings compared in onTrayMenuItemClick.
    return {
        item("show", "显示主窗口"),
        submenu("widget_menu", "任务栏小组件",
                {
                    check("widget_enabled", "启用小组件", s.taskbarWidgetEnabled()),
                    check("widget_compact", "紧凑小尺寸", s.taskbarWidgetCompact()),
                    check("widget_on_top", "窗口置顶", s.taskbarWidgetAlwaysOnTop()),
                    check("widget_click_through", "点击穿透", s.taskbarWidgetClickThrough()),
                    separator(),
                    submenu("widget_opacity_menu", "透明度", opacityItems),
                    separator(),
                    item("widget_restart", "重启小组件"),
                }),
        separator(),
        item("exit", "退出"),
    };
}

// Recursive. A submenu stores its key on its menu action but gets no click handler; only normal
// and checkbox entries dispatch.
QMenu* TovikBoxApp::createMenu(const QList<TrayMenuItem>& items, QMenu* menu)
{
    for (const TrayMenuItem& it : items) {
        switch (it.type) {
        case TrayMenuItem::Type::separator: menu->addSeparator(); break;
        case TrayMenuItem::Type::submenu: {
            QMenu* sub = menu->addMenu(it.label);
            sub->menuAction()->setData(it.key);
            createMenu(it.children, sub);
            break;
        }
        case TrayMenuItem::Type::normal:
        case TrayMenuItem::Type::checkbox: {
            QAction* action = menu->addAction(it.label);
            action->setData(it.key);
            if (it.type == TrayMenuItem::Type::checkbox) {
                action->setCheckable(true);
                action->setChecked(it.checked);
            }
            const QString key = it.key;
            // The key is copied into the lambda, and the this context drops the connection once
            // this object is destroyed.
            connect(action, &QAction::triggered, this, [this, key] { onTrayMenuItemClick(key); });
            break;
        }
        }
    }
    return menu;
}

void TovikBoxApp::refreshTrayMenu()
{
    // The new menu is complete before it replaces the old one; menu_ owns it, not the tray.
    auto menu = std::make_unique<QMenu>();
    createMenu(buildTrayMenu(SettingsController::instance()), menu.get());
    if (tray_) tray_->setContextMenu(menu.get());
    // The old menu may be the one whose action is being handled right now.
    if (menu_) menu_.release()->deleteLater();
    menu_ = std::move(menu);
}

QMenu* TovikBoxApp::trayMenu() const { return menu_.get(); }

void TovikBoxApp::setupTray()
{
    tray_ = new QSystemTrayIcon(QIcon(QString::fromLatin1(kAppIcon)), this);
    // The menu exists before the icon can be shown or activated.
    refreshTrayMenu();
    connect(tray_, &QSystemTrayIcon::activated, this, &TovikBoxApp::onTrayActivated);
    // Without a tray the icon stays hidden until setTrayAvailability reports one.
    if (trayAvailable_()) tray_->show();
}

void TovikBoxApp::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The context menu (right button) is opened by the tray itself.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) showAndFocus();
}

void TovikBoxApp::showAndFocus()
{
    if (!window_) return;
    // A minimised window has to be restored, since show() alone leaves it minimised.
    if (window_->isMinimized())
        window_->showNormal();
    else
        window_->show();
    window_->raise();
    window_->activateWindow();
}

void TovikBoxApp::onTrayMenuItemClick(const QString& key)
{
    if (key == QLatin1String("show"))
        showAndFocus();
    else if (key == QLatin1String("widget_enabled"))
        toggleWidgetEnabled();
    else if (key == QLatin1String("widget_compact"))
        toggleWidgetCompact();
    else if (key == QLatin1String("widget_on_top"))
        toggleWidgetAlwaysOnTop();
    else if (key == QLatin1String("widget_click_through"))
        toggleWidgetClickThrough();
    else if (key == QLatin1String("widget_opacity_70"))
        setWidgetOpacity(0.7);
    else if (key == QLatin1String("widget_opacity_80"))
        setWidgetOpacity(0.8);
    else if (key == QLatin1String("widget_opacity_90"))
        setWidgetOpacity(0.9);
    else if (key == QLatin1String("widget_opacity_100"))
        setWidgetOpacity(1.0);
    else if (key == QLatin1String("widget_restart"))
        TaskbarWidgetService::instance().syncWithSettings(true);
    else if (key == QLatin1String("exit"))
        quitApplication();
}

// Each widget action writes its setting (whose notification refreshes the menu
// and asks for a plain sync), then asks for a restart so a running widget
// process reads the new value.
void TovikBoxApp::toggleWidgetEnabled()
{
    SettingsController& s = SettingsController::instance();
    s.setTaskbarWidgetEnabled(!s.taskbarWidgetEnabled());
    TaskbarWidgetService::instance().syncWithSettings(true);
}
void TovikBoxApp::toggleWidgetCompact()
{
    SettingsController& s = SettingsController::instance();
    s.setTaskbarWidgetCompact(!s.taskbarWidgetCompact());
    TaskbarWidgetService::instance().syncWithSettings(true);
}
void TovikBoxApp::toggleWidgetAlwaysOnTop()
{
    SettingsController& s = SettingsController::instance();
    s.setTaskbarWidgetAlwaysOnTop(!s.taskbarWidgetAlwaysOnTop());
    TaskbarWidgetService::instance().syncWithSettings(true);
}
void TovikBoxApp::toggleWidgetClickThrough()
{
    SettingsController& s = SettingsController::instance();
    s.setTaskbarWidgetClickThrough(!s.taskbarWidgetClickThrough());
    TaskbarWidgetService::instance().syncWithSettings(true);
}
void TovikBoxApp::setWidgetOpacity(double value)
{
    SettingsController::instance().setTaskbarWidgetOpacity(value);
    TaskbarWidgetService::instance().syncWithSettings(true);
}

// ---- window ----------------------------------------------------------------

bool TovikBoxApp::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object pass through unchanged.
    if (watched == window_.data()) {
        switch (event->type()) {
        case QEvent::Close:
            // Ignoring the event and returning true keeps the window open so that onWindowClose
            // decides; once quitting, the close sent by quitApplication goes through.
            if (!quitting_) {
                event->ignore();
                onWindowClose();
                return true;
            }
            break;
        case QEvent::ThemeChange:
            // The platform's appearance changed (older Qt versions have no colour-scheme signal).
            onSystemColorSchemeChanged();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Geometry events of a hidden window or during quitting are not saved, so a resize
            // before the first show stores nothing.
            if (window_->isVisible() && !quitting_) {
                lastGeometryEventWasMove_ = event->type() == QEvent::Move;
                boundsTimer_->start();  // restarts: only the last event of a burst counts
            }
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TovikBoxApp::onWindowClose()
{
    // Without a system tray a hidden window could never be brought back.
    if (SettingsController::instance().minimizeToTray() && trayAvailable_()) {
        if (window_) window_->hide();
        return;
    }
    quitApplication();
}

void TovikBoxApp::onWindowMoved() { saveWindowState(); }
void TovikBoxApp::onWindowResized() { saveWindowState(); }

void TovikBoxApp::saveWindowState()
{
    try {
        // The window may already be deleted, in which case nothing is saved.
        if (!window_) return;
        const bool maximized = window_->isMaximized();
        // Always the client area (inside any system frame): geometry() of a
        // normal window, normalGeometry() of a maximised one, which is what it
        // returns to. Start-up restores it with setGeometry(), so the two
        // agree whatever title bar the window has, and nothing drifts.
        QRect bounds = window_->geometry();
        // An invalid normalGeometry falls back to geometry().
        if ((maximized || window_->isFullScreen()) && window_->normalGeometry().isValid())
            bounds = window_->normalGeometry();
        // An empty or invalid rectangle is never stored, so saved bounds keep a positive size.
        if (!bounds.isValid()) return;
        SettingsController::instance().saveWindowBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height(),
                                                        maximized);
    } catch (...) {
        qCDebug(lcApp) << "saving the window state failed; ignored";
    }
}

void TovikBoxApp::quitApplication()
{
    // A second call, e.g. from a signal handler during shutdown, does nothing.
    if (quitting_) return;
    // A pending timer save would fire after the window is gone; the bounds are saved now instead.
    boundsTimer_->stop();
    saveWindowState();
    // This is set before close() so the filter lets that Close event through instead of calling
    // onWindowClose again.
    quitting_ = true;
    if (tray_) tray_->hide();
    if (window_) {
        window_->close();
        window_->deleteLater();  // deletes this object too (a child of the window)
    }
    // The process ends once the widgets are gone (a search may have to run first).
    TaskbarWidgetService::instance().shutdown([quit = quit_] {
        // An empty handler is skipped rather than called.
        if (quit) quit();
    });
}
