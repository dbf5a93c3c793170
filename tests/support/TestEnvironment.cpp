/*
 * Isolates a test from the user's machine: the constructor sends settings, standard paths and XDG
 * configuration into dir_, clears the proxy variables and empties the store. resetSettings() and
 * writeSettingsFile() reload SettingsController after changing the store; writeRaw() only writes
 * and syncs the file.
 */
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "core/Resources.h"
#include "service/ApiManager.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

TestEnvironment::TestEnvironment()
{
    initTovikResources();
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/xdg-config")));
    // Without these, requests to local fixture servers could be routed through a proxy taken from
    // the caller's environment.
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("HTTPS_PROXY");
    // Endpoint health checks would reach the real hosts 30 s after any start-up
    // a test runs; tests that want them set their own timings.
    ApiManager::instance().setHealthCheckTimings(24 * 3600 * 1000, 8000);
    resetSettings();
}

TestEnvironment::~TestEnvironment() = default;

QString TestEnvironment::settingsFile() const
{
    std::unique_ptr<QSettings> s(SettingsController::openStore());
    return s->fileName();
}

void TestEnvironment::resetSettings()
{
    {
        std::unique_ptr<QSettings> s(SettingsController::openStore());
        s->clear();
        s->sync();
    }
    SettingsController::instance().loadSettings();
}

void TestEnvironment::writeRaw(const QString& key, const QVariant& value)
{
    std::unique_ptr<QSettings> s(SettingsController::openStore());
    s->setValue(key, value);
    s->sync();
}

void TestEnvironment::useHosts(const QStringList& names, const QString& origin)
{
    resetSettings();
    for (const QString& n : names) writeRaw(QStringLiteral("service_host_") + n, origin);
}

void TestEnvironment::writeSettingsFile(const QByteArray& bytes)
{
    const QString file = settingsFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // A failed open writes nothing, yet the settings are still reloaded.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    f.close();
    SettingsController::instance().loadSettings();
}
