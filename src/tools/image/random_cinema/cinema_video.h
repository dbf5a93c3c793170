#pragma once
#include <QWidget>

class DisplayWakeLock;
class MediaControlBar;
class MediaEngine;

namespace cinemaui {

// One video: its engine, the picture on black and the media player's control
// bar. Taps on the picture play or pause; the display stays awake while it
// plays. Destroying it releases the engine.
class CinemaVideo : public QWidget {
public:
    CinemaVideo(MediaEngine* engine, QWidget* parent);
    ~CinemaVideo() override;
    MediaEngine* engine() const { return engine_; }
    void open(const QString& address);
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MediaEngine* engine_;
    DisplayWakeLock* wakeLock_;
    QWidget* view_;
    MediaControlBar* controls_;
};

}  // namespace cinemaui
