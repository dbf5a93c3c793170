/*
 * Registers the program to start at login: on Windows as a value under the current user's Run
 * registry key, elsewhere as a desktop entry in the user's autostart folder. setup stores the name
 * and executable path that every later call uses and rewrites any existing entry. enable, disable
 * and isEnabled then write, remove or read that same entry. Until setup supplies a path, the
 * running executable's path is used.
 */
#include "platform/AutoStart.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcAutoStart, "tovik.autostart")

namespace {
// These defaults hold until setup replaces them.
QString g_appName = QStringLiteral("Tovik Box");
QString g_exePath;

QString exePath() { return g_exePath.isEmpty() ? QCoreApplication::applicationFilePath() : g_exePath; }

#ifdef Q_OS_WIN
QSettings runKey()
{
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                     QSettings::NativeFormat);
}
#else
// Quotes a path for the Exec key of a desktop entry.
QString quoteExec(const QString& path)
{
    QString q;
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') q += u'\\';
        q += c;
    }
    // The desktop-entry string type escapes backslashes once more.
    q.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return u'"' + q + u'"';
}

QString fileName()
{
    QString base;
    // Letters and digits are lowered; anything else becomes '-', so "Tovik Box" gives
    // "tovik-box.desktop".
    for (QChar c : g_appName) base += (c.isLetterOrNumber() ? c.toLower() : QChar(u'-'));
    return base + QStringLiteral(".desktop");
}

bool writeEntry(bool enabled)
{
    const QString path = AutoStart::entryPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile only replaces the file on commit, so a failed write leaves the previous entry
    // intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        qCWarning(lcAutoStart) << "cannot write" << path << f.errorString();
        return false;
    }
    // Hidden is always the inverse of the enabled flag, so both markers agree.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nTerminal=false\n"
                                        "X-GNOME-Autostart-enabled=%3\nHidden=%4\n")
                             .arg(g_appName, quoteExec(exePath()), enabled ? QStringLiteral("true") : QStringLiteral("false"),
                                  enabled ? QStringLiteral("false") : QStringLiteral("true"));
    f.write(text.toUtf8());
    return f.commit();
}
#endif
}  // namespace

namespace AutoStart {

QString entryPath()
{
#ifdef Q_OS_WIN
    // Windows keeps no entry file, so the path is empty.
    return {};
#else
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + QStringLiteral("/autostart/") + fileName();
#endif
}

void setup(const QString& appName, const QString& executablePath)
{
    g_appName = appName;
    g_exePath = executablePath;
    // Refresh the path of an existing entry (the executable may have moved), keeping its state.
#ifdef Q_OS_WIN
    auto key = runKey();
    // Only an existing value is rewritten, so a disabled start stays disabled.
    if (key.contains(appName)) key.setValue(appName, u'"' + QDir::toNativeSeparators(exePath()) + u'"');
#else
    // The file is rewritten with its current state and the new path.
    if (QFile::exists(entryPath())) writeEntry(isEnabled());
#endif
}

bool enable()
{
#ifdef Q_OS_WIN
    auto key = runKey();
    key.setValue(g_appName, u'"' + QDir::toNativeSeparators(exePath()) + u'"');
    key.sync();
    return key.status() == QSettings::NoError;
#else
    return writeEntry(true);
#endif
}

bool disable()
{
#ifdef Q_OS_WIN
    auto key = runKey();
    key.remove(g_appName);
    key.sync();
    return key.status() == QSettings::NoError;
#else
    const QString path = entryPath();
    // A missing file already counts as disabled, so that case succeeds.
    return !QFile::exists(path) || QFile::remove(path);
#endif
}

bool isEnabled()
{
#ifdef Q_OS_WIN
    return runKey().contains(g_appName);
#else
    QFile f(entryPath());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString text = QString::fromUtf8(f.readAll());
    // Enabled unless either marker turns it off; a missing or unreadable file counts as disabled.
    return !text.contains(QLatin1String("\nHidden=true")) && !text.contains(QLatin1String("X-GNOME-Autostart-enabled=false"));
#endif
}

}  // namespace AutoStart
