#pragma once
#include <QList>
#include <QString>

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

}  // namespace ServiceHosts
