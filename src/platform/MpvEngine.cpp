/*
 * Drives libmpv as a MediaEngine. start() creates and configures the handle lazily, and the public
 * calls go through it first, so the first use pays libmpv's startup. Commands and property writes
 * are sent asynchronously; mpv's wakeup callback queues one drainEvents() on the UI thread, which
 * reads every pending event and turns property changes and file events into report* calls. Playing
 * is derived from three flags (a file loaded, not paused, not idle). Views register through
 * viewCreated, renderContextReady and viewGone, and an open() made while a view has no render
 * context is parked in pendingOpen_ until one of those calls replays it.
 */
#include "platform/MpvEngine.h"
#include "platform/MpvVideoView.h"
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTimer>
#include <cstdio>
#include <clocale>
#include <mpv/client.h>
#include <algorithm>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcMpv, "tovik.platform.mpv")

namespace {
// Reply ids for the observed properties, starting at 1; drainEvents tells property changes apart
// by event->reply_userdata.
enum : quint64 { kPause = 1, kIdle, kTimePos, kDuration, kVolume, kVideoWidth };

// A refused option is logged and skipped, so start() carries on with mpv's default for it.
void setOption(mpv_handle* mpv, const char* name, const QString& value)
{
    const int rc = mpv_set_option_string(mpv, name, value.toUtf8().constData());
    if (rc < 0) qCWarning(lcMpv) << "option" << name << "refused:" << mpv_error_string(rc);
}
}  // namespace

MpvEngine::MpvEngine(const Options& options, QObject* parent) : MediaEngine(parent), options_(options) {}

bool MpvEngine::start()
{
    // Only one attempt is made: after a failure or a release(), which also sets startTried_, every
    // later call returns false and the public methods quietly do nothing.
    if (mpv_) return true;
    if (startTried_) return false;
    startTried_ = true;
    // libmpv refuses to start under a locale with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_) {
        qCWarning(lcMpv) << "mpv_create failed";
        return false;
    }
    setOption(mpv_, "vo", QStringLiteral("libmpv"));
    setOption(mpv_, "osc", QStringLiteral("no"));
    setOption(mpv_, "input-default-bindings", QStringLiteral("no"));
    setOption(mpv_, "input-vo-keyboard", QStringLiteral("no"));
    setOption(mpv_, "ytdl", QStringLiteral("no"));
    setOption(mpv_, "terminal", QStringLiteral("no"));
    // idle keeps mpv running with no file loaded, so a loadfile can follow a stop or the end of a
    // file on the same handle.
    setOption(mpv_, "idle", QStringLiteral("yes"));
    setOption(mpv_, "config", QStringLiteral("no"));
    // Subtitles: white 32 px on a translucent black box, 16 px from the
    // sides and 24 px from the bottom, centred.
    setOption(mpv_, "sub-font-size", QStringLiteral("32"));
    setOption(mpv_, "sub-color", QStringLiteral("#FFFFFFFF"));
    setOption(mpv_, "sub-back-color", QStringLiteral("#AA000000"));
    setOption(mpv_, "sub-margin-x", QStringLiteral("16"));
    setOption(mpv_, "sub-margin-y", QStringLiteral("24"));
    setOption(mpv_, "sub-align-x", QStringLiteral("center"));
    setOption(mpv_, "sub-align-y", QStringLiteral("bottom"));
    setOption(mpv_, "sub-scale-with-window", QStringLiteral("no"));
    if (!options_.audioOutput.isEmpty()) setOption(mpv_, "ao", options_.audioOutput);
    // Without a usable sound device mpv refuses audio-only files ("no audio");
    // play them silently instead, so position, spectrum and the end still work.
    setOption(mpv_, "audio-fallback-to-null", QStringLiteral("yes"));

    if (!options_.httpProxy.isEmpty()) setOption(mpv_, "http-proxy", options_.httpProxy);

    // On failure the handle is destroyed and mpv_ cleared while startTried_ stays set, so there is
    // no retry.
    if (mpv_initialize(mpv_) < 0) {
        qCWarning(lcMpv) << "mpv_initialize failed";
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return false;
    }
    mpv_observe_property(mpv_, kPause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, kIdle, "idle-active", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv_, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv_, kVolume, "volume", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv_, kVideoWidth, "video-params/w", MPV_FORMAT_INT64);
    // Called on mpv's threads: only queue one drain on the UI thread.
    mpv_set_wakeup_callback(
        mpv_,
        [](void* self) {
            auto* engine = static_cast<MpvEngine*>(self);
            // exchange returns the previous value: if a drain is already queued, this wakeup is
            // folded into it.
            if (engine->wakeupQueued_.exchange(true)) return;
            QMetaObject::invokeMethod(engine, &MpvEngine::drainEvents, Qt::QueuedConnection);
        },
        this);

    // bench/media reads the dropped-frame count and the position from standard error.
    if (qEnvironmentVariableIsSet("TOVIK_MPV_STATS")) {
        auto* stats = new QTimer(this);
        connect(stats, &QTimer::timeout, this, [this] {
            int64_t dropped = 0, delayed = 0;
            double pos = 0;
            if (!mpv_) return;
            mpv_get_property(mpv_, "frame-drop-count", MPV_FORMAT_INT64, &dropped);
            mpv_get_property(mpv_, "vo-delayed-frame-count", MPV_FORMAT_INT64, &delayed);
            mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &pos);
            std::fprintf(stderr, "mpv-stats dropped=%lld delayed=%lld pos=%.1f\n", (long long)dropped, (long long)delayed, pos);
        });
        stats->start(1000);
    }
    // Emitted only after initialisation succeeded; software views that were waiting for the handle
    // create their render context here.
    emit started();
    return true;
}

MpvEngine::~MpvEngine() { release(); }

void MpvEngine::prepare() { start(); }

void MpvEngine::release()
{
    startTried_ = true;  // never again after a release
    if (!mpv_) return;
    // Views free their render contexts on this signal, while the handle still exists.
    emit releasing();
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    mpv_terminate_destroy(mpv_);
    mpv_ = nullptr;
    pendingOpen_.clear();
}

QWidget* MpvEngine::createVideoView(QWidget* parent) { return MpvVideoView::create(this, parent); }

void MpvEngine::viewCreated() { ++views_; }

void MpvEngine::renderContextReady()
{
    renderReady_ = true;
    // std::exchange empties pendingOpen_ before open() runs, so the replayed open finds nothing
    // parked.
    if (!pendingOpen_.isEmpty()) open(std::exchange(pendingOpen_, QString()));
}

void MpvEngine::viewGone()
{
    // Clamped at zero against unbalanced calls. Once the last view has gone there is no render
    // context left to wait for, so a parked open is sent at once.
    views_ = std::max(0, views_ - 1);
    if (views_ == 0) renderReady_ = false;
    if (!pendingOpen_.isEmpty() && views_ == 0) open(std::exchange(pendingOpen_, QString()));
}

void MpvEngine::command(const QStringList& args)
{
    if (!start()) return;
    // An argument array: a location is never parsed as a command string.
    std::vector<QByteArray> bytes;
    bytes.reserve(args.size());
    for (const QString& a : args) bytes.push_back(a.toUtf8());
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes) argv.push_back(b.constData());
    argv.push_back(nullptr);
    // Asynchronous with userdata 0: the result is not awaited, and only an error returned
    // immediately is logged.
    const int rc = mpv_command_async(mpv_, 0, argv.data());
    if (rc < 0) qCWarning(lcMpv) << "command" << args.value(0) << "failed:" << mpv_error_string(rc);
}

void MpvEngine::open(const QString& location)
{
    if (!start()) return;
    // Example: a GL view that is created but not yet shown gives views_ 1 and renderReady_ false,
    // so the location is parked until renderContextReady() replays it; a later open replaces an
    // earlier parked one.
    if (views_ > 0 && !renderReady_) {
        pendingOpen_ = location;
        return;
    }
    // mpv keeps the pause flag across loads.
    mpv_set_property_string(mpv_, "pause", "no");
    command({QStringLiteral("loadfile"), location, QStringLiteral("replace")});
}

void MpvEngine::setRate(double rate)
{
    if (start()) mpv_set_property_async(mpv_, 0, "speed", MPV_FORMAT_DOUBLE, &rate);
}

void MpvEngine::togglePause() { command({QStringLiteral("cycle"), QStringLiteral("pause")}); }

void MpvEngine::stop()
{
    pendingOpen_.clear();
    // Without a handle there is nothing to stop; unlike the other calls, this check keeps stop()
    // from starting libmpv.
    if (mpv_) command({QStringLiteral("stop")});
}

void MpvEngine::seekMs(qint64 ms)
{
    // mpv seeks in seconds: 90500 ms becomes "90.500".
    command({QStringLiteral("seek"), QString::number(double(ms) / 1000.0, 'f', 3), QStringLiteral("absolute")});
}

void MpvEngine::setVolume(double volume)
{
    if (start()) mpv_set_property_async(mpv_, 0, "volume", MPV_FORMAT_DOUBLE, &volume);
}

void MpvEngine::updatePlaying()
{
    const bool playing = loaded_ && !paused_ && !idle_;
    if (playing != isPlaying()) reportPlaying(playing);
}

void MpvEngine::drainEvents()
{
    // Cleared before reading, so a wakeup that arrives during the loop queues another drain
    // instead of being lost.
    wakeupQueued_ = false;
    while (mpv_) {
        mpv_event* event = mpv_wait_event(mpv_, 0);
        if (!event || event->event_id == MPV_EVENT_NONE) break;
        switch (event->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* p = static_cast<mpv_event_property*>(event->data);
            // A property that is unavailable (MPV_FORMAT_NONE) is read as false or zero, and for
            // idle it counts as idle.
            const bool has = p->format != MPV_FORMAT_NONE && p->data;
            switch (event->reply_userdata) {
            case kPause:
                paused_ = has && *static_cast<int*>(p->data);
                updatePlaying();
                break;
            case kIdle:
                // Idle means no file, so loaded_ is dropped as well and playing becomes false.
                idle_ = !has || *static_cast<int*>(p->data);
                if (idle_) loaded_ = false;
                updatePlaying();
                break;
            case kTimePos:
                // Seconds to milliseconds, truncated: 12.3456 s is reported as 12345 ms.
                reportPosition(has ? qint64(*static_cast<double*>(p->data) * 1000.0) : 0);
                break;
            case kDuration:
                reportDuration(has ? qint64(*static_cast<double*>(p->data) * 1000.0) : 0);
                break;
            case kVolume:
                if (has) reportVolume(*static_cast<double*>(p->data));
                break;
            case kVideoWidth:
                // Between files the width goes away; the next FILE_LOADED says
                // whether the new one has a picture.
                if (loaded_) reportVideoWidth(has ? int(*static_cast<int64_t*>(p->data)) : 0);
                break;
            }
            break;
        }
        case MPV_EVENT_FILE_LOADED: {
            loaded_ = true;
            idle_ = false;
            // mpv notifies only on change: repeat width, then playing, for the new file.
            // The decoder may not have a frame yet: the demuxer's width answers
            // "is there a picture" already.
            int64_t w = 0;
            // Falls back to the demuxer's width; if both reads fail, the file counts as audio only
            // (width 0).
            if (mpv_get_property(mpv_, "video-params/w", MPV_FORMAT_INT64, &w) < 0 &&
                mpv_get_property(mpv_, "current-tracks/video/demux-w", MPV_FORMAT_INT64, &w) < 0)
                w = 0;
            reportVideoWidth(int(w));
            reportPlaying(!paused_);
            break;
        }
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            // END_FILE also arrives on stop and on a replacing load; errorOccurred is raised only
            // for reason ERROR, carrying mpv's text for the error code.
            loaded_ = false;
            updatePlaying();
            if (end && end->reason == MPV_END_FILE_REASON_ERROR)
                emit errorOccurred(QString::fromUtf8(mpv_error_string(end->error)));
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            break;
        default:
            break;
        }
    }
}
