#pragma once
#include "platform/system/ProcessRunner.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

// A scripted ProcessRunner for tests: `answer` decides each run's result from
// program and arguments; results arrive on the next event-loop turn, like real
// ones. Every run and detached start is recorded.
class FakeProcessRunner : public ProcessRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        bool detached = false;
    };
    std::function<ProcessResult(const QString&, const QStringList&)> answer = [](const QString&, const QStringList&) {
        return ProcessResult{};
    };
    std::function<bool(const QString&, const QStringList&, QString*)> startAnswer =
        [](const QString&, const QStringList&, QString*) { return true; };
    QList<Call> calls;

    void run(const QString& program, const QStringList& arguments, std::chrono::milliseconds, QObject* context,
             Done done) override
    {
        calls.append({program, arguments, false});
        ProcessResult r = answer(program, arguments);
        QPointer<QObject> guard(context);
        QTimer::singleShot(0, [guard, hadContext = context != nullptr, done, r] {
            if (hadContext && !guard) return;
            done(r);
        });
    }
    bool startDetached(const QString& program, const QStringList& arguments, const QString&, QString* error) override
    {
        calls.append({program, arguments, true});
        return startAnswer(program, arguments, error);
    }
    static ProcessResult output(const QString& text, int exitCode = 0)
    {
        ProcessResult r;
        r.started = true;
        r.exitCode = exitCode;
        r.output = text;
        return r;
    }
};
