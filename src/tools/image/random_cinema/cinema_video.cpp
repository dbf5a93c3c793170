/*
 * Wraps one media engine in a widget with its video view and control bar. It takes ownership of
 * the engine and routes the bar's play and speed requests to it. It holds a display wake lock
 * while the engine reports playing and shows engine errors as a snackbar. Left presses on the view
 * are caught by the event filter to toggle pause.
 */
#include "tools/image/random_cinema/cinema_video.h"
#include "platform/DisplayWakeLock.h"
#include "platform/MediaEngine.h"
#include "tools/image/media_player/media_common.h"
#include "ui/kit/Snackbar.h"
#include <QMouseEvent>
#include <QVBoxLayout>

namespace cinemaui {

CinemaVideo::CinemaVideo(MediaEngine* engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("video"));
    // With this widget as parent, the engine is deleted together with the CinemaVideo.
    engine_->setParent(this);
    wakeLock_ = new DisplayWakeLock(this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(QMargins());
    v->setSpacing(8);
    view_ = engine_->createVideoView(this);
    view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    view_->installEventFilter(this);
    v->addWidget(view_, 1);
    controls_ = new MediaControlBar(engine_, this);
    controls_->setObjectName(QStringLiteral("videoControls"));
    controls_->setNavigationVisible(false);
    controls_->setPlayable(true);
    v->addWidget(controls_);
    connect(controls_, &MediaControlBar::playRequested, engine_, &MediaEngine::togglePause);
    connect(controls_, &MediaControlBar::speedChosen, this, [this](double speed) {
        engine_->setRate(speed);
        // The bar shows the new speed only after the engine has been given that rate.
        controls_->setSpeed(speed);
    });
    connect(engine_, &MediaEngine::playingChanged, this, [this](bool playing) {
        if (playing)
            wakeLock_->acquire();
        else
            wakeLock_->release();
    });
    connect(engine_, &MediaEngine::errorOccurred, this,
            [this](const QString& text) { Snackbar::show(this, QStringLiteral("播放错误: ") + text, 3000); });
}

CinemaVideo::~CinemaVideo()
{
    // The lock is released here as well, because the widget can be destroyed while still playing.
    wakeLock_->release();
    engine_->release();
}

void CinemaVideo::open(const QString& address) { engine_->open(address); }

void CinemaVideo::stop() { engine_->stop(); }

bool CinemaVideo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        engine_->togglePause();
        // Returning true consumes the press, so the view does not handle it too.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace cinemaui
