/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call on the Qt event loop through a socket pair: the
 * handler only writes one byte, and a notifier on the other end reads it and calls quit there.
 */
#include "platform/QuitSignals.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {
int gPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);  // async-signal-safe
}
}  // namespace
#endif

void installQuitSignals(std::function<void()> quit)
{
#ifdef Q_OS_UNIX
    // A second call returns here because the read end is already open; a failed socketpair leaves
    // no handler installed.
    if (gPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, gPipe) != 0) return;
    ::fcntl(gPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [quit = std::move(quit)] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(gPipe[0], &byte, 1);
        quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
#else
    Q_UNUSED(quit);
#endif
}
