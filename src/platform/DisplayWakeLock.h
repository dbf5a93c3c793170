#pragma once
#include <QObject>

// Keeps the display awake while held: on Linux through the session bus's
// screen-saver service (silently nothing without a session bus), on Windows
// with SetThreadExecutionState. Released on destruction.
class DisplayWakeLock : public QObject {
    Q_OBJECT
public:
    explicit DisplayWakeLock(QObject* parent = nullptr);
    ~DisplayWakeLock() override;
    void acquire();
    void release();
    bool isHeld() const { return held_; }

private:
    bool held_ = false;
    quint32 cookie_ = 0;
    bool cookieValid_ = false;
    bool releaseWhenCookieArrives_ = false;
};
