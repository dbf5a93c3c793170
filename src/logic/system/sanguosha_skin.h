#pragma once
// Game skin downloader: the skin list from the configuration workbook's rows,
// and the download tasks of each skin.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace sanguosha_skin {

struct SkinInfo {
    QString skinId, generalName, skinName, gender;
    bool operator==(const SkinInfo&) const = default;
};

struct DownloadTask {
    QString url, fileName, directory;
};

// The worksheet's rows (row 0 the headings) as skins, or an error text:
// "配置文件为空", "配置文件缺少表头: A, B".
struct SkinList {
    QList<SkinInfo> skins;
    QString error;
};
SkinList skinsFromRows(const QList<QStringList>& rows);

// The sheet "皮肤配置" of an XLSX workbook; error texts as above plus
// "配置文件缺少工作表: 皮肤配置" and "配置文件无法读取".
SkinList loadSkinConfig(const QByteArray& workbook);

// "SkinID" → "ChangeSkinEffect" from the effects document's "ClientAwakeSkin".
QHash<QString, QString> changeSkinEffects(const QByteArray& json);

// Animations exist for ids not starting with 1-4.
bool needSpine(const QString& skinId);
// \ / : * ? " < > | become "_"; what is then empty, "." or ".." becomes "_".
QString cleanName(const QString& name);

QStringList mobileAnimationFiles();  // 30
QStringList pcAnimationFiles();      // 45

// Tasks of every skin in order; `host` is the resource origin ("https://…").
QList<DownloadTask> generateTasks(const QList<SkinInfo>& skins, const QHash<QString, QString>& effects,
                                  const QString& folder, const QString& host);

// "512 B", "1.5 KB", "2.0 MB", "1.25 GB".
QString formatBytes(qint64 bytes);
// "800 B/s", "1.5 KB/s", "2.00 MB/s".
QString formatSpeed(double bytesPerSecond);

// Which skins a run downloads.
enum class SkinMode { All = 0, Female = 1, Male = 2 };

// Everything a run needs before its first transfer: the log lines of reading
// and filtering, and the tasks; or the error text of an unusable data file.
struct RunPlan {
    QStringList log;
    QList<DownloadTask> tasks;
    QString error;
};
RunPlan planRun(const QByteArray& workbook, const QByteArray& effectsJson, SkinMode mode, const QString& folder,
                const QString& host);

}  // namespace sanguosha_skin
