/*
 * Finds, stops and starts taskbar-widget processes. On Linux it reads /proc directly: a pid counts
 * only if its command line, resolved executable and real user all match and it is not this
 * process. Every signal re-checks that, because pids can be reused. On Windows the same work goes
 * through two PowerShell scripts run by a ProcessRunner. A listing that fails or cannot be parsed
 * yields no ids, so nothing is stopped. Stopping lists again first and only touches ids that are
 * still ours.
 */
#include "platform/system/WidgetProcessControl.h"
#include "platform/system/ProcessRunner.h"
#include "logic/system/windows_facts.h"
#include <QLoggingCategory>
#include <QPointer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {
const QString kWidgetArgument = QStringLiteral("--taskbar-widget");

// An empty result on any open failure makes a vanished or unreadable process fail the checks in
// isOurWidget.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
}  // namespace

// Picks the platform implementation. Both use this application's own file path as the widget
// executable.
std::unique_ptr<WidgetProcessControl> WidgetProcessControl::createDefault()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsWidgetProcessControl>(ProcessRunner::system(), QCoreApplication::applicationFilePath());
#else
    return std::make_unique<LinuxWidgetProcessControl>(QCoreApplication::applicationFilePath());
#endif
}

// The path is canonicalised so it compares equal to the resolved /proc/<pid>/exe link.
LinuxWidgetProcessControl::LinuxWidgetProcessControl(QString executable, QString procRoot, qint64 selfPid)
    : executable_(QFileInfo(executable).canonicalFilePath()), procRoot_(std::move(procRoot)), selfPid_(selfPid)
{
#ifdef Q_OS_UNIX
    // A negative pid means "use the real one"; tests pass their own pid.
    if (selfPid_ < 0) selfPid_ = ::getpid();
#endif
}

bool LinuxWidgetProcessControl::isOurWidget(qint64 pid) const
{
    // Never our own process, and never pid 0 or a negative id.
    if (pid == selfPid_ || pid <= 0) return false;
    const QString base = procRoot_ + QLatin1Char('/') + QString::number(pid) + QLatin1Char('/');
    // Arguments after the program: exactly the widget switch.
    QList<QByteArray> args = readAll(base + QStringLiteral("cmdline")).split('\0');
    // cmdline ends in a NUL, so the split leaves an empty last item. For example
    // "/opt/app\0--taskbar-widget\0" gives three items and two after this step.
    if (!args.isEmpty() && args.last().isEmpty()) args.removeLast();
    if (args.size() != 2 || QString::fromLocal8Bit(args.at(1)) != kWidgetArgument) return false;
    // The same executable.
    const QString exe = QFileInfo(base + QStringLiteral("exe")).canonicalFilePath();
    // An empty path (link missing or unreadable) never matches.
    if (exe.isEmpty() || exe != executable_) return false;
#ifdef Q_OS_UNIX
    // The same real user.
    for (const QByteArray& line : readAll(base + QStringLiteral("status")).split('\n')) {
        if (!line.startsWith("Uid:")) continue;
        // The line reads like "Uid:\t1000\t1000\t1000\t1000". After simplifying, the first number
        // is the real uid, which is compared with ours. A status without a Uid line returns false
        // below.
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        return !ids.isEmpty() && ids.first().toLongLong() == qint64(::getuid());
    }
    return false;
#else
    return true;
#endif
}

QList<qint64> LinuxWidgetProcessControl::widgetIds() const
{
    QList<qint64> ids;
    // Non-numeric entries such as "self" fail the number conversion and are skipped.
    const QStringList entries = QDir(procRoot_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok && isOurWidget(pid)) ids.append(pid);  // vanished or unreadable entries fail the checks
    }
    return ids;
}

void LinuxWidgetProcessControl::stop(const QList<qint64>& ids, std::function<void()> done)
{
#ifdef Q_OS_UNIX
    // Each id is checked again right before the signal, so an id reused by another process is not
    // signalled.
    for (qint64 pid : ids)
        if (isOurWidget(pid)) ::kill(pid_t(pid), SIGTERM);
#endif
    if (!done) return;
    // Poll until they are gone; what is left after the grace period is killed.
    auto waited = std::make_shared<int>(0);
    // The timer has no parent; it deletes itself once done has run. The lambda calls isOurWidget
    // through this, so the control has to outlive the polling.
    auto timer = new QTimer();
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [this, ids, done, waited, timer] {
        *waited += timer->interval();
        QList<qint64> left;
        for (qint64 pid : ids)
            if (isOurWidget(pid)) left.append(pid);
        // Keeps polling while any widget is left and the grace period is not used up. With 50 ms
        // ticks and 2000 ms of grace, that is 40 ticks before SIGKILL. If all are gone, done runs
        // on the first tick that notices it.
        if (!left.isEmpty() && *waited < kGraceMs) return;
#ifdef Q_OS_UNIX
        // `left` was checked on this tick, so only processes that are still ours are killed.
        for (qint64 pid : left) ::kill(pid_t(pid), SIGKILL);
#endif
        timer->stop();
        timer->deleteLater();
        done();
    });
    timer->start();
}

bool LinuxWidgetProcessControl::start(QString* error)
{
    // The widget starts detached, with its own folder as working directory and the switch as its
    // only argument.
    return ProcessRunner::system().startDetached(executable_, {kWidgetArgument}, QFileInfo(executable_).absolutePath(),
                                                 error);
}

namespace {
Q_LOGGING_CATEGORY(lcWidgetControl, "tovik.taskbarwidget.control")
constexpr std::chrono::seconds kListLimit(15);
constexpr std::chrono::seconds kStopLimit(10);
}  // namespace

// `found` always gets a list, empty on failure, unless the runner drops the answer because
// `context` is gone.
void findWidgetsWithPowerShell(ProcessRunner& runner, QObject* context, const QString& executable, qint64 selfPid,
                               WidgetProcessControl::Found found)
{
    runner.run(QStringLiteral("powershell"), powerShellArguments(windows_facts::widgetListScript()), kListLimit, context,
               [executable, selfPid, found](const ProcessResult& r) {
                   QList<qint64> ids;
                   if (r.ok()) {
                       if (const auto listing = windows_facts::parseWidgetListing(r.output))
                           ids = windows_facts::ourWidgetIds(*listing, executable, selfPid);
                       else
                           qCDebug(lcWidgetControl) << "unreadable process listing";
                   } else {
                       qCDebug(lcWidgetControl) << "process listing failed:" << r.exitCode << r.error;
                   }
                   found(ids);
               });
}

void stopWidgetsWithPowerShell(ProcessRunner& runner, QObject* context, const QString& executable, qint64 selfPid,
                               const QList<qint64>& ids, std::function<void()> done)
{
    // Wraps a null `done` so the paths below can call finish unconditionally.
    const auto finish = [done] {
        if (done) done();
    };
    // Even with nothing to stop, done comes from the event loop and not from inside this call.
    // With a context, it is also dropped if that context is gone first.
    if (ids.isEmpty()) {
        if (context)
            QTimer::singleShot(0, context, finish);
        else
            QTimer::singleShot(0, finish);
        return;
    }
    // Ids can be reused once a process ended: stop only what is still ours.
    QPointer<QObject> guard(context);
    findWidgetsWithPowerShell(runner, context, executable, selfPid,
                              [&runner, guard, ids, finish](const QList<qint64>& current) {
                                  const QList<qint64> chosen = windows_facts::idsToStop(ids, current);
                                  // None of the asked ids is still ours, so no stop script runs.
                                  if (chosen.isEmpty()) return finish();
                                  runner.run(QStringLiteral("powershell"),
                                             powerShellArguments(windows_facts::stopScript(chosen)), kStopLimit, guard,
                                             [finish](const ProcessResult& r) {
                                                 // A failed stop is only logged: `done` still runs,
                                                 // so the caller is never left waiting.
                                                 if (!r.ok())
                                                     qCWarning(lcWidgetControl)
                                                         << "Failed to stop taskbar widget:" << r.exitCode << r.error;
                                                 finish();
                                             });
                              });
}
