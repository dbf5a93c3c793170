/*
 * Wraps event delivery so any thrown exception is reported and the event counts as unhandled.
 */
#include "main/GuardedApplication.h"
#include "core/Guarded.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Guarded::reportCurrentException();
        return false;
    }
}
