#pragma once
#include <QString>

// Start at login for the current user. Windows: the per-user Run key.
// Linux and other XDG desktops: a .desktop file in the user's autostart folder.
namespace AutoStart {
// Remembers the name and executable path and refreshes an existing entry's path.
// Registering does not enable anything by itself.
void setup(const QString& appName, const QString& executablePath);
bool enable();
bool disable();
bool isEnabled();
// Where the XDG entry lives (empty on Windows); for diagnostics and tests.
QString entryPath();
}  // namespace AutoStart
