#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Finds, stops and starts our taskbar-widget processes. Only processes of our
// own executable, of our user, started with exactly the one argument
// "--taskbar-widget" (and not this process) count as widgets: anything else
// that merely mentions the argument is left alone.
class WidgetProcessControl {
public:
    virtual ~WidgetProcessControl() = default;
    virtual QList<qint64> find() = 0;
    // Asks the widgets to stop; `done` runs on the event loop once they are
    // gone (forced after a grace period). Without `done`, only asks.
    virtual void stop(const QList<qint64>& ids, std::function<void()> done) = 0;
    // Starts one widget detached; false and the reason when it failed.
    virtual bool start(QString* error) = 0;

    static std::unique_ptr<WidgetProcessControl> createDefault();
};

// Linux: /proc under `procRoot`; stop is SIGTERM, SIGKILL after 2 s.
class LinuxWidgetProcessControl final : public WidgetProcessControl {
public:
    LinuxWidgetProcessControl(QString executable, QString procRoot = QStringLiteral("/proc"), qint64 selfPid = -1);
    QList<qint64> find() override;
    void stop(const QList<qint64>& ids, std::function<void()> done) override;
    bool start(QString* error) override;
    bool isOurWidget(qint64 pid) const;

    static constexpr int kGraceMs = 2000;

private:
    QString executable_;
    QString procRoot_;
    qint64 selfPid_;
};
