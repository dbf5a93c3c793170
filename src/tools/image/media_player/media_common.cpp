/*
 * Builds the transport bar shared by the player screens, along with the small helpers it and those
 * screens use. The constructor lays out a progress row over a control row. It sends seeks, volume
 * and mute straight to the MediaEngine, and sends previous, play, next and speed out as signals.
 * It then subscribes to the engine's position, duration, volume and playing notifications.
 * updateProgress, updateVolume and refreshPlaying write those values back into the widgets under
 * signal blockers, so showing the engine's state never echoes back as a new seek or volume
 * request. The constructor calls all three once at the end, so the bar starts in step with the
 * engine.
 */
#include "tools/image/media_player/media_common.h"
#include "controller/SettingsController.h"
#include "logic/image/media_player.h"
#include "platform/MediaEngine.h"
#include "ui/kit/Buttons.h"
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace mediaui {

QToolButton* controlButton(const QString& glyph, const QString& tooltip, QWidget* parent, int size, int glyphSize)
{
    QToolButton* b = makeIconButton(glyph, tooltip, parent, size, glyphSize);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void setGlyph(QToolButton* button, const QString& glyph, const QString& tooltip)
{
    setIconButtonGlyph(button, glyph);
    button->setProperty("glyph", glyph);  // read by tests
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->update();
}

QString engineProxy()
{
    const SettingsController& s = SettingsController::instance();
    // The host is trimmed, so a host of only spaces counts as empty and disables the proxy.
    const QString host = s.proxyHost().trimmed();
    if (!s.proxyEnabled() || s.proxyMode() != QLatin1String("custom") || host.isEmpty() || s.proxyPort() < 1 ||
        s.proxyPort() > 65535)
        return {};
    return QStringLiteral("http://%1:%2").arg(host).arg(s.proxyPort());
}

}  // namespace mediaui

using mediaui::controlButton;
using mediaui::setGlyph;

MediaControlBar::MediaControlBar(MediaEngine* engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(QMargins());
    rows->setSpacing(8);

    // Progress.
    auto* progressRow = new QHBoxLayout;
    progressRow->setSpacing(8);
    positionText_ = new QLabel(media_player::formatTime(0), this);
    positionText_->setObjectName(QStringLiteral("positionText"));
    durationText_ = new QLabel(media_player::formatTime(0), this);
    durationText_->setObjectName(QStringLiteral("durationText"));
    for (QLabel* l : {positionText_, durationText_}) {
        l->setProperty("textStyle", QStringLiteral("caption"));
        // Both time labels are at least as wide as "00:00:00", so the slider between them does not
        // shift as the digit count changes.
        l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QStringLiteral("00:00:00")));
    }
    durationText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progress_ = new QSlider(Qt::Horizontal, this);
    progress_->setObjectName(QStringLiteral("progressSlider"));
    progress_->setFocusPolicy(Qt::NoFocus);
    progressRow->addWidget(positionText_);
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(durationText_);
    rows->addLayout(progressRow);
    // sliderMoved fires for every step of a drag, so the engine seeks continuously while the
    // handle is dragged.
    connect(progress_, &QSlider::sliderMoved, this, [this](int v) { engine_->seekMs(v); });
    // actionTriggered covers clicks on the groove and page or step actions. Drag moves are already
    // handled by sliderMoved, and NoAction is ignored. The signal fires before the value is
    // applied, so the new target is read from sliderPosition().
    connect(progress_, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            engine_->seekMs(progress_->sliderPosition());
    });

    // Control row.
    controls_ = new QHBoxLayout;
    controls_->setSpacing(4);
    previousButton_ = controlButton(QStringLiteral("skip_previous"), QStringLiteral("上一个"), this);
    previousButton_->setObjectName(QStringLiteral("previousButton"));
    // The play button is larger than the default 36/22 control button.
    playButton_ = controlButton(QStringLiteral("play_arrow"), QStringLiteral("播放"), this, 52, 40);
    playButton_->setObjectName(QStringLiteral("playButton"));
    nextButton_ = controlButton(QStringLiteral("skip_next"), QStringLiteral("下一个"), this);
    nextButton_->setObjectName(QStringLiteral("nextButton"));
    volumeButton_ = controlButton(QStringLiteral("volume_up"), QStringLiteral("静音"), this);
    volumeButton_->setObjectName(QStringLiteral("volumeButton"));
    volumeSlider_ = new QSlider(Qt::Horizontal, this);
    volumeSlider_->setObjectName(QStringLiteral("volumeSlider"));
    volumeSlider_->setRange(0, 100);
    volumeSlider_->setFixedWidth(100);
    volumeSlider_->setFocusPolicy(Qt::NoFocus);
    speedButton_ = new QToolButton(this);
    speedButton_->setObjectName(QStringLiteral("speedButton"));
    speedButton_->setToolTip(QStringLiteral("播放速度"));
    speedButton_->setPopupMode(QToolButton::InstantPopup);
    speedButton_->setFocusPolicy(Qt::NoFocus);
    auto* speedMenu = new QMenu(speedButton_);
    // A QActionGroup is exclusive by default, so at most one speed entry is checked at a time.
    speedActions_ = new QActionGroup(speedMenu);
    for (double s : media_player::speeds()) {
        QAction* a = speedMenu->addAction(media_player::speedLabel(s));
        a->setCheckable(true);
        a->setData(s);
        speedActions_->addAction(a);
        // Choosing a speed only emits speedChosen. The screen decides what to do and is expected
        // to call setSpeed back to move the check mark.
        connect(a, &QAction::triggered, this, [this, s] { emit speedChosen(s); });
    }
    speedButton_->setMenu(speedMenu);
    controls_->addWidget(previousButton_);
    controls_->addWidget(playButton_);
    controls_->addWidget(nextButton_);
    controls_->addSpacing(8);
    controls_->addWidget(volumeButton_);
    controls_->addWidget(volumeSlider_);
    controls_->addStretch(1);
    controls_->addWidget(speedButton_);
    rows->addLayout(controls_);

    connect(previousButton_, &QToolButton::clicked, this, &MediaControlBar::previousRequested);
    connect(nextButton_, &QToolButton::clicked, this, &MediaControlBar::nextRequested);
    connect(playButton_, &QToolButton::clicked, this, &MediaControlBar::playRequested);
    // Mute is a plain toggle. Any volume above 0 becomes 0, and 0 becomes 100, not the level it
    // had before muting.
    connect(volumeButton_, &QToolButton::clicked, this, [this] { engine_->setVolume(engine_->volume() > 0 ? 0 : 100); });
    connect(volumeSlider_, &QSlider::valueChanged, this, [this](int v) {
        // Comparing against the rounded engine volume stops a slider value that merely matches the
        // engine, e.g. 50 against 49.6, from overwriting the engine's fractional volume.
        if (v != qRound(engine_->volume())) engine_->setVolume(v);
    });

    // Position and duration changes both redraw the whole progress row.
    connect(engine_, &MediaEngine::positionChanged, this, &MediaControlBar::updateProgress);
    connect(engine_, &MediaEngine::durationChanged, this, &MediaControlBar::updateProgress);
    connect(engine_, &MediaEngine::volumeChanged, this, &MediaControlBar::updateVolume);
    connect(engine_, &MediaEngine::playingChanged, this, &MediaControlBar::refreshPlaying);

    // Initial sync with the engine's current state. The speed label starts at 1.0 until the screen
    // sets another speed.
    updateVolume(engine_->volume());
    updateProgress();
    refreshPlaying();
    setSpeed(1.0);
}

void MediaControlBar::setNavigationVisible(bool visible)
{
    previousButton_->setVisible(visible);
    nextButton_->setVisible(visible);
}

void MediaControlBar::setNavigation(bool canPrevious, bool canNext)
{
    previousButton_->setEnabled(canPrevious);
    nextButton_->setEnabled(canNext);
}

void MediaControlBar::setPlayable(bool playable) { playButton_->setEnabled(playable); }

void MediaControlBar::setSpeed(double speed)
{
    speedButton_->setText(media_player::speedLabel(speed));
    // qFuzzyCompare is used because speeds are doubles that are stored in and read back from the
    // action data.
    for (QAction* a : speedActions_->actions()) a->setChecked(qFuzzyCompare(a->data().toDouble(), speed));
}

void MediaControlBar::addTrailing(QWidget* widget)
{
    // The widget is reparented to the bar and lands after the stretch and the speed button, in
    // call order.
    widget->setParent(this);
    controls_->addWidget(widget);
}

void MediaControlBar::refreshPlaying()
{
    const bool playing = engine_->isPlaying();
    setGlyph(playButton_, playing ? QStringLiteral("pause") : QStringLiteral("play_arrow"),
             playing ? QStringLiteral("暂停") : QStringLiteral("播放"));
}

void MediaControlBar::updateProgress()
{
    const qint64 duration = engine_->durationMs();
    const qint64 position = engine_->positionMs();
    // The time labels update even while the user drags, so the position text keeps following the
    // engine.
    positionText_->setText(media_player::formatTime(position));
    durationText_->setText(media_player::formatTime(duration));
    if (duration > 0) {
        progress_->setEnabled(true);
        // While the handle is held, the engine's position must not yank it back. The range and
        // value are left alone until it is released.
        if (progress_->isSliderDown()) return;
        const QSignalBlocker block(progress_);
        // QSlider works with int, so durations longer than INT_MAX milliseconds are capped at
        // INT_MAX. Position is clamped into 0..duration; a stray position of -5 or beyond the end
        // cannot push the handle off the track.
        progress_->setRange(0, int(std::min<qint64>(duration, INT_MAX)));
        progress_->setValue(int(std::clamp<qint64>(position, 0, duration)));
    } else {
        // An unknown or zero duration shows a disabled, empty slider. The range is 0..1 rather
        // than 0..0, and the value is written under a blocker so no seek is emitted.
        const QSignalBlocker block(progress_);
        progress_->setRange(0, 1);
        progress_->setValue(0);
        progress_->setEnabled(false);
    }
}

void MediaControlBar::updateVolume(double volume)
{
    // Icon thresholds: 0 or below is "volume_off", below 50 is "volume_down", and 50 or above is
    // "volume_up". For example, 30 gives "volume_down" with the tooltip "静音", and 0 gives
    // "volume_off" with "取消静音".
    const QString glyph = volume <= 0 ? QStringLiteral("volume_off")
                          : volume < 50 ? QStringLiteral("volume_down")
                                        : QStringLiteral("volume_up");
    setGlyph(volumeButton_, glyph, volume <= 0 ? QStringLiteral("取消静音") : QStringLiteral("静音"));
    // Blocked so that writing the engine's volume into the slider does not trigger the
    // valueChanged handler and set the volume again.
    const QSignalBlocker block(volumeSlider_);
    volumeSlider_->setValue(qRound(volume));
}
