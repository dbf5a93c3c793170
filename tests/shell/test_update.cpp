// Update service (version rule, file names, downloads against the fixture
// server) and the update dialog's states.
#include "AsyncWait.h"
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "platform/UrlLauncher.h"
#include "service/HttpService.h"
#include "service/RemoteConfigService.h"
#include "service/UpdateService.h"
#include "ui/UpdateNotice.h"
#include "ui/dialogs/UpdateDialog.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Snackbar.h"
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using Reply = FixtureHttpServer::Reply;

// Checks the update service and the update dialog. Pure rules (version comparison, target file
// names, result texts) are table-driven, while downloads run against a FixtureHttpServer into a
// temporary directory. init runs before each test: it resets settings and remote config, points
// the shared UpdateService singleton at a new temporary directory and restores the default
// timeouts, so a test that shortens timeouts or leaves files behind does not affect the next one.
// For the whole run, UrlLauncher is replaced by a handler that records URLs in opened instead of
// launching them, so tests can assert what would have been started or shown. The download helper
// turns the service's callback into an optional result.
class UpdateTest : public QObject {
    Q_OBJECT
    TestEnvironment env;
    // The singleton is shared by every test, so init sets its download directory and timeouts
    // again each time.
    UpdateService& service = UpdateService::instance();
    // init recreates it, so the previous temporary directory and any files left in it go away when
    // the old pointer is replaced.
    std::unique_ptr<QTemporaryDir> dir;
    // Holds the URLs the replaced launcher was asked to open; init clears it.
    QList<QUrl> opened;
    // The payload is 262148 bytes; the distinct tail means a truncated copy can never compare
    // equal to it.
    const QByteArray payload = QByteArray(256 * 1024, 'x') + "tail";

    // Returns the SHA-256 as lower-case hex; tests upper-case it or hash other bytes to cover the
    // matching rules.
    QString sha(const QByteArray& bytes) const
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    // Hidden files are listed too, so a leftover partial or temporary file would make an expected
    // empty list fail.
    QStringList files() const { return QDir(dir->path()).entryList(QDir::Files | QDir::Hidden); }
    // Runs one download and waits up to 10000 ms for its completion callback; each caller checks
    // with QVERIFY(r) that a result arrived. Capturing by reference works because the lambda is
    // used only while awaitCallback is waiting.
    std::optional<UpdateDownloadResult> download(const QString& url, const QString& digest, QObject* ctx,
                                                 UpdateService::Progress progress = {})
    {
        return awaitCallback<UpdateDownloadResult>(
            [&](auto done) { service.downloadUpdate(url, digest, ctx, progress, done); }, 10000);
    }

private slots:
    void initTestCase()
    {
        HttpService::instance().initialize();
        // Returning true reports the open as successful, so openDownloadedFile can answer file or
        // folder rather than failed.
        UrlLauncher::setHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void init()
    {
        // Clears stored settings such as service_host_config, so a test that does not write it
        // sees no configured update server.
        env.resetSettings();
        RemoteConfigService::instance().resetForTest();
        dir = std::make_unique<QTemporaryDir>();
        service.setDownloadDirectory(dir->path());
        // These are the default limits; only the stall case of failuresLeaveNothing lowers them,
        // and only for its own run.
        service.setTimeouts(15000, 600000);
        opened.clear();
    }

    // Parts compare as numbers, a missing or non-numeric part counts as 0, a leading v is ignored,
    // and an empty side never counts as newer.
    void newerVersion_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        // The comparison is numeric, not textual: 10 > 9 in the second part, although "1.10" sorts
        // before "1.9" as text.
        QTest::newRow("minor above nine") << "1.10.0" << "1.9.9" << true;
        // 2.0 is read as 2.0.0, which is equal, so it is not newer.
        QTest::newRow("equal, shorter") << "2.0" << "2.0.0" << false;
        QTest::newRow("x counts as 0") << "1.2.x" << "1.2.0" << false;
        QTest::newRow("empty latest") << "" << "2.0.0" << false;
        QTest::newRow("empty current") << "2.0.0" << "" << false;
        QTest::newRow("older") << "1.9.9" << "2.0.0" << false;
        QTest::newRow("longer is newer") << "2.0.0.1" << "2.0.0" << true;
        QTest::newRow("leading v") << "v2.1.0" << "2.0.0" << true;
        // v2..x reads as 2.0.0, equal to current, so not newer; v3..x below reads as 3.0.0, which
        // is newer.
        QTest::newRow("garbage") << "v2..x" << "2.0.0" << false;
        QTest::newRow("garbage newer") << "v3..x" << "2.0.0" << true;
    }
    void newerVersion()
    {
        QFETCH(QString, latest);
        QFETCH(QString, current);
        QTEST(UpdateService::isNewerVersion(latest, current), "newer");
    }

    // The name is the last path segment after percent-decoding, without the query. A segment that
    // is empty, or that decodes to a separator, "..", a drive prefix or a control character, falls
    // back to the fixed name.
    void targetFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        const QString fallback = QStringLiteral("Tovik_Box_Update.exe");
        QTest::newRow("plain") << "https://h/dl/Setup-2.1.exe?x=1" << "Setup-2.1.exe";
        QTest::newRow("trailing slash") << "https://h/dl/" << fallback;
        QTest::newRow("no path") << "https://h" << fallback;
        QTest::newRow("encoded slash") << "https://h/dl/..%2F..%2Fevil.exe" << fallback;
        QTest::newRow("encoded backslash") << "https://h/dl/..%5Cevil.exe" << fallback;
        QTest::newRow("dot dot") << "https://h/dl/%2E%2E" << fallback;
        QTest::newRow("drive letter") << "https://h/dl/C:%5Cwin.exe" << fallback;
        QTest::newRow("control char") << "https://h/dl/a%0Ab.exe" << fallback;
        // Percent-encoded UTF-8 that decodes to an ordinary name is kept in its decoded form.
        QTest::newRow("encoded plain") << "https://h/dl/%E6%9B%B4%E6%96%B0.exe" << QStringLiteral("更新.exe");
    }
    void targetFileName()
    {
        QFETCH(QString, url);
        QTEST(UpdateService::targetFileName(url), "name");
    }

    // Digest comparison ignores case. The test also checks that the last progress report gives the
    // full size for both received and total, that only the final file remains, and the request's
    // user agent.
    void upperCaseDigestMatches()
    {
        FixtureHttpServer server;
        server.on("GET", "/pkg/app.exe", Reply::text(payload));
        QObject ctx;
        qint64 lastReceived = 0, lastTotal = 0;
        auto r = download(server.url("/pkg/app.exe"), sha(payload).toUpper(), &ctx, [&](qint64 rec, qint64 total) {
            lastReceived = rec;
            lastTotal = total;
        });
        QVERIFY(r);
        QVERIFY2(r->ok(), qPrintable(r->error));
        QVERIFY(r->verified);
        QCOMPARE(lastReceived, qint64(payload.size()));
        QCOMPARE(lastTotal, qint64(payload.size()));
        QCOMPARE(files(), QStringList{QStringLiteral("app.exe")});
        QFile f(r->file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), payload);
        QCOMPARE(server.requests().first().header("user-agent"), QByteArray("Tovik Box Updater"));

        // With verified=true the file itself, not its folder, goes to the launcher.
        QCOMPARE(service.openDownloadedFile(r->file, true), UpdateService::OpenResult::file);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(r->file)});
    }

    void mismatchLeavesNothing()
    {
        FixtureHttpServer server;
        server.on("GET", "/pkg/app.exe", Reply::text(payload));
        // A package from an earlier download under the same name goes too.
        QFile old(QDir(dir->path()).filePath(QStringLiteral("app.exe")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QObject ctx;
        // The digest is of other bytes, so the body downloads completely and then fails the check.
        auto r = download(server.url("/pkg/app.exe"), sha("something else"), &ctx);
        QVERIFY(r);
        QCOMPARE(r->error, QStringLiteral("更新包 SHA256 校验失败"));
        QVERIFY(r->file.isEmpty());
        // Neither the rejected download nor the earlier app.exe remains.
        QCOMPARE(files(), QStringList());
    }

    // kind selects the failure: 0 the server answers 404, 1 the body stalls between chunks, 2 the
    // connection closes after 5000 body bytes, 3 nothing listens on the port.
    void failuresLeaveNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("http 404") << 0;
        QTest::newRow("stall") << 1;
        QTest::newRow("closed early") << 2;
        QTest::newRow("closed port") << 3;
    }
    void failuresLeaveNothing()
    {
        QFETCH(int, kind);
        FixtureHttpServer server;
        Reply reply = Reply::text(payload);
        if (kind == 0) reply = Reply::text("missing", 404);
        if (kind == 1) {
            // Sends 1000 bytes, then pauses 5000 ms before the rest.
            reply.chunks = {payload.left(1000), payload.mid(1000)};
            reply.delayBetweenChunksMs = 5000;
            // Both limits are below the 5000 ms pause, so the stall must end as a failure; init
            // restores the defaults for the next test.
            service.setTimeouts(2000, 300);
        }
        if (kind == 2) reply.closeAfterBodyBytes = 5000;
        server.on("GET", "/pkg/app.exe", reply);
        const QString url = kind == 3 ? QStringLiteral("http://127.0.0.1:%1/pkg/app.exe").arg(FixtureHttpServer::closedPort())
                                      : server.url("/pkg/app.exe");
        QObject ctx;
        // No digest is given, so any failure must come from the transfer itself.
        auto r = download(url, QString(), &ctx);
        QVERIFY(r);
        QVERIFY(!r->ok());
        QVERIFY(!r->error.isEmpty());
        QCOMPARE(files(), QStringList());
    }

    void cancelMidStream()
    {
        FixtureHttpServer server;
        Reply reply;
        // 20 chunks of 4096 bytes, letters a to t, 100 ms apart: about 2 s, long enough to cancel
        // part-way.
        for (int i = 0; i < 20; ++i) reply.chunks << QByteArray(4096, 'a' + i);
        reply.delayBetweenChunksMs = 100;
        server.on("GET", "/pkg/app.exe", reply);
        QObject ctx;
        int reports = 0;
        // Cancels from inside the second progress report; the "00" digest is never checked because
        // the body never completes.
        auto r = download(server.url("/pkg/app.exe"), QStringLiteral("00"), &ctx, [&](qint64, qint64) {
            if (++reports == 2) service.cancelDownload();
        });
        QVERIFY(r);
        QVERIFY(r->cancelled);
        QCOMPARE(r->error, QStringLiteral("用户取消更新下载"));
        // Exactly 2 reports means no progress arrives after cancelDownload.
        QCOMPARE(reports, 2);
        QCOMPARE(files(), QStringList());
        // Once the cancelled result has been delivered, the service is free for a new download.
        QVERIFY(!service.isDownloading());
    }

    void traversalNameIsCleaned()
    {
        FixtureHttpServer server;
        // The fallback answers any path, so the decoded path does not need a matching route.
        server.setFallback(Reply::text(payload));
        QObject ctx;
        auto r = download(server.url("/dl/..%2F..%2Fevil.exe"), QString(), &ctx);
        QVERIFY(r && r->ok());
        // "..%2F..%2Fevil.exe" is rejected as a name, so the fixed name is used, inside the
        // download directory.
        QCOMPARE(QFileInfo(r->file).fileName(), QStringLiteral("Tovik_Box_Update.exe"));
        QCOMPARE(QFileInfo(r->file).absolutePath(), QFileInfo(dir->path()).absoluteFilePath());
        QVERIFY(!r->verified);
        // Without a digest the package is not started: its folder opens.
        QCOMPARE(service.openDownloadedFile(r->file, r->verified), UpdateService::OpenResult::folder);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(r->file).absolutePath())});
    }

    // Addresses come from a remote document: only the web is downloaded from.
    // A data: address whose digest matches would otherwise count as verified
    // and be started.
    void onlyWebAddressesAreDownloaded_data()
    {
        QTest::addColumn<QString>("url");
        const QByteArray body = "MZ-not-really";
        QTest::newRow("data") << QString("data:application/octet-stream;base64,") + QString::fromLatin1(body.toBase64());
        QTest::newRow("file") << QUrl::fromLocalFile(QDir::tempPath() + "/x.exe").toString();
        QTest::newRow("qrc") << QString("qrc:/assets/icons/icon.png");
        QTest::newRow("ftp") << QString("ftp://127.0.0.1/x.exe");
        QTest::newRow("no host") << QString("http:///x.exe");
    }
    void onlyWebAddressesAreDownloaded()
    {
        QFETCH(QString, url);
        QObject ctx;
        // For the data row the digest matches the body, so only the address check can reject it.
        auto r = download(url, sha("MZ-not-really"), &ctx);
        QVERIFY(r);
        QCOMPARE(r->error, QStringLiteral("下载地址无效"));
        QVERIFY(!r->verified);
        QVERIFY(r->file.isEmpty());
        QCOMPARE(files(), QStringList());
        // The address is rejected before anything is written or opened.
        QVERIFY(opened.isEmpty());
    }

    // Maps each OpenResult to the message the dialog shows together with the file path.
    void resultTexts_data()
    {
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("text");
        const QString file = "/tmp/u/Tovik_Box_Update.exe";
        QTest::newRow("verified, started") << int(UpdateService::OpenResult::file) << "更新包已下载到 " + file;
        QTest::newRow("unverified, folder") << int(UpdateService::OpenResult::folder)
                                            << "更新包未校验，已打开所在文件夹: " + file;
        QTest::newRow("nothing opened") << int(UpdateService::OpenResult::failed) << "无法打开更新包: " + file;
    }
    void resultTexts()
    {
        QFETCH(int, opened);
        QFETCH(QString, text);
        QCOMPARE(UpdateDialog::resultText(UpdateService::OpenResult(opened), "/tmp/u/Tovik_Box_Update.exe"), text);
    }

    // Without an update server there is nothing to compare with: the dialog
    // says so instead of "已经是最新版本".
    void unconfiguredServerIsNoAnswer()
    {
        QObject ctx;
        // init cleared service_host_config, so no server is configured.
        auto r = awaitCallback<UpdateResult>([&](auto done) { service.checkForUpdate(&ctx, done); });
        QVERIFY(r);
        QCOMPARE(r->error, QStringLiteral("无法检查更新：未配置更新服务器"));
        QVERIFY(!r->hasUpdate);
        UpdateDialog dialog;
        dialog.checkUpdate();
        // checkUpdate answers asynchronously, and QTRY waits until the dialog reaches the error
        // state.
        QTRY_COMPARE(dialog.state(), UpdateDialog::State::error);
        auto* text = dialog.findChild<QLabel*>(QStringLiteral("errorText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("无法检查更新：未配置更新服务器"));
        // An error leaves the dialog with no UpdateResult.
        QVERIFY(!dialog.result().has_value());
    }

    void emptyAddressFails()
    {
        QObject ctx;
        auto r = download(QString(), QString(), &ctx);
        QVERIFY(r);
        // An empty address has its own message, separate from the address-scheme check.
        QCOMPARE(r->error, QStringLiteral("下载地址为空"));
    }

    // ---- dialog ------------------------------------------------------------------

    void dialogChecksAndDownloads()
    {
        FixtureHttpServer server;
        // Points the config host at the fixture, so the dialog fetches /update-info.json from it.
        env.writeRaw("service_host_config", server.origin());
        // Remote version 9.0.0 with three mirrors: one whose digest 00ff cannot match, one
        // disabled, and one with an empty address.
        const QByteArray doc = QStringLiteral(
            R"({"app_version":"9.0.0","download_url":"%1/pkg/main.exe",)"
            R"("download_mirrors":[{"name":"坏镜像","url":"%1/pkg/bad.exe","sha256":"00ff"},)"
            R"({"name":"停用","url":"%1/pkg/off.exe","enabled":false},{"name":"空地址","url":""}],)"
            R"("update_notes":{"新功能":"<p>一 <img src='http://127.0.0.1:1/x.png'></p>"},"last_update_notes":{}})")
                                   .arg(server.origin())
                                   .toUtf8();
        server.on("GET", "/update-info.json", Reply::json(doc));
        server.on("GET", "/pkg/main.exe", Reply::text(payload));
        server.on("GET", "/pkg/bad.exe", Reply::text(payload));

        QWidget window;
        window.resize(800, 600);
        window.show();
        UpdateDialog* dialog = UpdateDialog::open(&window);
        QPointer<UpdateDialog> guard(dialog);
        QCOMPARE(dialog->state(), UpdateDialog::State::checking);
        QTRY_COMPARE(dialog->state(), UpdateDialog::State::hasUpdate);
        // The chips are the default address, the bad mirror and the empty-address mirror; the
        // disabled mirror gets none.
        QCOMPARE(dialog->findChildren<Chip*>(QStringLiteral("mirrorChip")).size(), 3);  // 默认 + two enabled

        // A mirror whose digest does not match: message, dialog stays, nothing left.
        dialog->selectMirror(0);
        dialog->downloadUpdate();
        // isDownloading is true right after the call because the download runs asynchronously.
        QVERIFY(dialog->isDownloading());
        QTRY_VERIFY(!dialog->isDownloading());
        QCOMPARE(Snackbar::currentText(dialog), QStringLiteral("下载失败: 更新包 SHA256 校验失败"));
        // The dialog is still alive after a failed download.
        QVERIFY(guard);
        QCOMPARE(files(), QStringList());

        // A mirror with an empty address.
        dialog->selectMirror(1);
        dialog->downloadUpdate();
        // The empty address fails at once, without a download starting.
        QVERIFY(!dialog->isDownloading());
        QCOMPARE(Snackbar::currentText(dialog), QStringLiteral("下载地址为空"));

        // The default address has no digest: downloaded, its folder opened, dialog closed.
        dialog->selectMirror(-1);
        dialog->downloadUpdate();
        // Counts as closed whether the dialog was deleted or only hidden.
        QTRY_VERIFY(!guard || !guard->isVisible());
        QCOMPARE(files(), QStringList{QStringLiteral("main.exe")});
        // The package is unverified, so its folder, not main.exe, goes to the launcher.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(dir->path()).absoluteFilePath())});
        // The message appears on the parent window because the dialog has closed.
        QCOMPARE(Snackbar::currentText(&window),
                 QStringLiteral("更新包未校验，已打开所在文件夹: ") + QDir(dir->path()).filePath("main.exe"));
    }

    void dialogCancelStopsDownload()
    {
        FixtureHttpServer server;
        Reply slow;
        // 30 chunks 100 ms apart take about 3 s, so the download is still running when Esc is
        // pressed.
        for (int i = 0; i < 30; ++i) slow.chunks << QByteArray(4096, 'z');
        slow.delayBetweenChunksMs = 100;
        server.on("GET", "/pkg/slow.exe", slow);
        QWidget window;
        window.show();
        auto* dialog = new UpdateDialog(&window);
        QPointer<UpdateDialog> guard(dialog);
        // The dialog is deleted on close, so the guard going null shows that it closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        UpdateResult r;
        r.hasUpdate = true;
        r.currentVersion = QStringLiteral("2.0.0");
        r.latestVersion = QStringLiteral("2.1.0");
        r.primaryDownloadUrl = server.url("/pkg/slow.exe");
        // The result is given to showResult directly, without checking against a server.
        dialog->showResult(r);
        QVERIFY(dialog->findChildren<Chip*>().isEmpty());  // no mirrors, no chips
        dialog->downloadUpdate();
        // Waits until the request has actually reached the server before cancelling.
        QTRY_VERIFY(server.requestCount() == 1);
        QTest::keyClick(dialog, Qt::Key_Escape);  // Esc acts as "取消"
        QTRY_VERIFY(!guard);
        QVERIFY(!UpdateService::instance().isDownloading());
        // Gives any late chunk time to arrive before checking that no file was written.
        QTest::qWait(200);
        QCOMPARE(files(), QStringList());
        QVERIFY(opened.isEmpty());
    }

    // The notice appears after a remote config fetch reports a newer version, and a later fetch
    // does not show it again.
    void noticeOncePerStartWhenNewer()
    {
        QVERIFY(UpdateNotice::textFor(QStringLiteral("2.0.0")).isEmpty());
        FixtureHttpServer server;
        env.writeRaw("service_host_config", server.origin());
        server.on("GET", "/update-info.json", Reply::json(R"({"app_version":"9.1.0"})"));
        QWidget window;
        window.resize(600, 400);
        window.show();
        UpdateNotice::install(&window);
        // Installing the notice shows nothing until a fetch has happened.
        QVERIFY(Snackbar::currentText(&window).isEmpty());
        QObject ctx;
        QVERIFY(awaitCallback<bool>([&](auto done) { RemoteConfigService::instance().fetchAll(&ctx, [done] { done(true); }); }));
        QCOMPARE(Snackbar::currentText(&window), UpdateNotice::textFor(QStringLiteral("9.1.0")));
        QVERIFY(Snackbar::currentText(&window).contains(QStringLiteral("v9.1.0")));
        // Another message now holds the snackbar; a repeated notice would replace it.
        Snackbar::show(&window, QStringLiteral("其他"), 5000);
        QVERIFY(awaitCallback<bool>([&](auto done) { RemoteConfigService::instance().fetchAll(&ctx, [done] { done(true); }); }));
        QCOMPARE(Snackbar::currentText(&window), QStringLiteral("其他"));  // not shown a second time
    }

    void dialogNoUpdate()
    {
        FixtureHttpServer server;
        env.writeRaw("service_host_config", server.origin());
        // With remote version 2.0 the dialog reaches noUpdate and still keeps the fetched result.
        server.on("GET", "/update-info.json", Reply::json(R"({"app_version":"2.0"})"));
        UpdateDialog dialog;
        dialog.checkUpdate();
        QTRY_COMPARE(dialog.state(), UpdateDialog::State::noUpdate);
        QCOMPARE(dialog.result()->latestVersion, QStringLiteral("2.0"));
    }
};

QTEST_MAIN(UpdateTest)
#include "test_update.moc"
