/*
 * Runs a small frameless panel that shows live system metrics as a row of tiles near the taskbar.
 * WindowsSystemMetricsService pushes snapshots into showSnapshot, which repaints and animates only
 * when a visible value text changes; paintEvent rebuilds the tile list from the current settings
 * every time. Settings arrive through SettingsController's changed signal and through a timer that
 * rereads the shared store written by the main process. configureWindow turns them into window
 * flags, opacity, size and position. Three animations run on the window: a fade and slide on first
 * show, a resize that also repositions, and a cross-fade of changed values.
 */
#include "ui/windows/TaskbarWidgetApp.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "logic/system/taskbar_panel.h"
#include "service/WindowsSystemMetricsService.h"
#include "ui/kit/Glyph.h"
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVariantAnimation>
#include <memory>

// One metric as drawn: glyph name, caption, formatted value and accent tone; visibleTiles builds
// these fresh from the snapshot on each call.
struct TaskbarWidgetApp::Tile {
    QString glyph;
    QString label;
    QString value;
    Tone accent;
};

namespace {

// Building a theme from its seed is not free: kept until seed or brightness change.
const AppTheme& widgetTheme()
{
    // Function-local statics keep the last built theme for the whole process; the key is the seed
    // colour plus the light flag, and the theme is rebuilt only when either differs.
    static AppTheme theme;
    static std::optional<std::pair<quint32, bool>> key;
    const SettingsController& s = SettingsController::instance();
    // The widget has no system theme to follow: "system" is dark.
    const bool light = s.themeMode() == AppThemeMode::light;
    if (!key || key->first != s.seedColor() || key->second != light) {
        theme = AppThemes::getAppTheme(QColor::fromRgba(s.seedColor()), light, false);
        key = std::make_pair(s.seedColor(), light);
    }
    return theme;
}

taskbar_panel::Options panelOptions()
{
    const SettingsController& s = SettingsController::instance();
    // n counts the metrics switched on, under the same five settings visibleTiles tests; with all
    // five on it is 5.
    const int n = int(s.taskbarWidgetShowDownload()) + int(s.taskbarWidgetShowUpload()) +
                  int(s.taskbarWidgetShowCpuUsage()) + int(s.taskbarWidgetShowCpuTemp()) +
                  int(s.taskbarWidgetShowFanSpeed());
    return {n, s.taskbarWidgetCompact(), s.taskbarWidgetShowLabels()};
}

// Opacity is clamped to 0.1 to 1, so the panel never becomes fully transparent.
double opacitySetting() { return std::clamp(SettingsController::instance().taskbarWidgetOpacity(), 0.1, 1.0); }

}  // namespace

TaskbarWidgetApp::TaskbarWidgetApp(WindowsSystemMetricsService* service, QWidget* parent)
    : QWidget(parent),
      service_(service ? service : new WindowsSystemMetricsService({}, {}, this)),
      settingsTimer_(new QTimer(this)),
      valueAnim_(new QVariantAnimation(this)),
      sizeAnim_(new QVariantAnimation(this)),
      fadeAnim_(new QPropertyAnimation(this, "windowOpacity", this))
{
    setWindowTitle(QStringLiteral("Tovik Taskbar Widget"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing without activation, together with NoFocus and the flags set later, keeps the panel
    // from taking focus from other windows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    valueAnim_->setDuration(240);
    valueAnim_->setStartValue(0.0);
    valueAnim_->setEndValue(1.0);
    valueAnim_->setEasingCurve(QEasingCurve::OutCubic);
    connect(valueAnim_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    sizeAnim_->setDuration(280);
    sizeAnim_->setEasingCurve(QEasingCurve::OutCubic);
    // Every animated size step also moves the window, so it stays placed by positionWindow while
    // it grows or shrinks.
    connect(sizeAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const QSize size = v.toSize();
        setFixedSize(size);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(taskbar_panel::positionWindow(screen->availableGeometry(), size, panelOptions().compact));
    });
    fadeAnim_->setDuration(kFadeInMs);
    fadeAnim_->setEasingCurve(QEasingCurve::OutCubic);
    connect(fadeAnim_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(fadeAnim_, &QAbstractAnimation::finished, this, qOverload<>(&QWidget::update));
    connect(service_, &WindowsSystemMetricsService::snapshotChanged, this, &TaskbarWidgetApp::showSnapshot);
    connect(&SettingsController::instance(), &SettingsController::changed, this, &TaskbarWidgetApp::configureWindow);
    connect(settingsTimer_, &QTimer::timeout, this, &TaskbarWidgetApp::refreshSettings);
    settingsTimer_->start(kSettingsRefreshMs);
    // configureWindow sets flags, size and position before the first show; then polling starts and
    // the service's current snapshot is shown at once instead of waiting for its first update.
    configureWindow();
    startServices();
    showSnapshot(service_->snapshot());
}

TaskbarWidgetApp::~TaskbarWidgetApp() = default;

void TaskbarWidgetApp::refreshSettings()
{
    {
        // The braces destroy this store before loadSettings reads the settings.
        std::unique_ptr<QSettings> store(SettingsController::openStore());
        store->sync();  // pick up what the main process wrote
    }
    SettingsController::instance().loadSettings();
    startServices();
    configureWindow();
}

void TaskbarWidgetApp::startServices()
{
    const int seconds = SettingsController::instance().taskbarWidgetRefreshSeconds();
    // The service is restarted only when the period changes, so the periodic settings refresh does
    // not reset polling; a setting of 0 or less still polls every second.
    if (seconds == periodSeconds_) return;
    periodSeconds_ = seconds;
    service_->start(std::chrono::seconds(std::max(seconds, 1)));
}

void TaskbarWidgetApp::configureWindow()
{
    const SettingsController& s = SettingsController::instance();
    const taskbar_panel::Options o = panelOptions();
    const QSize size(taskbar_panel::panelWidth(o), taskbar_panel::panelHeight(o.compact));

    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus;
    if (s.taskbarWidgetAlwaysOnTop()) flags |= Qt::WindowStaysOnTopHint;
    if (s.taskbarWidgetClickThrough()) flags |= Qt::WindowTransparentForInput;
    // Flags are applied on the first call and afterwards only when they differ, because each
    // setWindowFlags call hides the window.
    if (!configured_ || flags != appliedFlags_) {
        const bool wasVisible = isVisible();
        setWindowFlags(flags);  // hides the window: shown again below
        appliedFlags_ = flags;
        if (wasVisible) show();
    }
    // While fading in, a new opacity becomes the fade's end value instead.
    if (fadeAnim_->state() == QAbstractAnimation::Running)
        fadeAnim_->setEndValue(opacitySetting());
    else
        setWindowOpacity(opacitySetting());

    // Falls back to a 1280 by 800 area when there is no primary screen.
    const QRect available = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                             : QRect(0, 0, 1280, 800);
    // Only a visible, already configured window with animations on resizes smoothly; if the
    // running animation already targets this size it is left alone, so repeated settings signals
    // do not restart it.
    if (configured_ && s.animationsEnabled() && size != this->size() && isVisible()) {
        if (sizeAnim_->endValue().toSize() != size || sizeAnim_->state() != QAbstractAnimation::Running) {
            sizeAnim_->stop();
            sizeAnim_->setStartValue(this->size());
            sizeAnim_->setEndValue(size);
            sizeAnim_->start();
        }
    } else if (!s.animationsEnabled() || sizeAnim_->state() != QAbstractAnimation::Running) {
        sizeAnim_->stop();
        setFixedSize(size);
        move(taskbar_panel::positionWindow(available, size, o.compact));
    }
    configured_ = true;
    update();
}

void TaskbarWidgetApp::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (fadedIn_) return;  // later shows (after a flag change) appear at once
    fadedIn_ = true;
    // With animations off the window keeps the opacity configureWindow set; fadedIn_ is already
    // true, so no later show fades either.
    if (!SettingsController::instance().animationsEnabled()) return;
    fadeAnim_->stop();
    // Opacity drops to 0 before the animation starts so the first shown frame is not fully opaque.
    setWindowOpacity(0.0);
    fadeAnim_->setStartValue(0.0);
    fadeAnim_->setEndValue(opacitySetting());
    fadeAnim_->start();
}

qreal TaskbarWidgetApp::slideOffset() const
{
    if (fadeAnim_->state() != QAbstractAnimation::Running) return 0;
    // The slide follows the fade's own curve: at half the duration OutCubic gives 0.875, so the
    // panel is drawn 0.125 times kSlideInPx below its place.
    const qreal t = fadeAnim_->easingCurve().valueForProgress(qreal(fadeAnim_->currentTime()) / fadeAnim_->duration());
    return (1 - t) * kSlideInPx;
}

QList<TaskbarWidgetApp::Tile> TaskbarWidgetApp::visibleTiles() const
{
    const SettingsController& s = SettingsController::instance();
    QList<Tile> tiles;
    if (s.taskbarWidgetShowDownload())
        tiles.append({QStringLiteral("arrow_downward"), QStringLiteral("下载"), taskbar_panel::formatSpeed(snapshot_.downloadBytesPerSecond), Tone::primary});
    if (s.taskbarWidgetShowUpload())
        tiles.append({QStringLiteral("arrow_upward"), QStringLiteral("上传"), taskbar_panel::formatSpeed(snapshot_.uploadBytesPerSecond), Tone::success});
    if (s.taskbarWidgetShowCpuUsage())
        tiles.append({QStringLiteral("memory"), QStringLiteral("CPU"), taskbar_panel::cpuText(snapshot_.cpuUsagePercent), Tone::amber});
    if (s.taskbarWidgetShowCpuTemp())
        tiles.append({QStringLiteral("thermostat"), QStringLiteral("温度"), taskbar_panel::temperatureText(snapshot_.cpuTemperatureCelsius), Tone::warning});
    if (s.taskbarWidgetShowFanSpeed())
        tiles.append({QStringLiteral("toys"), QStringLiteral("风扇"), taskbar_panel::fanText(snapshot_.fanSpeedRpm), Tone::tertiary});
    return tiles;
}

QStringList TaskbarWidgetApp::valueTexts() const
{
    QStringList texts;
    for (const Tile& t : visibleTiles()) texts << t.value;
    return texts;
}

void TaskbarWidgetApp::showSnapshot(const SystemMetricsSnapshot& snapshot)
{
    // Formatted texts are compared rather than raw values, so a change too small to show costs no
    // repaint.
    const QStringList before = valueTexts();
    snapshot_ = snapshot;
    if (valueTexts() == before) return;  // nothing visible changed: no repaint
    // The old texts are kept by tile position so paintEvent can tell which tiles changed.
    previousTexts_ = before;
    if (SettingsController::instance().animationsEnabled()) {
        valueAnim_->stop();
        valueAnim_->start();
    }
    update();
}

void TaskbarWidgetApp::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = widgetTheme();
    const taskbar_panel::Options o = panelOptions();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole panel, background included, is drawn shifted down by the slide offset while the
    // fade runs.
    p.translate(0, slideOffset());
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = o.compact ? 10 : 14;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, AppThemes::withAlpha(theme.dialogBackground, 235));
    p.setPen(QPen(AppThemes::withAlpha(toneColor(Tone::outline, theme), 110), 1));
    p.drawPath(path);

    const QList<Tile> tiles = visibleTiles();
    // With every metric off only the empty rounded background is drawn.
    if (tiles.isEmpty()) return;
    const bool labels = taskbar_panel::labelsShown(o);
    const int gap = o.compact ? 4 : 6;
    const qreal pad = o.compact ? 6 : 9;
    // Tiles share the width left after padding and gaps: with r 298 wide, not compact (pad 9, gap
    // 6) and 4 tiles, (298 - 18 - 18) / 4 = 65.5.
    const qreal tileW = (r.width() - 2 * pad - gap * (tiles.size() - 1)) / tiles.size();
    // Outside the value animation every value is drawn fully, as if it had finished.
    const qreal anim = valueAnim_->state() == QAbstractAnimation::Running ? valueAnim_->currentValue().toReal() : 1.0;
    const int glyphSize = o.compact ? 14 : 16;
    QFont labelFont = font();
    labelFont.setPixelSize(o.compact ? 9 : 10);
    QFont valueFont = font();
    valueFont.setPixelSize(o.compact ? 11 : 13);
    valueFont.setBold(true);
    for (int i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        const QRectF cell(r.left() + pad + i * (tileW + gap), r.top() + pad, tileW, r.height() - 2 * pad);
        QPainterPath cellPath;
        cellPath.addRoundedRect(cell, 8, 8);
        p.fillPath(cellPath, AppThemes::withAlpha(toneColor(t.accent, theme), 28));
        const qreal top = cell.top() + (labels ? 1 : 2);
        QRectF head(cell.left() + 2, top, cell.width() - 4, glyphSize + 2);
        p.setFont(Icons::font(glyphSize));
        p.setPen(toneColor(t.accent, theme));
        if (labels) {
            QFontMetricsF lm(labelFont);
            const qreal w = glyphSize + 2 + lm.horizontalAdvance(t.label);
            // Glyph, 2-pixel gap and label are measured as one group of width w and centred in the
            // cell together.
            const qreal x = cell.center().x() - w / 2;
            p.drawText(QRectF(x, head.top(), glyphSize, head.height()), Qt::AlignCenter, Icons::glyph(t.glyph));
            p.setFont(labelFont);
            p.setPen(toneColor(Tone::onSurfaceVariant, theme));
            p.drawText(QRectF(x + glyphSize + 2, head.top(), w, head.height()), Qt::AlignVCenter | Qt::AlignLeft, t.label);
        } else {
            p.drawText(head, Qt::AlignCenter, Icons::glyph(t.glyph));
        }
        // The value, shrunk to fit; a new text fades and slides in.
        QFont f = valueFont;
        // The value font shrinks one pixel at a time until the text fits the cell width less 4,
        // stopping at 7 pixels even if it still overflows.
        while (f.pixelSize() > 7 && QFontMetricsF(f).horizontalAdvance(t.value) > cell.width() - 4)
            f.setPixelSize(f.pixelSize() - 1);
        p.setFont(f);
        p.setPen(toneColor(Tone::onSurface, theme));
        // A tile counts as changed only if its index existed before and its text differs, so tiles
        // that are new at this index appear at once.
        const bool changed = i < previousTexts_.size() && previousTexts_[i] != t.value;
        // Changed values start 6 pixels low and transparent and settle into place as anim reaches
        // 1.
        const qreal shift = changed ? (1.0 - anim) * 6 : 0;
        p.setOpacity(changed ? anim : 1.0);
        p.drawText(QRectF(cell.left(), head.bottom() + shift, cell.width(), cell.bottom() - head.bottom()),
                   Qt::AlignCenter, t.value);
        p.setOpacity(1.0);
    }
}

// A QApplication must already exist, since exec runs its event loop; the function returns when
// that loop ends.
int runTaskbarWidget()
{
    TaskbarWidgetApp window;
    window.show();
    return QApplication::exec();
}
