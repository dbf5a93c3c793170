/*
 * Serialises sync requests for the taskbar widget process. runSync asks the process control for
 * the running widget ids and then either keeps them, starts one, or stops them and starts one
 * after kRestartPauseMs; finishSync clears running_ and runs the single pending request, if any.
 * Every asynchronous answer captures generation_ and returns early when setProcessControl has
 * replaced the control in between. Deferred steps are posted to context_, a private QObject
 * deleted in the destructor.
 */
#include "service/TaskbarWidgetService.h"
#include "controller/SettingsController.h"
#include "platform/system/WidgetProcessControl.h"
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

Q_LOGGING_CATEGORY(lcTaskbarWidget, "tovik.taskbarwidget")

TaskbarWidgetService& TaskbarWidgetService::instance()
{
    static TaskbarWidgetService* service = new TaskbarWidgetService();  // lives until the process ends
    return *service;
}

TaskbarWidgetService::TaskbarWidgetService()
    : enabled_([] { return SettingsController::instance().taskbarWidgetEnabled(); }), context_(new QObject())
{
}

TaskbarWidgetService::~TaskbarWidgetService() { delete context_; }

void TaskbarWidgetService::setProcessControl(std::unique_ptr<WidgetProcessControl> control)
{
    control_ = std::move(control);
    // Bumping the generation makes every answer still in flight from the old control return early.
    // The flags are cleared so the new control starts idle, which means a pending request is
    // dropped, not carried over.
    ++generation_;
    running_ = pending_ = pendingForce_ = false;
}

void TaskbarWidgetService::setEnabledSource(std::function<bool()> enabled) { enabled_ = std::move(enabled); }

void TaskbarWidgetService::syncWithSettings(bool forceRestart)
{
    qCDebug(lcTaskbarWidget) << "sync requested, forced restart:" << forceRestart;
    // The request is recorded before the control check, so calls() lists it even when nothing is
    // run.
    calls_.append({Call::Kind::sync, forceRestart});
    if (!control_) return;
    if (running_) {
        // Kept for after the running one; a forced restart is not lost to a plain request.
        pending_ = true;
        pendingForce_ = pendingForce_ || forceRestart;
        return;
    }
    runSync(forceRestart);
}

void TaskbarWidgetService::runSync(bool forceRestart)
{
    running_ = true;
    // Disabled: the widgets are stopped, and the sync finishes once they are gone, or on the next
    // event-loop turn when none run.
    if (!enabled_()) {
        stopWidgetProcesses([this] { finishSync(); });
        return;
    }
    const int generation = generation_;
    control_->find([this, generation, forceRestart](const QList<qint64>& ids) {
        if (generation != generation_) return;  // the control was replaced meanwhile
        // The decision works like this: widgets found and no force means keep them; none found
        // means start one; widgets found and forced means stop them, wait kRestartPauseMs, then
        // start one.
        if (!ids.isEmpty() && !forceRestart) {
            // Deferred so a request made by the caller right after this one still queues behind it.
            QTimer::singleShot(0, context_, [this] { finishSync(); });
            return;
        }
        if (ids.isEmpty()) {
            startWidget();
            QTimer::singleShot(0, context_, [this] { finishSync(); });
            return;
        }
        control_->stop(ids, [this, generation] {
            if (generation != generation_) return;
            // The generation is checked again after the pause, because the control may have been
            // replaced during the wait.
            QTimer::singleShot(kRestartPauseMs, context_, [this, generation] {
                if (generation != generation_) return;
                startWidget();
                finishSync();
            });
        });
    });
}

void TaskbarWidgetService::finishSync()
{
    running_ = false;
    // Only one pending request is kept, so three requests during a run lead to one more run, which
    // is forced if any of them was.
    if (!pending_ || !control_) return;
    const bool force = pendingForce_;
    pending_ = pendingForce_ = false;
    runSync(force);
}

void TaskbarWidgetService::startWidget()
{
    QString error;
    if (!control_->start(&error)) qCWarning(lcTaskbarWidget) << "Failed to start taskbar widget:" << error;
}

void TaskbarWidgetService::stopWidgetProcesses(std::function<void()> done)
{
    const auto later = [this](std::function<void()> f) {
        if (f) QTimer::singleShot(0, context_, std::move(f));
    };
    // Even with nothing to stop, done is posted to the event loop rather than called directly, so
    // the caller never gets it inside its own call.
    if (!control_) return later(std::move(done));
    const int generation = generation_;
    control_->find([this, generation, done, later](const QList<qint64>& ids) {
        if (generation != generation_) return;
        if (ids.isEmpty()) return later(done);
        control_->stop(ids, done);
    });
}

void TaskbarWidgetService::shutdown(std::function<void()> done)
{
    qCDebug(lcTaskbarWidget) << "shutdown requested";
    calls_.append({Call::Kind::shutdown, false});
    // A pending sync is dropped so it cannot start the widget again after shutdown; a sync already
    // under way is not interrupted.
    pending_ = pendingForce_ = false;
    if (!control_) {
        if (done) done();
        return;
    }
    const int generation = generation_;
    control_->find([this, generation, done](const QList<qint64>& ids) {
        // Here done is called directly, including when the control was replaced meanwhile, so a
        // caller waiting to quit still gets it.
        if (generation != generation_ || ids.isEmpty()) {
            if (done) done();
            return;
        }
        control_->stop(ids, done);
    });
}
