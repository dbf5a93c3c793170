#pragma once
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

// Named events with a small map of values, from the API manager to the screens
// that show endpoint health. Emission is synchronous on the calling thread
// (the UI thread); handlers run in subscription order.
//
// Events: "api:call:success" {id, responseTime}, "api:call:failed" {id, error},
//         "api:health:changed" {id, state (int of ApiHealthState)}.
class EventBus {
public:
    using Handler = std::function<void(const QVariantMap&)>;
    using Unsubscribe = std::function<void()>;

    static EventBus& instance();

    // Subscribes; the returned action removes exactly this subscription
    // (calling it again, or after the bus forgot the event, does nothing).
    [[nodiscard]] Unsubscribe on(const QString& event, Handler handler);

    // Calls every current handler of the event with the values. Handlers that
    // subscribe or unsubscribe meanwhile do not change who is called this time;
    // a handler removed during this emission is still called. An exception from
    // a handler propagates and the remaining handlers are not called.
    void emitEvent(const QString& event, const QVariantMap& values);

    int listenerCount(const QString& event) const;

private:
    EventBus() = default;
    struct Listener {
        quint64 id;
        Handler handler;
    };
    QHash<QString, std::vector<std::shared_ptr<Listener>>> listeners_;
    quint64 nextId_ = 1;
};
