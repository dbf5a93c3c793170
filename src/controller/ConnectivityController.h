#pragma once
#include <QObject>
#include <QPointer>

class ConnectivityProvider;

// Whether the machine is online, following the operating system's network
// state. Online from construction; listeners hear `changed()` when it flips.
class ConnectivityController : public QObject {
    Q_OBJECT
public:
    static ConnectivityController& instance();

    bool isOnline() const { return online_; }

    // Reads the current state (and notifies once), then follows changes.
    // Uses the system provider unless one was set; a second call does nothing.
    void initialize();

    // Replaces the provider (the controller takes ownership) and allows
    // initialize() to run again; for tests.
    void setProvider(ConnectivityProvider* provider);

signals:
    void changed();

private:
    ConnectivityController() = default;
    bool online_ = true;
    bool initialized_ = false;
    QPointer<ConnectivityProvider> provider_;
};
