#include "tools/system/sanguosha_skin/skin_download.h"
#include "service/HttpService.h"
#include "ui/kit/WorkerRunner.h"
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {
// Files already on disk are counted without a request; this many are looked
// at per turn of the event loop, so a second run over thousands of files
// keeps the window responsive.
constexpr int kSkipsPerTurn = 256;

// Writes the whole body under a temporary name and renames it into place, so
// a file with the final name is always complete. Runs in a worker thread.
bool writeWhole(const QString& directory, const QString& fileName, const QByteArray& body)
{
    if (!QDir().mkpath(directory)) return false;
    QSaveFile file(directory + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(body) != body.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The file with the last two folders above it ("霜刃初鸣/big/霜刃初鸣.png"):
// files of the same name in different folders are told apart.
QString shortPath(const QString& directory, const QString& fileName)
{
    const QStringList parts = directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return QStringList(parts.mid(std::max<qsizetype>(0, parts.size() - 2))).join(QLatin1Char('/')) + QLatin1Char('/') + fileName;
}
}  // namespace

SkinDownloadRun::SkinDownloadRun(QList<sanguosha_skin::DownloadTask> tasks, const QString& referer, QObject* parent,
                                 Timeouts timeouts)
    : QObject(parent), tasks_(std::move(tasks)), referer_(referer), timeouts_(timeouts),
      client_(new QNetworkAccessManager(this)), transfers_(new QObject(this))
{
    HttpService::applyProxyTo(client_);
    speedTimer_.setInterval(500);
    connect(&speedTimer_, &QTimer::timeout, this, [this] {
        speed_ = double(bytes_ - lastBytes_) * 2;
        lastBytes_ = bytes_;
        emit progressed();
    });
}

SkinDownloadRun::~SkinDownloadRun()
{
    cancel();
}

const QStringList& SkinDownloadRun::userAgents()
{
    static const QStringList agents = {
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120.0.0.0 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/119.0.0.0 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 Chrome/120.0.0.0 Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/120.0.0.0 Safari/537.36"),
    };
    return agents;
}

void SkinDownloadRun::start()
{
    if (started_) return;
    started_ = true;
    speedTimer_.start();
    fill();
}

void SkinDownloadRun::setPaused(bool paused)
{
    if (paused_ == paused || cancelled_) return;
    paused_ = paused;
    if (!paused_ && started_) fill();
}

void SkinDownloadRun::cancel()
{
    if (cancelled_) return;
    cancelled_ = true;
    speedTimer_.stop();
    speed_ = 0;
    // Destroying the context aborts every running reply and drops its callback
    // and the callbacks of pending file writes.
    delete transfers_;
    transfers_ = nullptr;
    running_ = 0;
}

void SkinDownloadRun::fill()
{
    if (filling_ || cancelled_ || finished_) return;
    filling_ = true;
    int skipped = 0;
    bool changed = false;
    while (!paused_ && running_ < kConcurrency && next_ < tasks_.size()) {
        const sanguosha_skin::DownloadTask& task = tasks_[next_++];
        if (QFileInfo::exists(task.directory + QLatin1Char('/') + task.fileName)) {
            ++done_;
            currentFile_ = task.fileName;
            changed = true;
            if (++skipped >= kSkipsPerTurn) {
                QTimer::singleShot(0, transfers_, [this] { fill(); });
                break;
            }
            continue;
        }
        transfer(task);
    }
    filling_ = false;
    if (changed) emit progressed();
    if (next_ >= tasks_.size() && running_ == 0 && !finished_) {
        finished_ = true;
        speedTimer_.stop();
        speed_ = 0;
        emit progressed();
        emit finished();
    }
}

void SkinDownloadRun::transfer(const sanguosha_skin::DownloadTask& task)
{
    ++running_;
    QNetworkRequest request{QUrl(task.url)};
    const QStringList& agents = userAgents();
    request.setRawHeader("User-Agent", agents.at(int(QRandomGenerator::global()->bounded(qsizetype(agents.size())))).toUtf8());
    request.setRawHeader("Referer", referer_.toUtf8());
    request.setRawHeader("Accept", "*/*");
    HttpService::RequestOptions options;
    options.timeouts = {timeouts_.connectMs, timeouts_.receiveMs};
    options.decodeJson = false;  // animation ".json" files are stored as they come
    const QString directory = task.directory, fileName = task.fileName;
    HttpService::send(client_, request, options, transfers_, [this, directory, fileName](const HttpOutcome& outcome) {
        if (!outcome.ok()) return settle(directory, fileName, outcome.error->message, 0);
        const int status = outcome.response->statusCode.value_or(0);
        if (status == 404) return settle(directory, fileName, QString(), 0);  // the skin has no such resource
        // Any other status, and a 200 without a body, is a failed transfer; nothing is written.
        if (status != 200) return settle(directory, fileName, QStringLiteral("服务器返回错误 (HTTP %1)").arg(status), 0);
        if (outcome.response->body.isEmpty()) return settle(directory, fileName, QStringLiteral("服务器返回了空文件"), 0);
        const QByteArray body = outcome.response->body;
        // The file is written off the UI thread, one runner per file since
        // several transfers run at once; cancelling deletes the runners with
        // the transfers' context, so a write still queued never starts.
        auto* writer = new WorkerRunner(transfers_);
        writer->run([directory, fileName, body] { return writeWhole(directory, fileName, body); },
                    [this, writer, directory, fileName, size = body.size()](bool ok) {
                        writer->deleteLater();
                        settle(directory, fileName, ok ? QString() : QStringLiteral("无法写入文件"), ok ? size : 0);
                    },
                    [this, writer, directory, fileName](const QString& error) {
                        writer->deleteLater();
                        settle(directory, fileName, QStringLiteral("无法写入文件: ") + error, 0);
                    });
    });
}

void SkinDownloadRun::settle(const QString& directory, const QString& fileName, const QString& failure, qint64 written)
{
    if (cancelled_) return;
    --running_;
    ++done_;
    if (!failure.isEmpty()) {
        ++failed_;
        if (reasons_.size() < kReasonsKept) reasons_.append(shortPath(directory, fileName) + QStringLiteral(": ") + failure);
    }
    bytes_ += written;
    currentFile_ = fileName;
    emit progressed();
    fill();
}
