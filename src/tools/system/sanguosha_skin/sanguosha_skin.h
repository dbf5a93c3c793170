#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class SkinDownloadRun;
class TintedNote;
class WorkerRunner;

// Bulk download of the card game's skin pictures and animations into a
// folder tree: mode chips, save folder, start / pause / resume / cancel, a
// progress card and a timestamped log.
class SanguoshaSkinTool : public QWidget {
    Q_OBJECT
public:
    explicit SanguoshaSkinTool(QWidget* parent = nullptr);
    ~SanguoshaSkinTool() override;

    // The folder dialog; tests replace it. Returns "" when cancelled.
    using FolderPicker = std::function<QString(QWidget* parent)>;
    void setFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }
    void setSaveFolder(const QString& folder);
    QString saveFolder() const { return folder_; }

    bool isDownloading() const { return downloading_; }
    bool isPaused() const { return paused_; }
    QStringList log() const { return log_; }
    // The current (or last) run; null before the first run starts its transfers.
    SkinDownloadRun* currentRun() const { return run_; }

private:
    void chooseFolder();
    void startDownload();
    void pauseResume();
    void cancelDownload();
    void reportFinished();
    void endRun();
    void addLog(const QString& text);
    void refresh();

    QButtonGroup* modes_;
    QLabel* folderLabel_;
    QPushButton* folderButton_;
    QPushButton* startButton_;
    QPushButton* pauseButton_;
    QPushButton* cancelButton_;
    QWidget* progressCard_;
    QProgressBar* bar_;
    QLabel* percent_;
    QLabel* count_;
    QLabel* failed_;
    QLabel* speed_;
    QLabel* bytes_;
    QLabel* file_;
    QWidget* failedGlyph_;
    QWidget* fileGlyph_;
    TintedNote* failureNote_;
    QWidget* logCard_;
    QListWidget* logList_;
    WorkerRunner* runner_;
    FolderPicker pickFolder_;

    QString folder_;
    bool downloading_ = false;
    bool paused_ = false;
    QStringList log_;
    QPointer<SkinDownloadRun> run_;
};
