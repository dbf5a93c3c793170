#pragma once
#include <QObject>

// The operating system's online state. The default provider reads the
// platform's network-information backend; where none can be loaded it
// reports online and never changes. Tests substitute their own provider.
class ConnectivityProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts watching and returns whether the machine is online now.
    virtual bool start() = 0;

signals:
    // Emitted on every platform notification (the value may be unchanged).
    void onlineChanged(bool online);
};

class SystemConnectivityProvider : public ConnectivityProvider {
    Q_OBJECT
public:
    using ConnectivityProvider::ConnectivityProvider;
    bool start() override;
};
