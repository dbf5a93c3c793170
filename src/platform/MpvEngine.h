#pragma once
#include "platform/MediaEngine.h"
#include <QList>
#include <QPair>
#include <QStringList>
#include <atomic>

struct mpv_handle;

// MediaEngine on libmpv. The picture goes through the render API into the
// view from createVideoView(); mpv's own window, keys and on-screen controls
// are off. Constructing it is cheap: libmpv starts on prepare() or the first
// call that needs it (tens of milliseconds, more on a busy machine).
class MpvEngine : public MediaEngine {
    Q_OBJECT
public:
    struct Options {
        QString audioOutput;  // mpv's "ao", empty for its default ("null" in tests)
        QString httpProxy;    // "http://host:port", empty for none
    };
    explicit MpvEngine(QObject* parent = nullptr) : MpvEngine(Options{}, parent) {}
    MpvEngine(const Options& options, QObject* parent = nullptr);
    ~MpvEngine() override;

    void open(const QString& location) override;
    void setRate(double rate) override;
    void togglePause() override;
    void stop() override;
    void seekMs(qint64 ms) override;
    void setVolume(double volume) override;
    void release() override;
    void prepare() override;
    QWidget* createVideoView(QWidget* parent) override;

    // Creates and initialises the mpv handle once; false when libmpv failed
    // or the engine was released.
    bool start();
    mpv_handle* handle() const { return mpv_; }
    // The view calls these around the life of its render context. While a view
    // exists but has no render context yet (a GL view not yet shown), opens
    // wait for it: mpv would otherwise disable the video of that file.
    void viewCreated();
    void renderContextReady();
    void viewGone();

signals:
    // Emitted once the handle exists: views create their render context.
    void started();
    // Emitted before the handle is destroyed: views free their render context.
    void releasing();

private:
    void command(const QStringList& args);
    void drainEvents();
    void updatePlaying();

    Options options_;
    mpv_handle* mpv_ = nullptr;
    bool startTried_ = false;
    std::atomic<bool> wakeupQueued_{false};
    bool paused_ = false;
    bool idle_ = true;
    bool loaded_ = false;
    int views_ = 0;
    bool renderReady_ = false;
    QString pendingOpen_;
};
