#pragma once
#include <QList>
#include <QPair>
#include <QString>

// One download location of an update package.
struct DownloadMirror {
    QString name;
    QString url;
    QString sha256;  // expected digest of the file, hexadecimal; empty when not given
    bool enabled = true;
};

// The update-information document of the configuration server.
struct UpdateInfo {
    QString appVersion;                   // "app_version"
    QString downloadUrl;                  // "download_url"
    QList<DownloadMirror> downloadMirrors;  // "download_mirrors", in document order
    QString homeNotes;                    // "home_notes": HTML for the welcome page
    // "update_notes" and "last_update_notes": text -> text, in document order
    QList<QPair<QString, QString>> updateNotes;
    QList<QPair<QString, QString>> lastUpdateNotes;
};
