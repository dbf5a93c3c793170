/*
 * Checks for a newer release and downloads it. checkForUpdate reads the update record through
 * RemoteConfigService and compares versions with isNewerVersion. downloadUpdate accepts only an
 * http(s) address, cancels any running download, and hands the reply to a Download object; that
 * object streams the body into a QSaveFile while hashing it with SHA-256, enforces connect and
 * receive timeouts, and reports exactly once through deliver. active_ tracks the current Download
 * for cancelDownload and isDownloading, and openDownloadedFile opens a verified package but only
 * the folder of an unverified one.
 */
#include "service/UpdateService.h"
#include "Version.h"
#include "platform/UrlLauncher.h"
#include "service/HttpService.h"
#include "service/RemoteConfigService.h"
#include "service/ServiceHosts.h"
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <openssl/evp.h>
#include <memory>

Q_LOGGING_CATEGORY(lcUpdate, "tovik.update")

UpdateService& UpdateService::instance()
{
    static UpdateService* service = new UpdateService();
    return *service;
}

// ---- check -------------------------------------------------------------------------

void UpdateService::checkForUpdate(QObject* context, std::function<void(const UpdateResult&)> done)
{
    const QString current = QStringLiteral(TOVIK_VERSION);
    if (!ServiceHosts::isConfigured(QStringLiteral("config"))) {
        // Nothing to ask: saying "up to date" here would be a guess.
        UpdateResult r;
        r.currentVersion = current;
        r.error = QString::fromUtf8(kUnconfiguredText);
        // The result is posted rather than delivered at once, so done always runs after
        // checkForUpdate has returned. A caller that gave a context hears back only while that
        // context exists; one that gave none always does.
        QPointer<QObject> guard(context);
        const bool hadContext = context != nullptr;
        QTimer::singleShot(0, this, [guard, hadContext, r, done = std::move(done)] {
            if (!hadContext || guard) done(r);
        });
        return;
    }
    // With no record, latestVersion stays empty and isNewerVersion returns false for it, so
    // hasUpdate is false.
    RemoteConfigService::instance().fetchUpdateInfo(context, [current, done = std::move(done)](const std::optional<UpdateInfo>& info) {
        UpdateResult r;
        r.currentVersion = current;
        if (info) {
            r.latestVersion = info->appVersion;
            r.releaseNotes = info->updateNotes;
            r.previousReleaseNotes = info->lastUpdateNotes;
            r.primaryDownloadUrl = info->downloadUrl;
            r.mirrors = info->downloadMirrors;
        }
        r.hasUpdate = isNewerVersion(r.latestVersion, current);
        done(r);
    });
}

bool UpdateService::isNewerVersion(const QString& latest, const QString& current)
{
    // Parts are compared as numbers after dropping a leading 'v'. "v1.10" against "1.9" compares
    // 10 with 9 and is newer. A missing part counts as 0, so "1.2" equals "1.2.0", and a part that
    // is not a number, such as "3-beta", also counts as 0.
    auto parts = [](QString v) {
        v = v.trimmed();
        if (v.startsWith(QLatin1Char('v'), Qt::CaseInsensitive)) v.remove(0, 1);
        QList<qint64> out;
        for (const QString& p : v.split(QLatin1Char('.'))) {
            bool ok = false;
            const qint64 n = p.trimmed().toLongLong(&ok);
            out.append(ok ? n : 0);
        }
        return out;
    };
    // A blank version on either side means no update, rather than comparing against all zeros.
    if (latest.trimmed().isEmpty() || current.trimmed().isEmpty()) return false;
    const QList<qint64> a = parts(latest), b = parts(current);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = i < a.size() ? a[i] : 0;
        const qint64 y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

// ---- file names --------------------------------------------------------------------

QString UpdateService::targetFileName(const QString& url)
{
    // The percent-decoded last path segment is used only if it is a plain file name; anything else
    // falls back to kDefaultFileName. For example, "pkg%2F..%2Fx.exe" decodes to "pkg/../x.exe",
    // which contains "..", so the fallback is used.
    const QString fallback = QString::fromLatin1(kDefaultFileName);
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    if (name.isEmpty() || name.size() > 200 || name.contains(QLatin1String(".."))) return fallback;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control) return fallback;
        if (QStringLiteral("/\\:*?\"<>|").contains(c)) return fallback;  // separators, drive letters, streams
    }
    // Leading or trailing dots and trailing spaces are refused as well, since Windows strips
    // trailing dots and spaces from file names.
    if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')) ||
        name.trimmed().isEmpty())
        return fallback;
    return name;
}

// When no directory was set, the system temporary directory is used.
QString UpdateService::downloadDirectory() const { return dir_.isEmpty() ? QDir::tempPath() : dir_; }

void UpdateService::setTimeouts(int connectMs, int receiveMs)
{
    connectMs_ = connectMs;
    receiveMs_ = receiveMs;
}

// ---- download ----------------------------------------------------------------------

namespace {

// Maps a reply error onto the same messages the HTTP layer uses: host lookup failures, connection
// failures, and everything else as unknown with Qt's error text attached.
QString failureText(QNetworkReply::NetworkError e, const QString& detail)
{
    switch (e) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpService::makeFailure(HttpFailure::hostLookup).message;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return HttpService::makeFailure(HttpFailure::connectionError).message;
    default: return HttpService::makeFailure(HttpFailure::unknown, std::nullopt, detail).message;
    }
}

struct EvpDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// State of one download; deleted when it has delivered its result.
class Download : public QObject {
public:
    // The Download is parented to the reply, so the reply's deleteLater in deliver also deletes
    // this object.
    Download(QNetworkReply* reply, const QString& target, const QString& expected, int connectMs, int receiveMs,
             QObject* context, UpdateService::Progress progress, std::function<void(const UpdateDownloadResult&)> done)
        : QObject(reply), reply_(reply), file_(target), expected_(expected.trimmed().toLower()), context_(context),
          hasContext_(context != nullptr), progress_(std::move(progress)), done_(std::move(done)),
          ctx_(EVP_MD_CTX_new())
    {
        EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr);
        // A failed open is reported on the next event-loop turn, so downloadUpdate has stored the
        // object in active_ before done runs.
        if (!file_.open(QIODevice::WriteOnly)) {
            QTimer::singleShot(0, this, [this] { fail(QStringLiteral("无法写入更新包: ") + file_.errorString()); });
            return;
        }
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            fail(gotAnswer_ ? HttpService::makeFailure(HttpFailure::receiveTimeout).message
                            : HttpService::makeFailure(HttpFailure::connectTimeout).message);
        });
        // The timer first guards the connect phase. Headers or any data switch it to the receive
        // timeout and restart it, so that limit applies to silence between chunks rather than to
        // the whole download. The timeout message is chosen by gotAnswer_.
        timer_.start(connectMs);
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, receiveMs] {
            gotAnswer_ = true;
            timer_.start(receiveMs);
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, receiveMs] {
            gotAnswer_ = true;
            timer_.start(receiveMs);
            consume();
        });
        connect(reply, &QNetworkReply::finished, this, &Download::finish);
    }

    void cancel() { fail(QStringLiteral("用户取消更新下载"), true); }
    bool isFinished() const { return finished_; }

private:
    void consume()
    {
        if (finished_) return;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400) return;  // the body of an error page is not the package
        const QByteArray chunk = reply_->readAll();
        if (chunk.isEmpty()) return;
        received_ += chunk.size();
        // Receiving bytes past a declared Content-Length ends the download. Without a declared
        // length, progress receives -1 as the total.
        const qint64 total = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (total > 0 && received_ > total) {
            fail(QStringLiteral("服务器返回的数据超过声明的长度"));
            return;
        }
        // Each chunk is hashed as it is written, so the digest covers exactly the body received.
        EVP_DigestUpdate(ctx_.get(), chunk.constData(), size_t(chunk.size()));
        if (file_.write(chunk) != chunk.size()) {
            fail(QStringLiteral("无法写入更新包: ") + file_.errorString());
            return;
        }
        // Progress reports stop once a context that was given has been destroyed.
        if (progress_ && (!hasContext_ || context_)) progress_(received_, total > 0 ? total : -1);
    }

    void finish()
    {
        if (finished_) return;
        // The last bytes are drained first, since finished may arrive with data still unread.
        // consume can itself fail the download, which is why finished_ is checked again.
        consume();
        if (finished_) return;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The order of checks is: a cancelled reply, then an HTTP error status, a network error,
        // and finally a body shorter than Content-Length.
        if (reply_->error() == QNetworkReply::OperationCanceledError) return fail(QStringLiteral("用户取消更新下载"), true);
        if (status >= 400) return fail(HttpService::makeFailure(HttpFailure::badResponse, status).message);
        if (reply_->error() != QNetworkReply::NoError) return fail(failureText(reply_->error(), reply_->errorString()));
        const qint64 total = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (total > 0 && received_ < total) return fail(QStringLiteral("下载不完整，连接已中断"));

        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx_.get(), md, &len);
        const QString digest = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex());
        bool verified = false;
        // expected_ was trimmed and lower-cased, matching toHex's lower-case output, so an
        // upper-case hash still matches. With no expected hash the package is delivered
        // unverified.
        if (!expected_.isEmpty()) {
            if (digest != expected_) {
                file_.cancelWriting();
                file_.commit();
                QFile::remove(file_.fileName());  // never leave a damaged package under its name
                return fail(QStringLiteral("更新包 SHA256 校验失败"));
            }
            verified = true;
        }
        if (!file_.commit()) return fail(QStringLiteral("无法写入更新包: ") + file_.errorString());
        qCInfo(lcUpdate).noquote() << "Downloaded update package:" << file_.fileName();
        UpdateDownloadResult r;
        r.file = file_.fileName();
        r.verified = verified;
        deliver(r);
    }

    void fail(const QString& text, bool cancelled = false)
    {
        // The finished_ guard makes the result one-shot: later signals, a second cancel, or a
        // timeout after the result are all ignored.
        if (finished_) return;
        finished_ = true;
        timer_.stop();
        if (file_.isOpen()) file_.cancelWriting();
        file_.commit();  // discards the temporary file after cancelWriting
        if (reply_->isRunning()) {
            // The reply's signals are disconnected before abort, so the signals abort causes do
            // not reach this object.
            disconnect(reply_, nullptr, this, nullptr);
            reply_->abort();
        }
        qCWarning(lcUpdate).noquote() << "Update download failed:" << text;
        UpdateDownloadResult r;
        r.error = text;
        r.cancelled = cancelled;
        deliverFailure(r);
    }

    void deliverFailure(const UpdateDownloadResult& r) { deliver(r); }

    void deliver(const UpdateDownloadResult& r)
    {
        finished_ = true;
        timer_.stop();
        // done is moved out first so it can run only once.
        auto done = std::move(done_);
        const bool alive = !hasContext_ || context_;
        reply_->deleteLater();
        if (done && alive) done(r);
    }

    QNetworkReply* reply_;
    QSaveFile file_;
    QString expected_;
    QPointer<QObject> context_;
    bool hasContext_;
    UpdateService::Progress progress_;
    std::function<void(const UpdateDownloadResult&)> done_;
    std::unique_ptr<EVP_MD_CTX, EvpDeleter> ctx_;
    QTimer timer_;
    qint64 received_ = 0;
    bool gotAnswer_ = false;
    bool finished_ = false;
};

}  // namespace

void UpdateService::downloadUpdate(const QString& url, const QString& sha256, QObject* context, Progress onProgress,
                                   std::function<void(const UpdateDownloadResult&)> done)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const bool web = address.isValid() && !address.host().isEmpty() &&
                     (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
    if (url.trimmed().isEmpty() || !web) {
        // The address comes from a remote document: only the web is downloaded from.
        UpdateDownloadResult r;
        r.error = url.trimmed().isEmpty() ? QStringLiteral("下载地址为空") : QStringLiteral("下载地址无效");
        QPointer<QObject> guard(context);
        const bool hasContext = context != nullptr;
        QTimer::singleShot(0, this, [guard, hasContext, r, done = std::move(done)] {
            if (done && (!hasContext || guard)) done(r);
        });
        return;
    }
    // Only one download runs at a time. A running one is cancelled first, and its done reports a
    // cancellation if its context is alive.
    cancelDownload();
    if (!client_) client_ = new QNetworkAccessManager(this);
    // The proxy is reset to the application default before HttpService::applyProxyTo adjusts it
    // for this download.
    client_->setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
    HttpService::applyProxyTo(client_);
    QNetworkRequest request{address};
    request.setRawHeader("User-Agent", "Tovik Box Updater");
    // Redirects are followed, except those that go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const QString target = QDir(downloadDirectory()).filePath(targetFileName(url));
    QNetworkReply* reply = client_->get(request);
    active_ = new Download(reply, target, sha256, connectMs_, receiveMs_, context, std::move(onProgress), std::move(done));
}

void UpdateService::cancelDownload()
{
    if (QObject* d = active_.data()) {
        // active_ is cleared before cancel, so code running from the cancelled download's done no
        // longer finds it as the active one.
        active_.clear();
        static_cast<Download*>(d)->cancel();
    }
}

bool UpdateService::isDownloading() const
{
    // A Download that has already delivered its result but is not yet deleted counts as not
    // downloading.
    return active_ && !static_cast<const Download*>(active_.data())->isFinished();
}

UpdateService::OpenResult UpdateService::openDownloadedFile(const QString& file, bool verified)
{
    const QFileInfo info(file);
    // A missing file fails before anything is launched, for verified and unverified packages
    // alike.
    if (!info.exists()) {
        qCCritical(lcUpdate).noquote() << "Update package missing:" << file;
        return OpenResult::failed;
    }
    if (verified) {
        if (UrlLauncher::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) return OpenResult::file;
        qCCritical(lcUpdate).noquote() << "Could not open update package:" << file;
        return OpenResult::failed;
    }
    // An unverified package is never started: the user gets its folder.
    if (UrlLauncher::openUrl(QUrl::fromLocalFile(info.absolutePath()))) return OpenResult::folder;
    qCCritical(lcUpdate).noquote() << "Could not open folder of update package:" << file;
    return OpenResult::failed;
}
