/*
 * Turns health events on the bus into the Qt signal overallChanged. The event's payload is
 * ignored: each event triggers a fresh read of the manager's overall health.
 */
#include "service/ApiHealthWatcher.h"
#include "service/ApiManager.h"
#include "service/EventBus.h"

ApiHealthWatcher::ApiHealthWatcher(QObject* parent) : QObject(parent)
{
    unsubscribe_ = EventBus::instance().on(QStringLiteral("api:health:changed"),
                                           [this](const QVariantMap&) { emit overallChanged(overall()); });
}

ApiHealthWatcher::~ApiHealthWatcher()
{
    // Checked so that an empty unsubscribe function is never called.
    if (unsubscribe_) unsubscribe_();
}

ApiHealthState ApiHealthWatcher::overall() const { return ApiManager::instance().overallHealth(); }
