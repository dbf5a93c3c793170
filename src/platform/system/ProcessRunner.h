#pragma once
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

class QObject;

// What a finished child process left: whether it started, whether it ran into
// its time limit (it was killed then), its exit code and its standard output
// as UTF-8 with CRLF line ends made LF.
struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    QString output;
    QString error;  // why it failed to start or was killed, for diagnostics
    bool ok() const { return started && !timedOut && exitCode == 0; }
};

// Runs programs asynchronously with an argument list (never a shell string).
// `done` runs once on the calling thread's event loop, unless `context` was
// destroyed first. A process still running at the time limit is killed.
class ProcessRunner {
public:
    using Done = std::function<void(const ProcessResult&)>;
    virtual ~ProcessRunner() = default;
    virtual void run(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit,
                     QObject* context, Done done) = 0;
    // Starts a program detached with the given working folder; false and the
    // reason in *error when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                               QString* error) = 0;

    // The runner over real processes.
    static ProcessRunner& system();
};

// Arguments for a PowerShell script: no profile, policy bypass, UTF-8 output.
QStringList powerShellArguments(const QString& script);

// Runs one program through `runner` and waits for its result in a local event
// loop. For worker threads only (they have no loop of their own); the UI
// thread uses run() with a callback.
ProcessResult runAndWait(ProcessRunner& runner, const QString& program, const QStringList& arguments,
                         std::chrono::milliseconds limit);
