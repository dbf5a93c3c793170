#include "ui/kit/LoadRunner.h"

LoadRunner::LoadRunner(QObject* screen) : QObject(screen) {}

QObject* LoadRunner::begin()
{
    cancel();
    scope_ = new QObject(this);
    return scope_;
}

void LoadRunner::cancel()
{
    // Deleting the scope aborts the load's requests and drops their callbacks
    // (the context rule of the HTTP layer) and cancels its runs (workerFor).
    delete scope_.data();
}

WorkerRunner* LoadRunner::workerFor(QObject* load)
{
    if (!load || load != scope_) return nullptr;
    // One runner per run, so two runs of one load never supersede each other.
    // It belongs to this object rather than to the scope: a result handler may
    // start the next load, which deletes the scope while the runner delivers.
    auto* worker = new WorkerRunner(this);
    connect(worker, &WorkerRunner::busyChanged, this, &LoadRunner::workerBusy);
    connect(load, &QObject::destroyed, worker, [worker] {
        worker->cancel();
        worker->deleteLater();
    });
    return worker;
}

void LoadRunner::workerBusy(bool busy)
{
    working_ += busy ? 1 : -1;
    if (working_ == (busy ? 1 : 0)) emit busyChanged(busy);
}

LoadRunner::Offload LoadRunner::offload(QObject* load)
{
    QPointer<LoadRunner> self(this);
    QPointer<QObject> scope(load);
    return [self, scope](std::function<void()> work, std::function<void()> then) {
        if (self && scope) self->run(scope.data(), std::move(work), std::move(then));
    };
}
