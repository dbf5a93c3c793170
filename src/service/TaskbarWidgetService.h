#pragma once
#include <QList>
#include <functional>
#include <memory>

class QObject;
class WidgetProcessControl;

// Keeps the taskbar widget process in line with the settings: one running
// while the widget is enabled (restarted when forced), none otherwise, none
// after shutdown(). Every decision starts from a fresh search for our widget
// processes, so a crashed widget is started again and one left by an earlier
// run is reused. Requests never block the caller: a sync asked for while one
// runs is kept (one pending request, forced restarts combined) and runs next.
//
// Without a process control (tests, and until start-up installs one) requests
// are only recorded in calls().
class TaskbarWidgetService {
public:
    static TaskbarWidgetService& instance();

    void syncWithSettings(bool forceRestart = false);
    void stopWidgetProcesses(std::function<void()> done = {});
    // Stops every widget; `done` runs once they are gone (at once without a
    // process control), so the caller can quit after it.
    void shutdown(std::function<void()> done = {});

    // Takes over the process control; null goes back to recording only.
    void setProcessControl(std::unique_ptr<WidgetProcessControl> control);
    // Where the enabled flag comes from (the settings by default).
    void setEnabledSource(std::function<bool()> enabled);
    bool isSyncRunning() const { return running_; }

    struct Call {
        enum class Kind { sync, shutdown };
        Kind kind;
        bool forceRestart = false;
        bool operator==(const Call&) const = default;
    };
    // Every request so far, oldest first.
    const QList<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    static constexpr int kRestartPauseMs = 250;

private:
    TaskbarWidgetService();
    ~TaskbarWidgetService();
    void runSync(bool forceRestart);
    void finishSync();
    void startWidget();

    QList<Call> calls_;
    std::unique_ptr<WidgetProcessControl> control_;
    std::function<bool()> enabled_;
    QObject* context_;
    bool running_ = false;
    bool pending_ = false;
    bool pendingForce_ = false;
    int generation_ = 0;  // bumped when the control changes: older answers are dropped
};
