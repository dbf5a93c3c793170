// Renders the media player (empty, a playing video, each visualisation, full
// screen) and the safe browser (three tabs, unavailable) to PNG files:
//   xvfb-run -a build/test/tests/media_shots OUT_DIR [light|dark]
// (offscreen works too: the video then renders in software, and the browser
// shows its tabs on blank pages when the web engine cannot run here).
#include "FakeBrowserBackend.h"
#include "FakeMediaEngine.h"
#include "FixtureHttpServer.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "platform/MpvEngine.h"
#include "platform/WebEngineBackend.h"
#include "tools/image/media_player/media_player.h"
#include "tools/network/safe_browser.h"
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <clocale>

namespace {
// Qt needs this attribute set before the QApplication exists, so it is set during static
// initialisation of this constant. Q_UNUSED in main only keeps the constant referenced.
const bool kShareContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// A top-level frame holding one screen, as the tool page would.
struct Frame {
    QWidget window;
    explicit Frame(QWidget* screen)
    {
        // The layout has zero margins so the screen fills the whole window and each grab shows
        // only the tool.
        auto* l = new QVBoxLayout(&window);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(screen);
        window.resize(1080, 700);
        window.show();
        // Gives the window time to lay itself out and paint before anything is grabbed.
        QTest::qWait(80);
    }
    void save(const QString& file) { window.grab().save(file); }
};
}  // namespace

int main(int argc, char** argv)
{
    Q_UNUSED(kShareContexts);
    QApplication app(argc, argv);
    // Constructing QApplication adopts the environment's locale, so numeric formatting is reset to
    // "C" afterwards. Decimals then keep '.' for any code that formats or parses them through the
    // C runtime.
    std::setlocale(LC_NUMERIC, "C");
    TestEnvironment env;
    const ShotSetup shots(argc, argv);
    const QStringList sample{QStringLiteral("/media/海边的日落 (1080p).mp4"), QStringLiteral("/media/晨跑歌单 01.mp3"),
                             QStringLiteral("/media/lecture notes.mkv")};

    {
        Frame f(new MediaPlayerTool(new FakeMediaEngine));
        f.save(shots.file(QStringLiteral("player-empty")));
    }
    {
        // A real playback engine plays a generated test pattern, so this shot shows a real decoded
        // frame and not a faked one.
        auto* tool = new MediaPlayerTool(new MpvEngine(MpvEngine::Options{QStringLiteral("null"), QString()}));
        Frame f(tool);
        tool->addFiles({QStringLiteral("av://lavfi:testsrc2=size=1280x720:rate=30:duration=60")});
        // Waits up to 15 s for playback to pass 1200 ms, so the grab shows a moving picture. On
        // timeout qWaitFor returns false and the shot is saved anyway.
        QTest::qWaitFor([&] { return tool->engine()->isPlaying() && tool->engine()->positionMs() > 1200; }, 15000);
        f.save(shots.file(QStringLiteral("player-video")));
        tool->toggleFullScreen();
        QTest::qWait(300);
        f.save(shots.file(QStringLiteral("player-fullscreen")));
        // Leaves full screen before the frame goes out of scope.
        tool->exitFullScreen();
    }
    for (visuals::Mode mode : visuals::modes()) {
        auto* engine = new FakeMediaEngine;
        auto* tool = new MediaPlayerTool(engine);
        // A fixed seed makes the spectrum look the same on every run, so the shots can be
        // compared.
        tool->setSpectrumSeed(11);
        Frame f(tool);
        tool->addFiles(sample);
        // Plays the second sample. The fake engine then reports 83000 of 215000, so the timeline
        // is shown part-way through.
        tool->playIndex(1);
        engine->simulateLoaded(0, 215000);
        engine->simulatePosition(83000);
        tool->setVisualMode(mode);
        QTest::qWait(400);  // some animation frames
        // Mode 0 is saved as "bars" and mode 1 as "wave". Every other mode is saved as "circular".
        f.save(shots.file(QStringLiteral("player-%1").arg(int(mode) == 0 ? "bars" : int(mode) == 1 ? "wave" : "circular")));
    }

    FixtureHttpServer server;
    auto page = [](const QByteArray& title, const QByteArray& colour) {
        FixtureHttpServer::Reply r = FixtureHttpServer::Reply::text(
            "<!doctype html><html><head><meta charset=utf-8><title>" + title + "</title></head><body style='font-family:sans-serif;"
            "margin:40px'><h1 style='color:" + colour + "'>" + title + "</h1><p>Tovik Box 安全浏览器示例页面。</p></body></html>");
        // The explicit UTF-8 charset lets the CJK titles and body text decode correctly in the
        // page.
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        return r;
    };
    server.on("GET", QStringLiteral("/"), page("起始页", "#3367d6"));
    server.on("GET", QStringLiteral("/news"), page("新闻 - 今日要闻", "#c62828"));
    server.on("GET", QStringLiteral("/docs"), page("Qt 文档", "#2e7d32"));
    // Writes the fixture server's origin into the environment under this key, so the setting now
    // points at the local server.
    env.writeRaw(QStringLiteral("service_host_web_search"), server.origin());
    {
        const bool real = WebEngineBackend::environmentProblem().isEmpty();
        // Passes nullptr when the real web engine can run here and a fake backend when it cannot.
        auto* tool = new SafeBrowserTool(real ? nullptr : new FakeBrowserBackend);
        Frame f(tool);
        // The tool opens one tab on its own, and the test waits for it before adding two more.
        QTest::qWaitFor([&] { return tool->tabs().size() == 1; }, 10000);
        tool->openNewTab(server.url(QStringLiteral("/news")));
        tool->openNewTab(server.url(QStringLiteral("/docs")));
        // Selects the second of the three tabs, which is the first one opened here.
        tool->switchTab(1);
        if (real) {
            // Only the real engine loads pages. The test waits until no tab reports loading, then
            // allows 1.5 s more for painting.
            QTest::qWaitFor([&] {
                for (const auto& t : tool->tabs())
                    if (t.loading) return false;
                return true;
            }, 60000);
            QTest::qWait(1500);
        }
        f.save(shots.file(QStringLiteral("browser-tabs")));
    }
    {
        auto* backend = new FakeBrowserBackend;
        // A non-empty unavailable text makes the fake backend report itself unusable, so the tool
        // shows that message in its place.
        backend->unavailable = QStringLiteral("以 root 身份运行时，Qt WebEngine 需要关闭其沙箱（设置环境变量 QTWEBENGINE_DISABLE_SANDBOX=1）");
        Frame f(new SafeBrowserTool(backend));
        QTest::qWait(100);
        f.save(shots.file(QStringLiteral("browser-unavailable")));
    }
    return 0;
}
