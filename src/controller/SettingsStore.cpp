/*
 * Opens the shared preference store and turns its loosely typed values into bools, numbers and
 * strings with fallbacks. Registry values and INI text therefore read alike. proxy() and
 * proxyTestTimeoutSeconds() each read their keys through their own short-lived handle.
 */
#include "controller/SettingsStore.h"
#include <QSettings>
#include <cmath>
#include <limits>
#include <memory>

namespace SettingsStore {

QSettings* open()
{
#ifdef Q_OS_WIN
    // Both branches use the same organisation and application name, so every caller on one
    // platform reaches the same store.
    return new QSettings(QStringLiteral("TovikBox"), QStringLiteral("TovikBox"));
#else
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TovikBox"),
                         QStringLiteral("TovikBox"));
#endif
}

bool readBool(const QVariant& v, bool def)
{
    if (!v.isValid()) return def;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    // Text is trimmed and lowercased: " TRUE " reads true, "0" reads false, and "yes" gives def.
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1")) return true;
    if (s == QLatin1String("false") || s == QLatin1String("0")) return false;
    return def;
}

std::optional<double> readOptDouble(const QVariant& v)
{
    if (!v.isValid()) return std::nullopt;
    // Booleans and lists never count as numbers.
    if (v.typeId() == QMetaType::Bool || v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList)
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    // Rejects text such as "abc" and non-finite values such as "inf".
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

double readDouble(const QVariant& v, double def) { return readOptDouble(v).value_or(def); }

int readInt(const QVariant& v, int def)
{
    const auto d = readOptDouble(v);
    // Only whole numbers within int range pass: "42" gives 42, while "42.5" or "1e12" give def.
    if (!d || *d != std::floor(*d) || *d < std::numeric_limits<int>::min() || *d > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(*d);
}

QString readString(const QVariant& v, const QString& def)
{
    // Any other type, such as a number kept natively in the registry, gives def instead of being
    // converted.
    if (!v.isValid() || v.typeId() != QMetaType::QString) return def;
    return v.toString();
}

Proxy proxy()
{
    std::unique_ptr<QSettings> s(open());
    Proxy p;
    p.enabled = readBool(s->value(QStringLiteral("proxy_enabled")), false);
    p.mode = readString(s->value(QStringLiteral("proxy_mode")), QStringLiteral("system"));
    p.host = readString(s->value(QStringLiteral("proxy_host")), QString());
    p.port = readInt(s->value(QStringLiteral("proxy_port")), 7890);
    return p;
}

int proxyTestTimeoutSeconds()
{
    std::unique_ptr<QSettings> s(open());
    return readInt(s->value(QStringLiteral("proxy_test_timeout_seconds")), 6);
}

}  // namespace SettingsStore
