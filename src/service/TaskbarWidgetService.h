#pragma once
#include <QList>

// Manager of the taskbar widget process. The main window asks it to bring the
// process in line with the settings (running when the widget is enabled,
// stopped otherwise; restarted when forced) and to stop it when quitting.
// Overlapping requests are allowed.
//
// Starting and stopping the process itself is not built yet: for now each call
// is recorded, so callers and tests can see what was asked and in which order.
class TaskbarWidgetService {
public:
    static TaskbarWidgetService& instance();

    void syncWithSettings(bool forceRestart = false);
    void shutdown();

    struct Call {
        enum class Kind { sync, shutdown };
        Kind kind;
        bool forceRestart = false;
        bool operator==(const Call&) const = default;
    };
    // Every request so far, oldest first.
    const QList<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    TaskbarWidgetService() = default;
    QList<Call> calls_;
};
