#pragma once
#include "platform/MediaEngine.h"
#include <QStringList>

// A MediaEngine that plays nothing: it records the calls and lets a test
// report what a real engine would (playing, width, duration, errors).
class FakeMediaEngine : public MediaEngine {
    Q_OBJECT
public:
    using MediaEngine::MediaEngine;

    void open(const QString& location) override;
    void setRate(double rate) override;
    void togglePause() override;
    void stop() override;
    void seekMs(qint64 ms) override;
    void setVolume(double volume) override;
    void release() override;
    void prepare() override { ++prepares; }
    QWidget* createVideoView(QWidget* parent) override;

    // What the engine was asked to do, in order: "open PATH", "rate 1.5",
    // "toggle", "stop", "seek 1200", "volume 30", "release".
    QStringList calls;
    QStringList opened() const;
    double rate = 1.0;
    bool released = false;
    int prepares = 0;

    // Reports as the real engine does when a file has loaded and plays.
    void simulateLoaded(int videoWidth, qint64 durationMs);
    void simulatePlaying(bool playing) { reportPlaying(playing); }
    void simulatePosition(qint64 ms) { reportPosition(ms); }
    void simulateError(const QString& text) { emit errorOccurred(text); }
};
