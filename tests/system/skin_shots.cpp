// Renders the skin downloader in its tool page to PNG files for a visual
// check: idle, in the middle of a run served by a local fixture server, and
// after a run in which every transfer failed.
//   QT_QPA_PLATFORM=offscreen build/test/tests/skin_shots OUT_DIR [light|dark|black]
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "tools/system/sanguosha_skin/sanguosha_skin.h"
#include "tools/system/sanguosha_skin/skin_download.h"
#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);

    // The first answers come at once (some missing, two broken), the rest wait.
    FixtureHttpServer server;
    server.setFallback(FixtureHttpServer::Reply::text("", 404));
    server.on("GET", "/10/mobile/skin/dynamic/51005/daiji.png", FixtureHttpServer::Reply::text("x", 500));
    server.on("GET", "/10/mobile/skin/dynamic/51005/daiji2.png", FixtureHttpServer::Reply::text("x", 500));
    for (const char* prefix : {"/10/pc/res/assets/runtime/general/big/static/", "/10/pc/res/assets/runtime/general/maxBig/"})
        for (const char* id : {"10001", "31003", "51005"})
            server.on("GET", QString::fromLatin1(prefix) + QString::fromLatin1(id) + QStringLiteral(".png"),
                      FixtureHttpServer::Reply::text(QByteArray(180 * 1024, 'p')));
    env.writeRaw(QStringLiteral("service_host_game_resource"), server.origin());

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("三国杀皮肤"));
    QDir().mkpath(folder);

    ToolShotWindow window(shots);
    window.shot(QStringLiteral("sanguosha_skin-idle"), QStringLiteral("sanguosha_skin"), [](ScreenHarness&) {});
    window.shot(QStringLiteral("sanguosha_skin-running"), QStringLiteral("sanguosha_skin"), [&](ScreenHarness& h) {
        auto* tool = qobject_cast<SanguoshaSkinTool*>(h.screen());
        if (!tool) tool = h.screen()->findChild<SanguoshaSkinTool*>();
        tool->setSaveFolder(folder);
        h.click(QStringLiteral("modeMale"));
        // Everything after the first 36 requests waits until released.
        FixtureHttpServer::Reply wait = FixtureHttpServer::Reply::text(QByteArray(150 * 1024, 'a'));
        wait.held = true;
        int answered = 0;
        server.setFallback(FixtureHttpServer::Reply::text("", 404));
        const QMetaObject::Connection counting =
            QObject::connect(&server, &FixtureHttpServer::requestReceived, &server, [&] {
                if (++answered == 36) server.setFallback(wait);
            });
        // The counter lives on this stack: stop counting when the shot is set up.
        const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });
        h.click(QStringLiteral("startButton"));
        if (!QTest::qWaitFor([&] { return tool->currentRun() && server.heldCount() == 5; }, 10000)) return;
        h.click(QStringLiteral("pauseButton"));
        h.click(QStringLiteral("pauseButton"));
        // Three more files arrive: the next speed sample shows them.
        server.releaseHeld(3);
        if (!QTest::qWaitFor([&] { return tool->currentRun()->speed() > 0; }, 3000)) return;
    });
    // Nothing reachable (as offline): the run ends as a failure with its reasons.
    window.shot(QStringLiteral("sanguosha_skin-all-failed"), QStringLiteral("sanguosha_skin"), [&](ScreenHarness& h) {
        auto* tool = qobject_cast<SanguoshaSkinTool*>(h.screen());
        if (!tool) tool = h.screen()->findChild<SanguoshaSkinTool*>();
        QTemporaryDir empty;
        tool->setSaveFolder(empty.path());
        env.writeRaw(QStringLiteral("service_host_game_resource"),
                     QStringLiteral("http://127.0.0.1:%1").arg(FixtureHttpServer::closedPort()));
        h.click(QStringLiteral("modeMale"));
        h.click(QStringLiteral("startButton"));
        QTest::qWaitFor([&] { return !tool->isDownloading(); }, 30000);
    });
    return 0;
}
