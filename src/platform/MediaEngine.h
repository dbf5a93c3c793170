#pragma once
#include <QObject>

class QWidget;

// A media playback engine as the player and the random cinema use it. Calls
// return at once; the engine decodes on its own threads and reports on the UI
// thread through the signals. The last reported values are kept as a snapshot.
class MediaEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts loading and playing a local path or a URL (unpaused).
    virtual void open(const QString& location) = 0;
    virtual void setRate(double rate) = 0;
    virtual void togglePause() = 0;
    virtual void stop() = 0;
    virtual void seekMs(qint64 ms) = 0;
    virtual void setVolume(double volume) = 0;  // 0 to 100
    // Stops and frees the engine; later calls do nothing.
    virtual void release() = 0;
    // Gets a slow-starting engine ready ahead of the first open. Screens call
    // it once they have shown, so starting never delays their first frame.
    virtual void prepare() {}
    // A widget showing this engine's picture, fitted on black.
    virtual QWidget* createVideoView(QWidget* parent) = 0;

    bool isPlaying() const { return playing_; }
    qint64 positionMs() const { return positionMs_; }
    qint64 durationMs() const { return durationMs_; }
    double volume() const { return volume_; }
    int videoWidth() const { return videoWidth_; }  // 0: none (audio only)

signals:
    void playingChanged(bool playing);
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);
    void volumeChanged(double volume);
    void videoWidthChanged(int width);
    void errorOccurred(const QString& message);

protected:
    // Store the value and emit its signal (every time: listeners may need a
    // repeat after a new file loads).
    void reportPlaying(bool playing);
    void reportPosition(qint64 ms);
    void reportDuration(qint64 ms);
    void reportVolume(double volume);
    void reportVideoWidth(int width);

private:
    bool playing_ = false;
    qint64 positionMs_ = 0;
    qint64 durationMs_ = 0;
    double volume_ = 100;
    int videoWidth_ = 0;
};
