#pragma once
#include "class/UpdateInfo.h"
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;

Q_DECLARE_LOGGING_CATEGORY(lcUpdate)

// Result of an update check.
struct UpdateResult {
    bool hasUpdate = false;
    QString currentVersion;
    QString latestVersion;  // "" without an update document
    QList<QPair<QString, QString>> releaseNotes;          // heading -> HTML, document order
    QList<QPair<QString, QString>> previousReleaseNotes;
    QString primaryDownloadUrl;
    QList<DownloadMirror> mirrors;
    // Set when the check could not be made at all (no update server
    // configured); the other fields are then not an answer.
    QString error;
};

// Result of a download: the file, or the failure's Chinese text.
struct UpdateDownloadResult {
    QString file;           // complete file; empty on failure
    bool verified = false;  // its SHA-256 matched a non-empty expected digest
    bool cancelled = false;
    QString error;          // empty on success
    bool ok() const { return error.isEmpty() && !file.isEmpty(); }
};

// Compares the running version with the announced one, downloads update
// packages through its own client (progress, cancellation, SHA-256 computed
// while the bytes arrive) and hands the result to the desktop. The file is
// written under a temporary name and only renamed into place when it is
// complete and, when a digest was given, matched; a failed or cancelled
// download leaves nothing behind. At most one download runs.
class UpdateService : public QObject {
    Q_OBJECT
public:
    static UpdateService& instance();

    // Reads the update document (fresh, cached or bundled). While no update
    // server is configured the result carries kUnconfiguredText as its error.
    void checkForUpdate(QObject* context, std::function<void(const UpdateResult&)> done);
    static constexpr const char* kUnconfiguredText = "无法检查更新：未配置更新服务器";
    // Dot-separated whole numbers compared part by part (missing or unreadable
    // parts count as 0; a leading "v" is ignored); false when either is empty.
    static bool isNewerVersion(const QString& latest, const QString& current);

    using Progress = std::function<void(qint64 received, qint64 total)>;
    // Starts a download (cancelling one still running). `done` runs exactly
    // once unless `context` is gone; progress runs as bytes arrive. Only http
    // and https addresses are downloaded; any other address (file:, data:,
    // qrc:, ...) fails with "下载地址无效" without touching anything.
    void downloadUpdate(const QString& url, const QString& sha256, QObject* context, Progress onProgress,
                        std::function<void(const UpdateDownloadResult&)> done);
    void cancelDownload();
    bool isDownloading() const;

    enum class OpenResult { file, folder, failed };
    // Opens the file with the desktop's default handler only when it was
    // verified; otherwise opens the folder that holds it.
    OpenResult openDownloadedFile(const QString& file, bool verified);

    // The last path segment of the address as one plain file name, or
    // "Tovik_Box_Update.exe" when it is empty or not a plain name.
    static QString targetFileName(const QString& url);
    static constexpr const char* kDefaultFileName = "Tovik_Box_Update.exe";

    // Where packages are saved (default: the temporary directory); time-outs
    // in ms (default 15 s to the first answer, 600 s of silence). For tests.
    void setDownloadDirectory(const QString& dir) { dir_ = dir; }
    QString downloadDirectory() const;
    void setTimeouts(int connectMs, int receiveMs);

private:
    UpdateService() = default;
    QString dir_;
    int connectMs_ = 15000;
    int receiveMs_ = 600000;
    QNetworkAccessManager* client_ = nullptr;
    QPointer<QObject> active_;  // the running download's state
    int downloadId_ = 0;
};
