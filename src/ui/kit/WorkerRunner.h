#pragma once
#include <QObject>
#include <QString>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QElapsedTimer;
class QThreadPool;
class QTimer;

namespace KitDetail {
struct RunCore;
}

// What a background job gets from its runner. Both members may be called from
// any thread, as often as the job likes.
class JobContext {
public:
    // True once the run was cancelled, superseded by a newer run, its runner
    // destroyed or the application quit. A long job checks it in its loop and
    // returns early; whatever it returns then is dropped.
    bool cancelled() const noexcept { return flag_->load(std::memory_order_relaxed); }

    // Progress from 0 to 100 (clamped) with an optional line of text. Only the
    // latest value is kept; the screen sees it through the runner's
    // progressChanged at most ~30 times a second.
    void progress(int percent, const QString& text = {});

private:
    friend struct KitDetail::RunCore;
    explicit JobContext(KitDetail::RunCore* core);
    KitDetail::RunCore* core_;
    const std::atomic<bool>* flag_;
};

namespace KitDetail {
// The typed half of one run: the job, the screen's callbacks and the outcome.
struct RunTask {
    virtual ~RunTask() = default;
    virtual void execute(JobContext& context) = 0;  // worker thread
    virtual void deliver() = 0;                     // UI thread, only for the newest uncancelled run
};

template <typename Job>
constexpr bool takesContext = std::is_invocable_v<Job&, JobContext&>;

template <typename Job, bool = takesContext<Job>>
struct JobResult {
    using type = std::remove_cvref_t<std::invoke_result_t<Job&, JobContext&>>;
};
template <typename Job>
struct JobResult<Job, false> {
    static_assert(std::is_invocable_v<Job&>, "a job takes either JobContext& or nothing");
    using type = std::remove_cvref_t<std::invoke_result_t<Job&>>;
};

QString unknownErrorText();
void logUnhandledFailure(const QString& message);

template <typename Job, typename Done, typename Failed>
class TypedTask final : public RunTask {
public:
    using R = typename JobResult<Job>::type;

    TypedTask(Job job, Done done, Failed failed)
        : job_(std::move(job)), done_(std::move(done)), failed_(std::move(failed))
    {
    }

    void execute(JobContext& context) override
    {
        try {
            if constexpr (std::is_void_v<R>) {
                call(context);
                value_.emplace(true);
            } else {
                value_.emplace(call(context));
            }
        } catch (const std::exception& e) {
            error_ = QString::fromUtf8(e.what());
        } catch (...) {
            error_ = unknownErrorText();
        }
        job_.reset();  // what the job captured (often a large input) goes now, not with the screen
    }

    void deliver() override
    {
        if (value_) {
            if constexpr (std::is_void_v<R>)
                std::invoke(done_);
            else
                std::invoke(done_, std::move(*value_));
            return;
        }
        if constexpr (!std::is_same_v<Failed, std::nullptr_t>)
            std::invoke(failed_, std::as_const(error_));
        else
            logUnhandledFailure(error_);
    }

private:
    decltype(auto) call(JobContext& context)
    {
        if constexpr (takesContext<Job>)
            return std::invoke(*job_, context);
        else
            return std::invoke(*job_);
    }

    std::optional<Job> job_;
    Done done_;
    Failed failed_;
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value_;
    QString error_;
};
}  // namespace KitDetail

// Runs one job at a time off the UI thread for a screen, on the kit's thread
// pool, and hands the result back on the UI thread.
//
// The runner is a child of the screen. Starting a run supersedes the one before
// it (its cancel flag is set and its result dropped); cancel() does the same
// without a successor; destroying the runner (with its screen) or quitting the
// application cancels too. A cancelled or superseded run never reaches done or
// failed, and nothing reaches a destroyed screen.
//
//     auto* runner = new WorkerRunner(this);
//     connect(runner, &WorkerRunner::busyChanged, button, &QWidget::setDisabled);
//     connect(runner, &WorkerRunner::progressChanged, bar, &QProgressBar::setValue);
//     runner->run([path](JobContext& ctx) { return hashFile(path, ctx); },
//                 [this](const QString& digest) { show(digest); },
//                 [this](const QString& error) { showError(error); });
class WorkerRunner : public QObject {
    Q_OBJECT
public:
    explicit WorkerRunner(QObject* owner);
    ~WorkerRunner() override;

    // job: R(JobContext&) or R(), on a worker thread; it must not touch the
    // screen. R may be void or move-only.
    // done: called with the result (void(R), void(R&&) or void(const R&); void()
    // when R is void), on the UI thread, only if this run is still the newest
    // one and was not cancelled.
    // failed: optional void(const QString&) with the exception's what() text,
    // "未知错误" for anything that is not a std::exception. Without it a
    // failure is only logged.
    // Returns the run's number (increasing).
    template <typename Job, typename Done, typename Failed = std::nullptr_t>
    int run(Job&& job, Done&& done, Failed&& failed = nullptr)
    {
        using Task = KitDetail::TypedTask<std::decay_t<Job>, std::decay_t<Done>, std::decay_t<Failed>>;
        return start(std::make_unique<Task>(std::forward<Job>(job), std::forward<Done>(done),
                                            std::forward<Failed>(failed)));
    }

    // Sets the running job's cancel flag and drops its result; busy goes false
    // at once. Does nothing when nothing runs.
    void cancel();
    bool isBusy() const { return busy_; }

signals:
    void busyChanged(bool busy);
    // On the UI thread, in order, at most ~30 a second. The last value a job
    // reported arrives before its done (or failed).
    void progressChanged(int percent, const QString& text);

private:
    friend struct KitDetail::RunCore;
    int start(std::unique_ptr<KitDetail::RunTask> task);
    void drop(bool quietly);
    void setBusy(bool busy);
    void progressQueued(const std::shared_ptr<KitDetail::RunCore>& core);
    void emitLatestProgress();
    void finished(const std::shared_ptr<KitDetail::RunCore>& core);

    std::shared_ptr<KitDetail::RunCore> current_;
    int lastId_ = 0;
    bool busy_ = false;
    quint64 emittedSeq_ = 0;
    QTimer* progressTimer_;
    std::unique_ptr<QElapsedTimer> sinceProgress_;
};

namespace Kit {
// The pool every WorkerRunner uses. It is never torn down: quitting cancels
// the jobs and does not wait for them.
QThreadPool& threadPool();
}  // namespace Kit
