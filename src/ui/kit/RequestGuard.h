#pragma once
#include <QObject>
#include <QPointer>
#include <utility>

// Keeps a screen's network replies in order: every request takes a number, and
// only the newest one's reply gets through. A reply to an older request, or one
// that arrives after the screen (and with it the guard) is gone, is dropped,
// whatever order the replies come back in.
//
// Parent it to the screen. It doubles as the context object of HttpService
// calls, so closing the screen also aborts what is in flight:
//
//     guard_ = new RequestGuard(this);
//     HttpService::instance().apiGet(url, {}, guard_, guard_->wrap([this](const HttpOutcome& outcome) {
//         show(outcome);  // only for the newest request
//     }));
class RequestGuard : public QObject {
    Q_OBJECT
public:
    explicit RequestGuard(QObject* owner);

    // Starts a new request and returns its number; every older one is stale.
    int begin() { return current_ = ++issued_; }
    bool isCurrent(int request) const { return request != 0 && request == current_; }
    // Makes everything outstanding stale (a screen that clears its result).
    void reset() { current_ = 0; }

    // Begins a request and returns a callable that forwards its arguments to f
    // only while that request is current and the guard is alive. The callable
    // is copyable when f is, so it fits std::function callbacks.
    template <typename F>
    auto wrap(F f)
    {
        return [guard = QPointer<RequestGuard>(this), request = begin(), f = std::move(f)](auto&&... args) mutable {
            if (guard && guard->isCurrent(request)) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    int issued_ = 0;
    int current_ = 0;
};
