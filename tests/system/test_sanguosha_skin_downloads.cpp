// The skin downloader's transfers and screen against the fixture server, and
// the bundled data files.
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "service/HttpService.h"
#include "tools/system/sanguosha_skin/sanguosha_skin.h"
#include "tools/system/sanguosha_skin/skin_download.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Tinted.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using Reply = FixtureHttpServer::Reply;
// Registers Reply as a metatype so QTest::addColumn<Reply> can carry it in data rows.
Q_DECLARE_METATYPE(FixtureHttpServer::Reply)

namespace {
// `count` tasks "/f/<i>.png" into <folder>/d<i % 3>.
QList<sanguosha_skin::DownloadTask> tasksOn(const FixtureHttpServer& server, const QString& folder, int count,
                                   const QString& prefix = QStringLiteral("f"))
{
    QList<sanguosha_skin::DownloadTask> tasks;
    // Example: i = 4 with prefix "f" gives URL /f/4.png, file name f4.png and folder <folder>/d1,
    // so the tasks spread over three subfolders.
    for (int i = 0; i < count; ++i)
        tasks.append({server.url(QStringLiteral("/%1/%2.png").arg(prefix).arg(i)), QStringLiteral("%1%2.png").arg(prefix).arg(i),
                      folder + QStringLiteral("/d%1").arg(i % 3)});
    return tasks;
}

// Every file below `folder`, relative paths, sorted.
QStringList filesIn(const QString& folder)
{
    QStringList out;
    // Hidden files are listed too, so a leftover dot-named file would show up in the comparisons.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    // Sorted so comparisons do not depend on the iterator's order.
    out.sort();
    return out;
}

SanguoshaSkinTool* toolOf(QWidget* screen)
{
    // The screen is either the tool itself or a widget containing it; null when neither.
    if (auto* tool = qobject_cast<SanguoshaSkinTool*>(screen)) return tool;
    return screen->findChild<SanguoshaSkinTool*>();
}

Reply held(const Reply& r)
{
    // Copies the reply so the caller's version stays unheld.
    Reply h = r;
    h.held = true;
    return h;
}
}  // namespace

class SkinDownloadsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

private slots:
    void initTestCase()
    {
        SettingsController::instance().setAnimationsEnabled(false);
        // The HTTP service is set up once for all test functions.
        HttpService::instance().initialize();
    }
    // Each test starts from an empty store, so a host written by an earlier test does not carry
    // over.
    void init() { env.resetSettings(); }

    void bundledDataMatchesScript();
    void bundledTableGivesTasksPerMode_data();
    void bundledTableGivesTasksPerMode();
    void statusPerFile_data();
    void statusPerFile();
    void atMostFiveAtOnceAndPauseResume();
    void secondRunSendsNothing();
    void cancelledRunNeverTouchesTheNextOne();
    void screenFlow();
    void nothingSucceededIsAFailure();
    void logKeepsItsNewestLines();
};

void SkinDownloadsTest::bundledDataMatchesScript()
{
    QTemporaryDir out;
    QProcess script;
    // Regenerates the data files into a temporary folder; the test needs python3 on the path and
    // fails if the script does not finish within 30 s.
    script.start(QStringLiteral("python3"), {QStringLiteral(TOVIK_SOURCE_DIR "/scripts/make-skin-data"), out.path()});
    QVERIFY(script.waitForFinished(30000));
    QCOMPARE(script.exitCode(), 0);
    for (const QString& name : {QStringLiteral("十周年皮肤配置对应关系.xlsx"), QStringLiteral("GeneralSkinInfoConfig.json")}) {
        QFile fresh(out.filePath(name)), checkedIn(QStringLiteral(TOVIK_SOURCE_DIR "/assets/data/sanguosha/") + name),
            bundled(QStringLiteral(":/assets/data/sanguosha/") + name);
        QVERIFY(fresh.open(QIODevice::ReadOnly));
        QVERIFY(checkedIn.open(QIODevice::ReadOnly));
        QVERIFY(bundled.open(QIODevice::ReadOnly));
        const QByteArray bytes = fresh.readAll();
        // The fresh output must equal both the checked-in copy and the one compiled into the
        // resources.
        QVERIFY2(bytes == checkedIn.readAll(), qPrintable(name + " differs from scripts/make-skin-data's output"));
        QCOMPARE(bundled.readAll(), bytes);
    }
}

void SkinDownloadsTest::bundledTableGivesTasksPerMode_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("filterLine");
    // Animations for ids not starting with 1-4 (77 tasks a skin), effects for
    // two ids (4 each), one row without id skipped, one of neither gender.
    QTest::newRow("all") << "modeAll" << 401 << "模式: 全部皮肤 (9个)";
    QTest::newRow("female") << "modeFemale" << 239 << "已过滤: 仅女性皮肤 (5个)";
    QTest::newRow("male") << "modeMale" << 85 << "已过滤: 仅男性皮肤 (3个)";
}

// The whole screen over the bundled table; the host answers 404 to everything
// (resources that do not exist are not failures).
void SkinDownloadsTest::bundledTableGivesTasksPerMode()
{
    QFETCH(QString, chip);
    QFETCH(int, total);
    QFETCH(QString, filterLine);
    FixtureHttpServer server;
    env.writeRaw(QStringLiteral("service_host_game_resource"), server.origin());
    QTemporaryDir folder;
    ScreenHarness h(QStringLiteral("sanguosha_skin"));
    auto* tool = toolOf(h.screen());
    QVERIFY(tool);
    tool->setSaveFolder(folder.path());
    // The chip picks the mode whose task count the row expects.
    h.click(chip);
    h.click(QStringLiteral("startButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!tool->isDownloading(), 30000);
    QStringList lines = tool->log();
    for (QString& l : lines) l = l.mid(11);  // "[HH:mm:ss] "
    QCOMPARE(lines, (QStringList{"正在读取皮肤配置...", filterLine, QStringLiteral("共生成 %1 个下载任务").arg(total),
                                 QStringLiteral("下载完成! 成功: %1, 失败: 0").arg(total)}));
    // One request per task, so a 404 is not asked for again.
    QCOMPARE(server.requestCount(), total);
    QCOMPARE(h.text(QStringLiteral("progressCount")), QStringLiteral("%1 / %1").arg(total));
    QCOMPARE(h.text(QStringLiteral("progressPercent")), QStringLiteral("100.0%"));
    const auto request = server.requests().first();
    QCOMPARE(request.header("referer"), server.origin().toUtf8());
    QCOMPARE(request.header("accept"), QByteArray("*/*"));
    QVERIFY(SkinDownloadRun::userAgents().contains(QString::fromUtf8(request.header("user-agent"))));
    // 404 answers store nothing, so the folder stays empty.
    QVERIFY(filesIn(folder.path()).isEmpty());
}

void SkinDownloadsTest::statusPerFile_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QByteArray>("stored");  // the file's content, or null for no file
    QTest::addColumn<QString>("reason");     // after the file; "*" for the network layer's own words
    Reply ok = Reply::text("PNGDATA");
    ok.headers = {{"Content-Type", "image/png"}};
    Reply json = Reply::json("{\"bones\":[]}");
    Reply killed = Reply::text(QByteArray(64 * 1024, 'x'));
    // The connection closes after 1000 of the 65536 body bytes.
    killed.closeAfterBodyBytes = 1000;
    Reply slow = Reply::text("late");
    // Headers come only after 5000 ms, which the row expects to fail with the network layer's own
    // message.
    slow.delayBeforeHeadersMs = 5000;
    QTest::newRow("200") << ok << false << QByteArray("PNGDATA") << QString();
    QTest::newRow("200 json kept as sent") << json << false << QByteArray("{\"bones\":[]}") << QString();
    // A 404 counts as done but not as failed, and stores nothing.
    QTest::newRow("404 is no failure") << Reply::text("nope", 404) << false << QByteArray() << QString();
    QTest::newRow("403") << Reply::text("no", 403) << true << QByteArray() << QStringLiteral("服务器返回错误 (HTTP 403)");
    QTest::newRow("500") << Reply::text("boom", 500) << true << QByteArray() << QStringLiteral("服务器返回错误 (HTTP 500)");
    QTest::newRow("200 empty") << Reply::text("") << true << QByteArray() << QStringLiteral("服务器返回了空文件");
    QTest::newRow("killed mid-body") << killed << true << QByteArray() << QStringLiteral("*");
    QTest::newRow("time-out") << slow << true << QByteArray() << QStringLiteral("*");
}

void SkinDownloadsTest::statusPerFile()
{
    QFETCH(Reply, reply);
    QFETCH(bool, failed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, reason);
    FixtureHttpServer server;
    server.setFallback(reply);
    QTemporaryDir folder;
    SkinDownloadRun run(tasksOn(server, folder.path(), 1), server.origin(), nullptr, {1000, 400});
    QSignalSpy finished(&run, &SkinDownloadRun::finished);
    run.start();
    QVERIFY(finished.wait(10000));
    // A single task, so done() is 1 whichever way it ended.
    QCOMPARE(run.done(), 1);
    QCOMPARE(run.failed(), failed ? 1 : 0);
    QCOMPARE(run.currentFile(), QStringLiteral("f0.png"));
    // The reason names the file with the two folders above it.
    const QStringList reasons = run.failureReasons();
    QCOMPARE(reasons.size(), failed ? 1 : 0);
    // Example: for a temporary folder /tmp/abc this is "abc/d0/f0.png: ", the part of the reason
    // before the message.
    const QString where = QFileInfo(folder.path()).fileName() + QStringLiteral("/d0/f0.png: ");
    // For "*" rows only the prefix and a non-empty message after it are checked, since the wording
    // comes from the network layer.
    if (reason == QLatin1String("*"))
        QVERIFY2(reasons.first().size() > where.size() && reasons.first().startsWith(where), qPrintable(reasons.first()));
    else if (failed)
        QCOMPARE(reasons.first(), where + reason);
    // Nothing but a complete file with its final name is ever left behind.
    if (stored.isNull()) {
        QCOMPARE(filesIn(folder.path()), QStringList());
        // A failed or 404 transfer adds no bytes.
        QCOMPARE(run.bytes(), 0);
    } else {
        QCOMPARE(filesIn(folder.path()), QStringList{"d0/f0.png"});
        QFile f(folder.filePath(QStringLiteral("d0/f0.png")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), stored);
        // bytes() counts stored body bytes, e.g. 7 for "PNGDATA".
        QCOMPARE(run.bytes(), stored.size());
    }
}

void SkinDownloadsTest::atMostFiveAtOnceAndPauseResume()
{
    FixtureHttpServer server;
    server.setFallback(held(Reply::text("data")));
    // mostAtOnce tracks requests received minus those released, the number the server holds open
    // at each arrival.
    int released = 0, mostAtOnce = 0;
    connect(&server, &FixtureHttpServer::requestReceived, this,
            [&] { mostAtOnce = std::max(mostAtOnce, server.requestCount() - released); });
    QTemporaryDir folder;
    SkinDownloadRun run(tasksOn(server, folder.path(), 13), server.origin());
    QSignalSpy finished(&run, &SkinDownloadRun::finished);
    run.start();
    // Five held requests mean the run started up to its limit and no further.
    QTRY_COMPARE(server.heldCount(), 5);
    // Each finished transfer lets exactly one more start.
    released += server.releaseHeld(2);
    // Releasing two finishes two transfers and two more requests arrive: 5 + 2 = 7 requests, with
    // five held again.
    QTRY_COMPARE(run.done(), 2);
    QTRY_COMPARE(server.heldCount(), 5);
    QCOMPARE(server.requestCount(), 7);

    // Paused: the running five finish, nothing new starts.
    run.setPaused(true);
    // All five held ones are answered; done becomes 2 + 5 = 7 and no new request is sent while
    // paused.
    released += server.releaseHeld();
    QTRY_COMPARE(run.done(), 7);
    QCOMPARE(run.running(), 0);
    QCOMPARE(server.requestCount(), 7);
    QCOMPARE(filesIn(folder.path()).size(), 7);

    run.setPaused(false);
    // Resuming starts five of the remaining six.
    QTRY_COMPARE(server.heldCount(), 5);
    // From here answers come at once, so the sixth remaining request is served without being held.
    server.setFallback(Reply::text("data"));
    released += server.releaseHeld();
    QVERIFY(finished.wait(10000));
    QCOMPARE(run.done(), 13);
    QCOMPARE(run.failed(), 0);
    // Each body is "data", 4 bytes, so 13 files give 52.
    QCOMPARE(run.bytes(), 13 * 4);
    QCOMPARE(server.requestCount(), 13);
    QCOMPARE(mostAtOnce, 5);
    QCOMPARE(filesIn(folder.path()).size(), 13);
}

void SkinDownloadsTest::secondRunSendsNothing()
{
    FixtureHttpServer server;
    server.setFallback(Reply::text("data"));
    // Every file succeeds except f4, which the host lacks.
    server.on("GET", "/f/4.png", Reply::text("gone", 404));
    QTemporaryDir folder;
    const auto tasks = tasksOn(server, folder.path(), 600);
    {
        SkinDownloadRun first(tasks, server.origin());
        QSignalSpy finished(&first, &SkinDownloadRun::finished);
        first.start();
        QVERIFY(finished.wait(30000));
    }
    QCOMPARE(server.requestCount(), 600);
    // The request log is cleared so the count below covers only the second run.
    server.clearLog();
    SkinDownloadRun second(tasks, server.origin());
    QSignalSpy finished(&second, &SkinDownloadRun::finished);
    second.start();
    // The run may already have emitted finished during start(); a recorded signal passes without
    // waiting.
    QVERIFY(finished.count() == 1 || finished.wait(10000));
    // Only the file the host does not have is asked for again.
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(second.done(), 600);
    QCOMPARE(second.failed(), 0);
    // Files already on disk count as done but add no bytes.
    QCOMPARE(second.bytes(), 0);
}

void SkinDownloadsTest::cancelledRunNeverTouchesTheNextOne()
{
    FixtureHttpServer server;
    server.setFallback(held(Reply::text("data")));
    QTemporaryDir folder;
    // The "old" prefix keeps its file names apart from the next run's.
    auto old = std::make_unique<SkinDownloadRun>(tasksOn(server, folder.path(), 8, QStringLiteral("old")), server.origin());
    QSignalSpy oldProgress(old.get(), &SkinDownloadRun::progressed);
    old->start();
    QTRY_COMPARE(server.heldCount(), 5);
    old->cancel();
    // Cancel drops the running count to 0 at once, though the server still holds the five
    // requests.
    QCOMPARE(old->running(), 0);

    SkinDownloadRun next(tasksOn(server, folder.path(), 3, QStringLiteral("new")), server.origin());
    QSignalSpy finished(&next, &SkinDownloadRun::finished);
    next.start();
    // Five old requests still held plus three new ones make 8.
    QTRY_COMPARE(server.requestCount(), 8);
    // Progress recorded before the release is discarded, so only what the late answers cause is
    // counted.
    oldProgress.clear();
    server.releaseHeld();  // the old run's answers come late, then the new run's
    QVERIFY(finished.wait(10000));
    QCOMPARE(next.done(), 3);
    // 3 files of "data" give 12 bytes; the old run's late answers store no files and add no
    // progress.
    QCOMPARE(next.bytes(), 12);
    QCOMPARE(old->done(), 0);
    QCOMPARE(oldProgress.count(), 0);
    QCOMPARE(filesIn(folder.path()), (QStringList{"d0/new0.png", "d1/new1.png", "d2/new2.png"}));
}

void SkinDownloadsTest::screenFlow()
{
    FixtureHttpServer server;
    env.writeRaw(QStringLiteral("service_host_game_resource"), server.origin());
    server.setFallback(held(Reply::text("data")));
    QTemporaryDir folder;
    // Held in a unique_ptr so the screen can be destroyed mid-run at the end.
    auto h = std::make_unique<ScreenHarness>(QStringLiteral("sanguosha_skin"));
    auto* tool = toolOf(h->screen());
    // isVisibleTo(tool) checks visibility relative to the tool, whether or not the top-level
    // window is shown.
    auto shown = [&](const char* name) { return h->find(QString::fromLatin1(name))->isVisibleTo(tool); };

    // Without a save folder the start is refused with a snackbar.
    h->click(QStringLiteral("startButton"));
    QCOMPARE(Snackbar::currentText(tool), QStringLiteral("请先选择保存目录"));
    QVERIFY(!tool->isDownloading());
    QCOMPARE(h->text(QStringLiteral("folderLabel")), QStringLiteral("请选择保存目录..."));
    QVERIFY(!shown("progressCard"));
    QVERIFY(!shown("logCard"));

    // The picker is replaced so no file dialog opens.
    tool->setFolderPicker([&](QWidget*) { return folder.path(); });
    h->click(QStringLiteral("folderButton"));
    QCOMPARE(h->text(QStringLiteral("folderLabel")), folder.path());

    h->click(QStringLiteral("modeMale"));
    h->click(QStringLiteral("startButton"));
    // The run counts as downloading on the click, before any reply arrives.
    QVERIFY(tool->isDownloading());
    QVERIFY(!shown("startButton"));
    QVERIFY(shown("pauseButton") && shown("cancelButton"));
    QVERIFY(!h->find(QStringLiteral("modeAll"))->isEnabled());
    QVERIFY(!h->find(QStringLiteral("folderButton"))->isEnabled());
    QTRY_COMPARE(server.heldCount(), 5);
    QVERIFY(shown("progressCard"));
    // Male mode over the bundled table gives 85 tasks; none is done while all five requests are
    // held.
    QCOMPARE(h->text(QStringLiteral("progressCount")), QStringLiteral("0 / 85"));

    h->click(QStringLiteral("pauseButton"));
    QCOMPARE(h->text(QStringLiteral("pauseButton")), QStringLiteral("继续"));
    QVERIFY(tool->log().last().endsWith(QStringLiteral("] 已暂停")));
    h->click(QStringLiteral("pauseButton"));
    QCOMPARE(h->text(QStringLiteral("pauseButton")), QStringLiteral("暂停"));
    QVERIFY(tool->log().last().endsWith(QStringLiteral("] 已恢复")));

    h->click(QStringLiteral("cancelButton"));
    QVERIFY(!tool->isDownloading());
    QVERIFY(shown("startButton"));
    QVERIFY(tool->log().last().endsWith(QStringLiteral("] 已取消下载")));
    QVERIFY(h->find(QStringLiteral("modeAll"))->isEnabled());

    // A new run; the cancelled run's replies arrive while it runs and change nothing.
    server.setFallback(Reply::text("data"));
    h->click(QStringLiteral("startButton"));
    QTRY_VERIFY(tool->currentRun());
    // Releasing them lets the late replies arrive during the new run.
    server.releaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(!tool->isDownloading(), 20000);
    QVERIFY(tool->log().last().endsWith(QStringLiteral("] 下载完成! 成功: 85, 失败: 0")));
    // 85 files of 4 bytes give 340, shown as "340 B".
    QCOMPARE(tool->currentRun()->bytes(), 85 * 4);
    QCOMPARE(filesIn(folder.path()).size(), 85);
    QCOMPARE(h->text(QStringLiteral("progressBytes")), QStringLiteral("340 B"));

    // Closing the screen mid-run aborts its transfers.
    server.setFallback(held(Reply::text("data")));
    QTemporaryDir other;
    tool->setSaveFolder(other.path());
    h->click(QStringLiteral("startButton"));
    QTRY_COMPARE(server.heldCount(), 5);
    QPointer<SkinDownloadRun> run = tool->currentRun();
    // Destroying the harness destroys the owned screen; the QPointer then going null shows the run
    // went with it.
    h.reset();
    QVERIFY(!run);
    server.setFallback(Reply::text("data"));
    server.releaseHeld();
    // The held replies released after that store nothing.
    QVERIFY(filesIn(other.path()).isEmpty());
}

// Every transfer failing (as when offline) ends as a failure with its first
// reasons, not as a finished run under a full bar.
void SkinDownloadsTest::nothingSucceededIsAFailure()
{
    FixtureHttpServer server;
    env.writeRaw(QStringLiteral("service_host_game_resource"), server.origin());
    // 503 for every path, so all 85 male-mode transfers fail.
    server.setFallback(Reply::text("down", 503));
    QTemporaryDir folder;
    ScreenHarness h(QStringLiteral("sanguosha_skin"));
    auto* tool = toolOf(h.screen());
    tool->setSaveFolder(folder.path());
    h.click(QStringLiteral("modeMale"));
    h.click(QStringLiteral("startButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!tool->isDownloading(), 30000);
    QStringList lines = tool->log();
    for (QString& l : lines) l = l.mid(11);  // "[HH:mm:ss] "
    const int kept = SkinDownloadRun::kReasonsKept;
    // Three opening lines, the result, the kept reasons and one line counting the rest.
    QCOMPARE(lines.size(), 3 + 1 + kept + 1);
    QCOMPARE(lines.at(3), QStringLiteral("下载失败! 全部 85 个文件都未能下载"));
    for (int i = 0; i < kept; ++i) {
        QVERIFY2(lines.at(4 + i).startsWith(QStringLiteral("失败原因: ")), qPrintable(lines.at(4 + i)));
        QVERIFY2(lines.at(4 + i).endsWith(QStringLiteral(": 服务器返回错误 (HTTP 503)")), qPrintable(lines.at(4 + i)));
    }
    // The reasons beyond the kept ones are summed in this single line.
    QCOMPARE(lines.last(), QStringLiteral("另有 %1 个文件失败").arg(85 - kept));
    // A total failure hides the progress bar and shows the failure note instead.
    QVERIFY(!h.find(QStringLiteral("progressBar"))->isVisibleTo(tool));
    QCOMPARE(h.text(QStringLiteral("progressPercent")), QStringLiteral("下载失败"));
    auto* note = h.find<TintedNote>(QStringLiteral("failureNote"));
    QVERIFY(note->isVisibleTo(tool));
    QVERIFY(note->text().startsWith(QStringLiteral("全部 85 个文件都未能下载。\n")));
    QVERIFY(note->text().endsWith(QStringLiteral(": 服务器返回错误 (HTTP 503)")));

    // One success among the failures is a finished run with its failures listed.
    server.on("GET", server.requests().first().path, Reply::text("data"));
    QTemporaryDir other;
    // A new empty folder makes the run ask for every file again.
    tool->setSaveFolder(other.path());
    h.click(QStringLiteral("startButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!tool->isDownloading(), 30000);
    QVERIFY(tool->log().at(3).endsWith(QStringLiteral("] 下载完成! 成功: 1, 失败: 84")));
    QVERIFY(h.find(QStringLiteral("progressBar"))->isVisibleTo(tool));
    // One success counts as a finished run: the bar returns and the note hides.
    QVERIFY(!note->isVisibleTo(tool));
}

void SkinDownloadsTest::logKeepsItsNewestLines()
{
    FixtureHttpServer server;
    env.writeRaw(QStringLiteral("service_host_game_resource"), server.origin());
    server.setFallback(held(Reply::text("data")));
    QTemporaryDir folder;
    ScreenHarness h(QStringLiteral("sanguosha_skin"));
    auto* tool = toolOf(h.screen());
    tool->setSaveFolder(folder.path());
    h.click(QStringLiteral("startButton"));
    QTRY_VERIFY(tool->currentRun());
    // Three lines precede the clicks: reading, the mode line and the task count.
    QCOMPARE(tool->log().size(), 3);
    // Clicks alternate pause and resume; 3 + 497 lines make 500.
    for (int i = 0; i < 497; ++i) h.click(QStringLiteral("pauseButton"));
    QCOMPARE(tool->log().size(), 500);
    // A list of 500 lines drops its oldest 200 before the next line.
    h.click(QStringLiteral("pauseButton"));
    const QStringList log = tool->log();
    // Trimming 200 of 500 leaves 300, plus the new line gives 301.
    QCOMPARE(log.size(), 301);
    QCOMPARE(h.find<QListWidget>(QStringLiteral("logList"))->count(), 301);
    QVERIFY(log.first().endsWith(QStringLiteral("] 已恢复")));  // line 201 of 500: the 198th click (even clicks resume)
    // The 498th click is even, so it resumes.
    QVERIFY(log.last().endsWith(QStringLiteral("] 已恢复")));
}

QTEST_MAIN(SkinDownloadsTest)
#include "test_sanguosha_skin_downloads.moc"
