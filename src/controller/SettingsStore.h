#pragma once
#include <QString>
#include <optional>

class QSettings;
class QVariant;

// The preference store without the rest of SettingsController: QtCore only, so
// the network library and the command line read the same file and keys as the
// GUI (the proxy keys, "service_host_<name>") without pulling in widgets.
namespace SettingsStore {

// A fresh handle on the store (registry on Windows, INI file elsewhere); the
// caller owns it.
QSettings* open();

// Typed readers: a value of the wrong type reads as the default, so a corrupt
// preference file never breaks start-up. INI files hand every value back as text.
bool readBool(const QVariant& v, bool def);
std::optional<double> readOptDouble(const QVariant& v);
double readDouble(const QVariant& v, double def);
int readInt(const QVariant& v, int def);
QString readString(const QVariant& v, const QString& def);

// The user's proxy keys as stored ("proxy_enabled", "proxy_mode", "proxy_host",
// "proxy_port"), with the same defaults as the settings page.
struct Proxy {
    bool enabled = false;
    QString mode = QStringLiteral("system");
    QString host;
    int port = 7890;
};
Proxy proxy();

// "proxy_test_timeout_seconds" (6 when unset).
int proxyTestTimeoutSeconds();

}  // namespace SettingsStore
