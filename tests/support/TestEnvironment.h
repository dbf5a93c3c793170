#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// Points the preference store and the standard data folders at a temporary
// folder for the life of a test, so tests never see the user's own files.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString path() const { return dir_.path(); }
    // The INI file behind SettingsController::openStore().
    QString settingsFile() const;
    // Empties the preference store and reloads SettingsController from it.
    void resetSettings();
    // Writes a raw key straight into the store (bypassing the controller).
    void writeRaw(const QString& key, const QVariant& value);
    // Empties the store and points the named service hosts at `origin`.
    void useHosts(const QStringList& names, const QString& origin);
    // Replaces the store's file with these bytes and reloads the settings.
    void writeSettingsFile(const QByteArray& bytes);

private:
    QTemporaryDir dir_;
};
