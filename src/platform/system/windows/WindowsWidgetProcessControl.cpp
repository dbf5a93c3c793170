/*
 * Wires the Windows widget control to the shared PowerShell helpers. It holds a private QObject as
 * the context of every run, so answers still pending when the control is destroyed are dropped. It
 * also passes its own pid so this process is never counted as a widget.
 */
#include "platform/system/ProcessRunner.h"
#include "platform/system/WidgetProcessControl.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>

// The path is kept with native separators to match the process listing, and start() converts it
// back for QFileInfo.
WindowsWidgetProcessControl::WindowsWidgetProcessControl(ProcessRunner& runner, QString executable)
    : runner_(runner), executable_(QDir::toNativeSeparators(std::move(executable))),
      selfPid_(QCoreApplication::applicationPid()), context_(new QObject())
{
}

// Answers still on their way are dropped with the context.
WindowsWidgetProcessControl::~WindowsWidgetProcessControl() { delete context_; }

void WindowsWidgetProcessControl::find(Found found)
{
    findWidgetsWithPowerShell(runner_, context_, executable_, selfPid_, std::move(found));
}

void WindowsWidgetProcessControl::stop(const QList<qint64>& ids, std::function<void()> done)
{
    stopWidgetsWithPowerShell(runner_, context_, executable_, selfPid_, ids, std::move(done));
}

bool WindowsWidgetProcessControl::start(QString* error)
{
    // The working folder is the executable's own folder.
    return runner_.startDetached(executable_, {QStringLiteral("--taskbar-widget")},
                                 QFileInfo(QDir::fromNativeSeparators(executable_)).absolutePath(), error);
}
