#pragma once
#include <QApplication>

// QApplication whose event delivery is the guarded zone: an exception escaping
// any event handler or slot is printed and the process goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
