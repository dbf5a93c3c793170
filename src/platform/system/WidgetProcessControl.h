#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ProcessRunner;
class QObject;

// Finds, stops and starts our taskbar-widget processes. Only processes of our
// own executable, of our user, started with exactly the one argument
// "--taskbar-widget" (and not this process) count as widgets: anything else
// that merely mentions the argument is left alone.
class WidgetProcessControl {
public:
    using Found = std::function<void(const QList<qint64>&)>;
    virtual ~WidgetProcessControl() = default;
    // Answers the ids of our running widgets through `found`: at once where
    // the search is cheap, later from the event loop where it runs a process.
    // Never after the control was destroyed.
    virtual void find(Found found) = 0;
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
    void find(Found found) override { found(widgetIds()); }
    QList<qint64> widgetIds() const;
    void stop(const QList<qint64>& ids, std::function<void()> done) override;
    bool start(QString* error) override;
    bool isOurWidget(qint64 pid) const;

    static constexpr int kGraceMs = 2000;

private:
    QString executable_;
    QString procRoot_;
    qint64 selfPid_;
};

// The PowerShell side of the Windows control, through any ProcessRunner:
// lists the candidates (windows_facts::widgetListScript) and keeps ours; stopping
// lists again and stops only the asked ids that are still ours. A failed or
// unreadable listing finds nothing and stops nothing. `done`/`found` run on
// the event loop unless `context` is gone.
void findWidgetsWithPowerShell(ProcessRunner& runner, QObject* context, const QString& executable, qint64 selfPid,
                               WidgetProcessControl::Found found);
void stopWidgetsWithPowerShell(ProcessRunner& runner, QObject* context, const QString& executable, qint64 selfPid,
                               const QList<qint64>& ids, std::function<void()> done);

#ifdef Q_OS_WIN
// Windows: Win32_Process through PowerShell; stop is Stop-Process -Force.
class WindowsWidgetProcessControl final : public WidgetProcessControl {
public:
    WindowsWidgetProcessControl(ProcessRunner& runner, QString executable);
    ~WindowsWidgetProcessControl() override;
    void find(Found found) override;
    void stop(const QList<qint64>& ids, std::function<void()> done) override;
    bool start(QString* error) override;

private:
    ProcessRunner& runner_;
    QString executable_;
    qint64 selfPid_;
    QObject* context_;
};
#endif
