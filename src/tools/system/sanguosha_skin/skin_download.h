#pragma once
// The transfers of one skin download run: at most five at a time from one
// task list, through the run's own network client.
#include "logic/system/sanguosha_skin.h"
#include <QObject>
#include <QTimer>

class QNetworkAccessManager;

// Per-transfer time-outs: until the request is out, and the longest silence after.
struct SkinTransferTimeouts {
    int connectMs = 10000;
    int receiveMs = 30000;
};

class SkinDownloadRun : public QObject {
    Q_OBJECT
public:
    static constexpr int kConcurrency = 5;
    using Timeouts = SkinTransferTimeouts;
    // `referer` is sent with every request (the resource host's origin).
    SkinDownloadRun(QList<sanguosha_skin::DownloadTask> tasks, const QString& referer, QObject* parent = nullptr,
                    Timeouts timeouts = {});
    ~SkinDownloadRun() override;

    // Takes the first tasks; finished() follows once every task is done.
    void start();
    // While paused no new transfer starts; running ones finish.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // Aborts the running transfers; nothing of this run is reported any more.
    void cancel();

    int total() const { return int(tasks_.size()); }
    int done() const { return done_; }
    int failed() const { return failed_; }
    int running() const { return running_; }
    qint64 bytes() const { return bytes_; }
    double speed() const { return speed_; }  // bytes per second, sampled every 500 ms
    QString currentFile() const { return currentFile_; }
    // Why the first kReasonsKept failed transfers failed, as
    // "folder/folder/file: reason" (the last two folders of the file's
    // directory), in the order they failed.
    static constexpr int kReasonsKept = 5;
    QStringList failureReasons() const { return reasons_; }
    bool isFinished() const { return finished_; }

    // The four browser identification texts; one is picked for each request.
    static const QStringList& userAgents();

signals:
    void progressed();
    void finished();

private:
    void fill();
    void transfer(const sanguosha_skin::DownloadTask& task);
    // `failure` says why the transfer failed; empty for a success.
    void settle(const QString& directory, const QString& fileName, const QString& failure, qint64 written);

    QList<sanguosha_skin::DownloadTask> tasks_;
    QString referer_;
    Timeouts timeouts_;
    QNetworkAccessManager* client_;
    QObject* transfers_;  // context of every reply and file write; deleting it drops them all
    QTimer speedTimer_;
    qsizetype next_ = 0;
    int running_ = 0;
    int done_ = 0;
    int failed_ = 0;
    qint64 bytes_ = 0;
    qint64 lastBytes_ = 0;
    double speed_ = 0;
    QString currentFile_;
    QStringList reasons_;
    bool paused_ = false;
    bool started_ = false;
    bool cancelled_ = false;
    bool finished_ = false;
    bool filling_ = false;
};
