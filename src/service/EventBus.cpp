/*
 * Keeps, per event name, an ordered list of shared listeners tagged with unique ids. on() appends
 * a listener and returns a closure that erases it by id. emitEvent calls a copy of the list.
 */
#include "service/EventBus.h"
#include <algorithm>

EventBus& EventBus::instance()
{
    static EventBus* bus = new EventBus();  // lives until the process ends
    return *bus;
}

EventBus::Unsubscribe EventBus::on(const QString& event, Handler handler)
{
    // Ids start at 1 and only grow, so an unsubscribe closure can never remove a later
    // subscription.
    const quint64 id = nextId_++;
    listeners_[event].push_back(std::make_shared<Listener>(Listener{id, std::move(handler)}));
    return [this, event, id] {
        auto it = listeners_.find(event);
        if (it == listeners_.end()) return;
        auto& list = *it;
        // Erasing by id makes a repeated call a no-op.
        list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& l) { return l->id == id; }), list.end());
    };
}

void EventBus::emitEvent(const QString& event, const QVariantMap& values)
{
    auto it = listeners_.constFind(event);
    if (it == listeners_.constEnd() || it->empty()) return;
    const auto snapshot = *it;  // shared pointers keep removed handlers alive for this round
    for (const auto& listener : snapshot) listener->handler(values);
}

int EventBus::listenerCount(const QString& event) const
{
    auto it = listeners_.constFind(event);
    return it == listeners_.constEnd() ? 0 : int(it->size());
}
