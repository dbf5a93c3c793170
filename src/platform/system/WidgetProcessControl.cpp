#include "platform/system/WidgetProcessControl.h"
#include "platform/system/ProcessRunner.h"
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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
}  // namespace

std::unique_ptr<WidgetProcessControl> WidgetProcessControl::createDefault()
{
    return std::make_unique<LinuxWidgetProcessControl>(QCoreApplication::applicationFilePath());
}

LinuxWidgetProcessControl::LinuxWidgetProcessControl(QString executable, QString procRoot, qint64 selfPid)
    : executable_(QFileInfo(executable).canonicalFilePath()), procRoot_(std::move(procRoot)), selfPid_(selfPid)
{
#ifdef Q_OS_UNIX
    if (selfPid_ < 0) selfPid_ = ::getpid();
#endif
}

bool LinuxWidgetProcessControl::isOurWidget(qint64 pid) const
{
    if (pid == selfPid_ || pid <= 0) return false;
    const QString base = procRoot_ + QLatin1Char('/') + QString::number(pid) + QLatin1Char('/');
    // Arguments after the program: exactly the widget switch.
    QList<QByteArray> args = readAll(base + QStringLiteral("cmdline")).split('\0');
    if (!args.isEmpty() && args.last().isEmpty()) args.removeLast();
    if (args.size() != 2 || QString::fromLocal8Bit(args.at(1)) != kWidgetArgument) return false;
    // The same executable.
    const QString exe = QFileInfo(base + QStringLiteral("exe")).canonicalFilePath();
    if (exe.isEmpty() || exe != executable_) return false;
#ifdef Q_OS_UNIX
    // The same real user.
    for (const QByteArray& line : readAll(base + QStringLiteral("status")).split('\n')) {
        if (!line.startsWith("Uid:")) continue;
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        return !ids.isEmpty() && ids.first().toLongLong() == qint64(::getuid());
    }
    return false;
#else
    return true;
#endif
}

QList<qint64> LinuxWidgetProcessControl::find()
{
    QList<qint64> ids;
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
    for (qint64 pid : ids)
        if (isOurWidget(pid)) ::kill(pid_t(pid), SIGTERM);
#endif
    if (!done) return;
    // Poll until they are gone; what is left after the grace period is killed.
    auto waited = std::make_shared<int>(0);
    auto timer = new QTimer();
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [this, ids, done, waited, timer] {
        *waited += timer->interval();
        QList<qint64> left;
        for (qint64 pid : ids)
            if (isOurWidget(pid)) left.append(pid);
        if (!left.isEmpty() && *waited < kGraceMs) return;
#ifdef Q_OS_UNIX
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
    return ProcessRunner::system().startDetached(executable_, {kWidgetArgument}, QFileInfo(executable_).absolutePath(),
                                                 error);
}
