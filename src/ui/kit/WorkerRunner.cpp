#include "ui/kit/WorkerRunner.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <mutex>

Q_LOGGING_CATEGORY(lcWorker, "tovik.ui.kit.worker")

namespace {
// Shortest gap between two progress signals: about 30 a second.
constexpr int kProgressIntervalMs = 33;

// Set once the application is quitting; runs started afterwards never start.
std::atomic<bool> g_quitting{false};
}  // namespace

namespace KitDetail {

QString unknownErrorText() { return QStringLiteral("未知错误"); }

void logUnhandledFailure(const QString& message)
{
    qCDebug(lcWorker).noquote() << "job failed and nobody asked:" << message;
}

// One run, shared by the runner (UI thread) and the pool thread running the
// job. The runner lets go of a run by setting its flag and clearing `runner`
// under linkMutex; from then on nothing is posted to the runner, and what was
// posted before goes away with it or is recognised as stale.
struct RunCore : std::enable_shared_from_this<RunCore> {
    RunCore(int runId, std::unique_ptr<RunTask> runTask, WorkerRunner* owner)
        : id(runId), task(std::move(runTask)), runner(owner)
    {
    }

    const int id;
    std::atomic<bool> cancelled{false};
    std::unique_ptr<RunTask> task;

    // Latest progress; seq counts changes (0: none reported yet).
    std::mutex progressMutex;
    int percent = 0;
    QString text;
    quint64 seq = 0;
    // The stored percent while the stored text is empty, else -1: lets the
    // common repeat of an unchanged bare percent return without the lock.
    std::atomic<int> bareRepeat{-1};
    // A progress notice is on its way to (or waiting in) the runner; until the
    // runner has read the value, further reports only overwrite it.
    std::atomic<bool> progressPending{false};

    std::mutex linkMutex;
    WorkerRunner* runner;

    // Pool thread.
    void execute()
    {
        if (!cancelled.load(std::memory_order_relaxed)) {  // cancelled while queued: skip the work
            JobContext context(this);
            task->execute(context);
        }
        post([](WorkerRunner* r, const std::shared_ptr<RunCore>& self) { r->finished(self); });
    }

    // Any thread.
    void report(int value, const QString& line)
    {
        if (cancelled.load(std::memory_order_relaxed)) return;
        value = std::clamp(value, 0, 100);
        if (line.isEmpty() && bareRepeat.load(std::memory_order_relaxed) == value) return;
        {
            std::lock_guard lock(progressMutex);
            if (seq != 0 && value == percent && line == text) return;
            percent = value;
            text = line;
            ++seq;
            bareRepeat.store(line.isEmpty() ? value : -1, std::memory_order_relaxed);
        }
        if (progressPending.exchange(true, std::memory_order_acq_rel)) return;
        post([](WorkerRunner* r, const std::shared_ptr<RunCore>& self) { r->progressQueued(self); });
    }

    // UI thread: the runner is done with this run.
    void release()
    {
        cancelled.store(true, std::memory_order_relaxed);
        std::lock_guard lock(linkMutex);
        runner = nullptr;
    }

    // Queues call(runner, this) on the runner's thread while the runner still
    // holds this run. The event dies with the runner if it goes first.
    template <typename Call>
    void post(Call call)
    {
        std::lock_guard lock(linkMutex);
        if (!runner) return;
        QMetaObject::invokeMethod(
            runner, [r = runner, self = shared_from_this(), call] { call(r, self); }, Qt::QueuedConnection);
    }
};

namespace {
class CoreRunnable final : public QRunnable {
public:
    explicit CoreRunnable(std::shared_ptr<RunCore> core) : core_(std::move(core)) {}
    void run() override
    {
        core_->execute();
        core_.reset();
    }

private:
    std::shared_ptr<RunCore> core_;
};
}  // namespace
}  // namespace KitDetail

using KitDetail::RunCore;

JobContext::JobContext(RunCore* core) : core_(core), flag_(&core->cancelled) {}

void JobContext::progress(int percent, const QString& text) { core_->report(percent, text); }

QThreadPool& Kit::threadPool()
{
    // Deliberately never destroyed: a destroyed pool would wait for every job,
    // and quitting must not wait for work nobody will see.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("tovik-kit-workers"));
        // Two at least, so one screen's long job never holds up another's.
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}

WorkerRunner::WorkerRunner(QObject* owner)
    : QObject(owner), progressTimer_(new QTimer(this)), sinceProgress_(std::make_unique<QElapsedTimer>())
{
    progressTimer_->setSingleShot(true);
    connect(progressTimer_, &QTimer::timeout, this, &WorkerRunner::emitLatestProgress);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            connect(app, &QCoreApplication::aboutToQuit, app, [] { g_quitting.store(true); });
        }
        connect(app, &QCoreApplication::aboutToQuit, this, &WorkerRunner::cancel);
    }
}

WorkerRunner::~WorkerRunner()
{
    // No signals from here: the screen is half torn down.
    if (current_) current_->release();
}

int WorkerRunner::start(std::unique_ptr<KitDetail::RunTask> task)
{
    const int id = ++lastId_;
    drop(true);
    if (g_quitting.load()) {
        setBusy(false);
        return id;
    }
    auto core = std::make_shared<RunCore>(id, std::move(task), this);
    current_ = core;
    emittedSeq_ = 0;
    sinceProgress_->invalidate();
    Kit::threadPool().start(new KitDetail::CoreRunnable(std::move(core)));
    setBusy(true);
    return id;
}

void WorkerRunner::cancel() { drop(false); }

void WorkerRunner::drop(bool quietly)
{
    progressTimer_->stop();
    if (current_) {
        current_->release();
        current_.reset();
    }
    if (!quietly) setBusy(false);
}

void WorkerRunner::setBusy(bool busy)
{
    if (busy == busy_) return;
    busy_ = busy;
    emit busyChanged(busy);
}

void WorkerRunner::progressQueued(const std::shared_ptr<RunCore>& core)
{
    if (core != current_ || progressTimer_->isActive()) return;
    const qint64 since = sinceProgress_->isValid() ? sinceProgress_->elapsed() : kProgressIntervalMs;
    if (since >= kProgressIntervalMs)
        emitLatestProgress();
    else
        progressTimer_->start(int(kProgressIntervalMs - since));
}

void WorkerRunner::emitLatestProgress()
{
    if (!current_) return;
    // Cleared before reading, so a report made after the read queues a new notice.
    current_->progressPending.store(false, std::memory_order_release);
    int percent;
    QString text;
    quint64 seq;
    {
        std::lock_guard lock(current_->progressMutex);
        percent = current_->percent;
        text = current_->text;
        seq = current_->seq;
    }
    if (seq == emittedSeq_) return;
    emittedSeq_ = seq;
    sinceProgress_->start();
    emit progressChanged(percent, text);
}

void WorkerRunner::finished(const std::shared_ptr<RunCore>& core)
{
    if (core != current_) return;
    const QPointer<WorkerRunner> self(this);
    progressTimer_->stop();
    emitLatestProgress();  // the job's last value comes before its result
    if (!self || core != current_) return;
    current_.reset();
    setBusy(false);
    if (!self || lastId_ != core->id) return;  // a newer run started meanwhile
    core->task->deliver();
}
