/*
 * Keeps the display awake between acquire() and release(), and held_ makes repeated calls of
 * either one do nothing. On Windows it sets and clears the thread execution state directly.
 * Elsewhere acquire() sends an asynchronous Inhibit to the session's screen-saver service and
 * keeps the cookie from the reply; release() sends UnInhibit with that cookie. If the reply has
 * not arrived yet, release() only marks the release as pending and the reply handler finishes it.
 * An acquire() made while that release is pending cancels it and keeps the Inhibit that is still
 * in flight.
 */
#include "platform/DisplayWakeLock.h"
#include <QCoreApplication>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {
#ifndef Q_OS_WIN
const char* kService = "org.freedesktop.ScreenSaver";
const char* kPath = "/org/freedesktop/ScreenSaver";

// False without a connected session bus or a registered screen-saver service; acquire() then marks
// the lock held but sends nothing.
bool haveScreenSaver()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(QString::fromLatin1(kService));
}
#endif
}  // namespace

DisplayWakeLock::DisplayWakeLock(QObject* parent) : QObject(parent) {}

DisplayWakeLock::~DisplayWakeLock() { release(); }

void DisplayWakeLock::acquire()
{
    if (held_) return;
    held_ = true;
#ifdef Q_OS_WIN
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
#else
    if (releaseWhenCookieArrives_) {
        // The earlier Inhibit is still on its way and now stays.
        releaseWhenCookieArrives_ = false;
        return;
    }
    if (!haveScreenSaver()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("playing video");
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<quint32> reply = *w;
        if (reply.isError()) return;
        cookie_ = reply.value();
        cookieValid_ = true;
        // A release() came in while the Inhibit was in flight, so held_ is set back to get past
        // release()'s guard, which then sends UnInhibit with the cookie that just arrived.
        if (releaseWhenCookieArrives_) {
            releaseWhenCookieArrives_ = false;
            held_ = true;
            release();
        }
    });
#endif
}

void DisplayWakeLock::release()
{
    if (!held_) return;
    held_ = false;
#ifdef Q_OS_WIN
    SetThreadExecutionState(ES_CONTINUOUS);
#else
    if (!cookieValid_) {
        // The Inhibit reply is still on its way: release once it arrives.
        releaseWhenCookieArrives_ = true;
        return;
    }
    cookieValid_ = false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("UnInhibit"));
    call << cookie_;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
#endif
}
