/*
 * Runs child processes through QProcess for the rest of the app. Each run() builds its own
 * QProcess with a single-shot time-limit timer, and the timeout, failed-start and finished
 * handlers all share one finish lambda that reports at most once, frees the process and skips
 * `done` if the caller's context is gone. runAndWait() wraps run() in a local event loop for
 * threads that need a blocking answer. powerShellArguments() prefixes every script with a UTF-8
 * output setting, so the UTF-8 decoding of standard output reads it correctly.
 */
#include "platform/system/ProcessRunner.h"
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace {

class QtProcessRunner final : public ProcessRunner {
public:
    void run(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit, QObject* context,
             Done done) override
    {
        // The process has no parent: finish() is the only place that frees it, through
        // deleteLater. The timer is its child and goes with it.
        auto* process = new QProcess();
        auto* timer = new QTimer(process);
        timer->setSingleShot(true);
        QPointer<QObject> guard(context);
        const bool hadContext = context != nullptr;
        // Shared by the three handlers below, so whichever of them fires first wins and later ones
        // do nothing.
        auto finished = std::make_shared<bool>(false);
        auto finish = [process, guard, hadContext, done, finished](ProcessResult result) {
            if (*finished) return;
            *finished = true;
            // Cuts every remaining signal, such as the errorOccurred that may follow a kill, so
            // nothing reaches a process that is about to be deleted.
            process->disconnect();
            process->deleteLater();
            // The process is still cleaned up when the context died; only the callback is dropped.
            // A null context never suppresses it.
            if (hadContext && !guard) return;
            if (done) done(result);
        };
        // Lets the finished handler tell a kill by the time limit from an ordinary crash.
        auto killed = std::make_shared<bool>(false);
        QObject::connect(timer, &QTimer::timeout, process, [process, finish, killed] {
            // Killing finishes the process inside waitForFinished: the finished
            // handler below reports it, as timed out.
            *killed = true;
            process->kill();
            // If the process does not finish within this second, the finish call below still
            // reports the timeout with whatever output arrived so far.
            process->waitForFinished(1000);
            ProcessResult r;
            r.started = true;
            r.timedOut = true;
            r.error = QStringLiteral("time limit reached");
            r.output = QString::fromUtf8(process->readAllStandardOutput()).replace(QLatin1String("\r\n"),
                                                                                    QLatin1String("\n"));
            finish(r);
        });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError e) {
            // Other errors (crash, read or write trouble) are followed by finished, which reports
            // them. A failed start has no finished signal, so it is answered here with started
            // false and exit code -1.
            if (e != QProcess::FailedToStart) return;
            ProcessResult r;
            r.error = process->errorString();
            finish(r);
        });
        QObject::connect(process, &QProcess::finished, process,
                         [process, finish, killed](int code, QProcess::ExitStatus status) {
                             ProcessResult r;
                             r.started = true;
                             r.timedOut = *killed;
                             // A crash has no meaningful exit code, so it becomes -1, which also
                             // makes ok() false.
                             r.exitCode = status == QProcess::NormalExit ? code : -1;
                             if (*killed)
                                 r.error = QStringLiteral("time limit reached");
                             else if (status != QProcess::NormalExit)
                                 r.error = QStringLiteral("crashed");
                             r.output = QString::fromUtf8(process->readAllStandardOutput())
                                            .replace(QLatin1String("\r\n"), QLatin1String("\n"));
                             finish(r);
                         });
        // Standard error stays on its own channel and is never read, so it does not mix into the
        // reported output.
        process->setProcessChannelMode(QProcess::SeparateChannels);
        // A child that reads standard input sees end of input at once instead of waiting forever.
        process->setStandardInputFile(QProcess::nullDevice());
        // The timer starts before the process, so the limit also covers a slow start.
        timer->start(limit);
        process->start(program, arguments);
    }

    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                       QString* error) override
    {
        QProcess p;
        p.setProgram(program);
        p.setArguments(arguments);
        p.setWorkingDirectory(workingDirectory);
        p.setStandardInputFile(QProcess::nullDevice());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        // startDetached() is a member call, so the detached child does not depend on `p` staying
        // alive. All three standard streams go to the null device.
        if (p.startDetached()) return true;
        if (error) *error = p.errorString();
        return false;
    }
};

}  // namespace

ProcessRunner& ProcessRunner::system()
{
    // One runner for the whole program, created on first use.
    static QtProcessRunner runner;
    return runner;
}

QStringList powerShellArguments(const QString& script)
{
    // Chinese Windows prints GBK unless told otherwise.
    return {QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
            QStringLiteral("-Command"),
            QStringLiteral("[Console]::OutputEncoding=[Text.Encoding]::UTF8; ") + script};
}

ProcessResult runAndWait(ProcessRunner& runner, const QString& program, const QStringList& arguments,
                         std::chrono::milliseconds limit)
{
    QEventLoop loop;
    std::optional<ProcessResult> result;
    runner.run(program, arguments, limit, &loop, [&result, &loop](const ProcessResult& r) {
        result = r;
        loop.quit();
    });
    // A runner that answers synchronously has already set the result. Exec is skipped then,
    // because a quit() before exec() would not stop the loop.
    if (!result) loop.exec();
    // The finished process was handed to deleteLater inside this loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Falls back to a default result (started false) if the loop ended without an answer.
    return result.value_or(ProcessResult{});
}
