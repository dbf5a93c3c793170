#pragma once
#include <QList>
#include <QString>

class QUrl;

// Every outside origin the application talks to, in one table. Each entry has a
// default and can be overridden by the preference key "service_host_<name>",
// whose value is an origin such as "http://127.0.0.1:8080" (scheme http or
// https, a host, optionally a port; a trailing slash is ignored). An override
// that is not such an origin is ignored with a warning.
namespace ServiceHosts {

struct Entry {
    QString name;           // lower snake case, the part after "service_host_"
    QString defaultOrigin;  // "https://host"
    QString purpose;        // what the application uses it for (developer text)
    // The default is a placeholder under a reserved domain (our own servers,
    // which have no public deployment): until it is overridden, the host is
    // unconfigured and nothing is sent there.
    bool placeholder = false;
};

// The whole table, in a stable order.
const QList<Entry>& entries();

// The origin in effect for a name (the override when valid, else the default);
// an empty text for a name that is not in the table.
QString origin(const QString& name);

// origin(name) + pathAndQuery ("/api/x?y=1"); the path should start with '/'.
QString url(const QString& name, const QString& pathAndQuery);

// The preference key of a name.
QString settingKey(const QString& name);

// False while a placeholder host has no valid override; true for every other
// host in the table.
bool isConfigured(const QString& name);

// Whether the address lies on a placeholder default origin. Such an address
// belongs to an unconfigured host: requests to it fail at once, without
// network traffic.
bool isPlaceholderAddress(const QUrl& url);

// The user-visible text of a request that needs an unconfigured host.
QString unconfiguredMessage();

// Checks what a user typed as an origin: an http or https scheme, a host, an
// optional port, nothing after it (a trailing slash is allowed). On success
// `origin` gets the normalised form ("http://127.0.0.1:8080") and the result
// is an empty text; otherwise the result is a Chinese message saying why.
QString validateOrigin(const QString& text, QString* origin);

// Stores an override for a name (an empty text removes it, back to the
// default). Returns the validation message of a refused text, else empty.
QString setOverride(const QString& name, const QString& text);
// The stored override, or an empty text.
QString overrideOf(const QString& name);

}  // namespace ServiceHosts
