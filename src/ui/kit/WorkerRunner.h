#pragma once
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <functional>
#include <optional>

// Runs one function at a time off the UI thread for a screen. The runner is a
// child of the screen: when the screen closes, pending results are dropped.
// A newer request supersedes an older one: the older one's result is dropped.
class WorkerRunner : public QObject {
    Q_OBJECT
public:
    explicit WorkerRunner(QObject* owner) : QObject(owner) {}

    // job runs on a worker thread and must touch no screen state; done or failed
    // (with the exception's text) runs on the UI thread afterwards.
    template <typename T>
    int run(std::function<T()> job, std::function<void(const T&)> done,
            std::function<void(const QString&)> failed = {})
    {
        using Outcome = std::pair<std::optional<T>, QString>;
        const int id = ++latest_;
        setBusy(true);
        auto* watcher = new QFutureWatcher<Outcome>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, id, done, failed] {
            watcher->deleteLater();
            if (id != latest_) return;  // superseded
            setBusy(false);
            Outcome outcome = watcher->result();
            if (outcome.first)
                done(*outcome.first);
            else if (failed)
                failed(outcome.second);
        });
        watcher->setFuture(QtConcurrent::run([job = std::move(job)]() -> Outcome {
            try {
                return {job(), QString()};
            } catch (const std::exception& e) {
                return {std::nullopt, QString::fromUtf8(e.what())};
            } catch (...) {
                return {std::nullopt, QStringLiteral("未知错误")};
            }
        }));
        return id;
    }

    // Drops the result of whatever is running now.
    void cancel()
    {
        ++latest_;
        setBusy(false);
    }
    bool isBusy() const { return busy_; }

signals:
    void busyChanged(bool busy);

private:
    void setBusy(bool b)
    {
        if (b == busy_) return;
        busy_ = b;
        emit busyChanged(b);
    }
    int latest_ = 0;
    bool busy_ = false;
};
