#pragma once
#include "class/ApiHealthState.h"
#include <QObject>
#include <functional>

// Follows the overall endpoint health for a widget: subscribes to
// "api:health:changed" on the event bus while it exists and emits
// overallChanged() with ApiManager::overallHealth() after every such event.
// Make it a child of the widget that shows the state; destroying it
// unsubscribes.
class ApiHealthWatcher : public QObject {
    Q_OBJECT
public:
    explicit ApiHealthWatcher(QObject* parent = nullptr);
    ~ApiHealthWatcher() override;

    ApiHealthState overall() const;

signals:
    void overallChanged(ApiHealthState state);

private:
    std::function<void()> unsubscribe_;
};
