#pragma once
#include "ui/kit/WorkerRunner.h"
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

// Runs a screen's loads so that the newest one wins.
//
// Every load has a scope: a QObject the load passes as the context of its
// requests (HttpService, DataSourceService, ApiManager), of its timers and of
// its QFuture continuations. Starting a load, cancel() and closing the screen
// delete the scope of the load before: its requests are aborted, their
// callbacks never run, its parsing is cancelled and its result dropped,
// whatever order the replies come back in. So a callback that runs may take
// its load to be the current one.
//
// One request and one parse:
//
//     loads_ = new LoadRunner(this);
//     loads_->start([city](QObject* scope, const LoadRunner::Offload& offload, auto done) {
//                       dailyfetch::weather(city, scope, offload, done);
//                   },
//                   [this](weather::Outcome out) { show(out); });
//
// Several steps:
//
//     QObject* load = loads_->begin();
//     HttpService::instance().apiGet(url, {}, load, [this, load](const HttpOutcome& o) {
//         loads_->run(load, [o] { return parse(o); }, [this](Parsed p) { show(p); });
//     });
class LoadRunner : public QObject {
    Q_OBJECT
public:
    // Runs `work` off the UI thread and then `then` on the UI thread, both
    // dropped once the load is superseded (the fetch modules' parsing hook).
    using Offload = std::function<void(std::function<void()> work, std::function<void()> then)>;

    explicit LoadRunner(QObject* screen);

    // Ends the current load and starts a new one; returns the new load's scope.
    QObject* begin();
    // Ends the current load without a successor (a screen that clears its
    // result while a load runs).
    void cancel();
    // The current load's scope; null before the first load and after cancel().
    QObject* current() const { return scope_; }

    // Begins a load and calls fetch(scope, offload, done); `show` gets what the
    // load hands to `done` unless a newer load started (or cancel() ran) first.
    template <typename Fetch, typename Show>
    void start(Fetch&& fetch, Show show)
    {
        QObject* load = begin();
        std::forward<Fetch>(fetch)(load, offload(load),
                                   [scope = QPointer<QObject>(load), show = std::move(show)](auto&&... args) mutable {
                                       if (scope) show(std::forward<decltype(args)>(args)...);
                                   });
    }

    // Runs job off the UI thread for `load` (a scope from begin()), as
    // WorkerRunner::run does: done with the result or failed with the error
    // text, on the UI thread, only while `load` is current. Runs of one load do
    // not supersede each other; ending the load cancels them all.
    template <typename Job, typename Done, typename Failed = std::nullptr_t>
    void run(QObject* load, Job&& job, Done&& done, Failed&& failed = nullptr)
    {
        WorkerRunner* worker = workerFor(load);
        if (!worker) return;
        auto onDone = [worker, done = std::forward<Done>(done)](auto&&... result) mutable {
            worker->deleteLater();
            done(std::forward<decltype(result)>(result)...);
        };
        auto onFailed = [worker, failed = std::forward<Failed>(failed)](const QString& error) mutable {
            worker->deleteLater();
            if constexpr (std::is_same_v<std::decay_t<Failed>, std::nullptr_t>)
                KitDetail::logUnhandledFailure(error);
            else
                failed(error);
        };
        worker->run(std::forward<Job>(job), std::move(onDone), std::move(onFailed));
    }

    // run() as an Offload bound to `load`.
    Offload offload(QObject* load);

    // True while a run is working off the UI thread.
    bool isBusy() const { return working_ > 0; }

signals:
    // When the first run starts and when the last one has ended (delivered,
    // failed or dropped with its load).
    void busyChanged(bool busy);

private:
    WorkerRunner* workerFor(QObject* load);
    void workerBusy(bool busy);
    QPointer<QObject> scope_;
    int working_ = 0;
};
