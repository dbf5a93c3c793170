#pragma once
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <optional>

// Runs an operation that reports through a callback and waits (running the
// event loop) until the callback has fired or `timeoutMs` has passed.
// Usage: auto r = awaitCallback<bool>([&](auto done) { http.checkUrl(url, &ctx, done); });
template <typename T, typename Start>
std::optional<T> awaitCallback(Start start, int timeoutMs = 10000)
{
    struct State {
        std::optional<T> value;
        QEventLoop loop;
    };
    auto state = std::make_shared<State>();
    std::weak_ptr<State> weak = state;
    start([weak](const T& v) {
        if (auto s = weak.lock()) {
            s->value = v;
            s->loop.quit();
        }
    });
    if (!state->value) {
        QTimer::singleShot(timeoutMs, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    return state->value;
}

// Milliseconds an awaited operation took.
template <typename T, typename Start>
std::optional<T> awaitCallbackTimed(Start start, qint64& elapsedMs, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    auto r = awaitCallback<T>(start, timeoutMs);
    elapsedMs = clock.elapsed();
    return r;
}
