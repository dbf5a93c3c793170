#pragma once

#include <QString>

class QWidget;

// While "updateNotification" is on, shows one transient notice per start in
// the window once the update information announces a newer version.
namespace UpdateNotice {
void install(QWidget* window);
// The notice text for an announced version, or "" when it is not newer than ours.
QString textFor(const QString& announcedVersion);
}  // namespace UpdateNotice
