// The media player and the safe browser screens on fake engines.
#include "FakeBrowserBackend.h"
#include "FakeMediaEngine.h"
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "core/AppTheme.h"
#include "tools/ToolLaunch.h"
#include "tools/image/media_player/media_player.h"
#include "tools/network/safe_browser.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// Fixture with a MediaPlayerTool on a FakeMediaEngine, shown at 1000 × 700. The members are
// initialised in declaration order, so the engine exists before the tool is built on it, and the
// harness and the owner then wrap that same tool. The owner deletes the tool when the fixture
// ends.
struct Player {
    FakeMediaEngine* engine = new FakeMediaEngine;
    MediaPlayerTool* tool = new MediaPlayerTool(engine);
    ScreenHarness h{tool};
    std::unique_ptr<MediaPlayerTool> owner{tool};
    Player()
    {
        tool->resize(1000, 700);
        tool->show();
    }
    // The placeholder page has an empty object name, the video page is videoView and the audio
    // visuals page is visualArea. Tests use this to tell which view is showing.
    QWidget* mediaPage() const { return h.find<QStackedWidget>(QStringLiteral("mediaArea"))->currentWidget(); }
    bool enabled(const char* name) const { return h.find<QWidget>(QString::fromLatin1(name))->isEnabled(); }
    QString tip(const char* name) const { return h.find<QWidget>(QString::fromLatin1(name))->toolTip(); }
};

// Makes n paths of the form prefix + index + .mp4: files(2) gives /media/clip0.mp4 and
// /media/clip1.mp4, and files(2, "/b/") gives /b/0.mp4 and /b/1.mp4.
QStringList files(int n, const QString& prefix = QStringLiteral("/media/clip"))
{
    QStringList out;
    for (int i = 0; i < n; ++i) out << QStringLiteral("%1%2.mp4").arg(prefix).arg(i);
    return out;
}

// Fixture for SafeBrowserTool on a FakeBrowserBackend. The unavailable and throwing messages are
// set on the backend before the tool is constructed and shown. The harness is created after the
// tool because it needs the tool's widget.
struct Browser {
    FakeBrowserBackend* backend = new FakeBrowserBackend;
    SafeBrowserTool* tool;
    std::unique_ptr<SafeBrowserTool> owner;
    std::unique_ptr<ScreenHarness> h;
    explicit Browser(const QString& unavailable = {}, const QString& throwing = {})
    {
        backend->unavailable = unavailable;
        backend->throwMessage = throwing;
        tool = new SafeBrowserTool(backend);
        owner.reset(tool);
        h = std::make_unique<ScreenHarness>(tool);
        tool->resize(1000, 700);
        tool->show();
    }
    // QList::value returns nullptr for an index that has no page, instead of asserting.
    FakeBrowserPage* page(int i) const { return backend->pages.value(i); }
};
}  // namespace

class TestMediaTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pickingQueuesAndPlaysTheFirstNew();
    void controlsFollowThePlaylist();
    void removingAndClearing();
    void speedBeforeOpenApplies();
    void muteGoesToZeroAndBackToHundred();
    void progressNeedsADuration();
    void audioOnlyAnimatesOnlyWhilePlaying();
    void visualFramesLeaveNothingBehind();
    void videoHoldsTheWakeLock();
    void urlBox();
    void keysAndTaps();
    void engineErrorsShow();
    void launchItemsAndManyFiles();
    void engineIsPreparedAfterTheFirstFrame();

    void browserOpensStartTabAfterShowing();
    void navigateLoadsOnActiveTab();
    void closeTab_data();
    void closeTab();
    void eleventhTabIsRefused();
    void tabEventsAndToolbar();
    void unavailableAndFailureScreens();

private:
    TestEnvironment env_;
};

void TestMediaTools::initTestCase() { env_.writeRaw(QStringLiteral("service_host_web_search"), QStringLiteral("http://127.0.0.1:9")); }

// Two files and then three more: the second batch's first item, index 2, becomes current. The
// engine has opened exactly one file per batch, the first of each, in order. The title counts all
// five items, and the media area leaves the placeholder for the video view.
void TestMediaTools::pickingQueuesAndPlaysTheFirstNew()
{
    Player p;
    QCOMPARE(p.mediaPage()->objectName(), QString());  // the placeholder card
    QCOMPARE(p.h.text(QStringLiteral("playlistEmpty")), QStringLiteral("列表为空"));
    p.tool->addFiles(files(2));
    p.tool->addFiles(files(3, QStringLiteral("/media/more")));
    QCOMPARE(p.tool->queue().current(), 2);
    QCOMPARE(p.engine->opened(), (QStringList{QStringLiteral("/media/clip0.mp4"), QStringLiteral("/media/more0.mp4")}));
    QCOMPARE(p.h.text(QStringLiteral("playlistTitle")), QStringLiteral("播放列表 (5)"));
    QCOMPARE(p.mediaPage()->objectName(), QStringLiteral("videoView"));
    // Tapping a row plays it.
    QWidget* row = p.h.find<QWidget>(QStringLiteral("playlistRow4"));
    // Clicks near the left of the row at half its height. Row 4 is the third file of the second
    // batch, more2.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    QCOMPARE(p.tool->queue().current(), 4);
    QCOMPARE(p.engine->opened().last(), QStringLiteral("/media/more2.mp4"));
}

// The play button needs at least one item. Previous and next follow the queue: one item enables
// neither, and adding two more makes index 1 current, which enables both. At the last index next
// turns off, and a click on it still leaves index 2. The play tooltip tracks the engine's playing
// state, and the playlist toggle both hides the panel and changes its own tooltip.
void TestMediaTools::controlsFollowThePlaylist()
{
    Player p;
    QVERIFY(!p.enabled("playButton"));
    p.tool->addFiles(files(1));
    QVERIFY(!p.enabled("previousButton"));
    QVERIFY(!p.enabled("nextButton"));
    QVERIFY(p.enabled("playButton"));
    p.tool->addFiles(files(2, QStringLiteral("/b/")));  // plays index 1
    QVERIFY(p.enabled("previousButton"));
    QVERIFY(p.enabled("nextButton"));
    p.h.click(QStringLiteral("nextButton"));
    QCOMPARE(p.tool->queue().current(), 2);
    QVERIFY(!p.enabled("nextButton"));
    p.h.click(QStringLiteral("nextButton"));  // no wrap to the first
    QCOMPARE(p.tool->queue().current(), 2);
    p.h.click(QStringLiteral("previousButton"));
    QCOMPARE(p.tool->queue().current(), 1);
    p.engine->simulatePlaying(true);
    QCOMPARE(p.tip("playButton"), QStringLiteral("暂停"));
    p.h.click(QStringLiteral("playButton"));
    QCOMPARE(p.engine->calls.last(), QStringLiteral("toggle"));
    QCOMPARE(p.tip("playButton"), QStringLiteral("播放"));
    p.h.click(QStringLiteral("playlistToggle"));
    QVERIFY(!p.h.find<QWidget>(QStringLiteral("playlistPanel"))->isVisible());
    QCOMPARE(p.tip("playlistToggle"), QStringLiteral("显示播放列表"));
}

// Drives through the screen the same removal rules the queue rows cover. The row's own remove
// button is used first, then removeAt.
void TestMediaTools::removingAndClearing()
{
    Player p;
    p.tool->addFiles(files(3));
    p.tool->playIndex(2);
    // Removing an earlier row keeps the same media current.
    p.h.find<QWidget>(QStringLiteral("playlistRow0"))->findChild<QToolButton*>(QStringLiteral("removeButton"))->click();
    // QTRY waits, because the queue's size change may not be visible at once after the row
    // button's click.
    QTRY_COMPARE(p.tool->queue().size(), 2);
    QCOMPARE(p.tool->queue().current(), 1);
    QCOMPARE(p.tool->queue().currentItem()->location, QStringLiteral("/media/clip2.mp4"));
    // Removing the current last item plays the new last one.
    p.tool->removeAt(1);
    QCOMPARE(p.engine->opened().last(), QStringLiteral("/media/clip1.mp4"));
    // Removing the only item stops and shows the placeholder.
    p.tool->removeAt(0);
    QCOMPARE(p.engine->calls.last(), QStringLiteral("stop"));
    QCOMPARE(p.tool->queue().current(), -1);
    QVERIFY(p.mediaPage()->objectName().isEmpty());
    QVERIFY(!p.enabled("clearButton"));
    p.tool->addFiles(files(2));
    QVERIFY(p.enabled("clearButton"));
    p.h.click(QStringLiteral("clearButton"));
    QCOMPARE(p.tool->queue().size(), 0);
    QCOMPARE(p.engine->calls.last(), QStringLiteral("stop"));
    QCOMPARE(p.h.text(QStringLiteral("playlistTitle")), QStringLiteral("播放列表 (0)"));
}

// A speed chosen while nothing is loaded is kept on the button. It reaches the engine as the call
// right after the open, rate 1.5 straight after open /media/clip0.mp4, so the new media does not
// start at 1.0. Later changes go to the engine directly.
void TestMediaTools::speedBeforeOpenApplies()
{
    Player p;
    auto* speed = p.h.find<QToolButton>(QStringLiteral("speedButton"));
    QCOMPARE(speed->text(), QStringLiteral("1.0x"));
    QAction* x15 = nullptr;
    for (QAction* a : speed->menu()->actions())
        if (a->text() == QLatin1String("1.5x")) x15 = a;
    QVERIFY(x15);
    x15->trigger();
    QCOMPARE(speed->text(), QStringLiteral("1.5x"));
    QVERIFY(x15->isChecked());
    p.tool->addFiles(files(1));
    const int open = int(p.engine->calls.indexOf(QStringLiteral("open /media/clip0.mp4")));
    QVERIFY(open >= 0);
    QCOMPARE(p.engine->calls.value(open + 1), QStringLiteral("rate 1.5"));
    p.tool->setSpeed(0.5);
    QCOMPARE(p.engine->rate, 0.5);
}

// The volume glyph depends on the level: 30 shows volume_down, 0 shows volume_off and 100 shows
// volume_up. Unmuting sets 100 rather than restoring the earlier 30, and muting also moves the
// slider to 0.
void TestMediaTools::muteGoesToZeroAndBackToHundred()
{
    Player p;
    auto* slider = p.h.find<QSlider>(QStringLiteral("volumeSlider"));
    slider->setValue(30);
    QCOMPARE(p.engine->volume(), 30.0);
    QCOMPARE(p.h.find<QToolButton>(QStringLiteral("volumeButton"))->property("glyph").toString(), QStringLiteral("volume_down"));
    p.h.click(QStringLiteral("volumeButton"));
    QCOMPARE(p.engine->volume(), 0.0);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(p.h.find<QToolButton>(QStringLiteral("volumeButton"))->property("glyph").toString(), QStringLiteral("volume_off"));
    p.h.click(QStringLiteral("volumeButton"));
    QCOMPARE(p.engine->volume(), 100.0);  // not back to 30
    QCOMPARE(p.h.find<QToolButton>(QStringLiteral("volumeButton"))->property("glyph").toString(), QStringLiteral("volume_up"));
}

// Until a duration is known the progress slider is disabled with a maximum of 1. Loading 3 725 000
// ms sets the maximum to that, and both labels use formatTime. Releasing the handle sends a seek
// to the dragged position.
void TestMediaTools::progressNeedsADuration()
{
    Player p;
    auto* slider = p.h.find<QSlider>(QStringLiteral("progressSlider"));
    QVERIFY(!slider->isEnabled());
    QCOMPARE(slider->maximum(), 1);
    p.tool->addFiles(files(1));
    p.engine->simulateLoaded(1920, 3725000);
    p.engine->simulatePosition(3599000);
    QVERIFY(slider->isEnabled());
    QCOMPARE(slider->maximum(), 3725000);
    QCOMPARE(slider->value(), 3599000);
    QCOMPARE(p.h.text(QStringLiteral("durationText")), QStringLiteral("1:02:05"));
    QCOMPARE(p.h.text(QStringLiteral("positionText")), QStringLiteral("59:59"));
    // Dragging seeks at once.
    slider->setSliderDown(true);
    slider->setSliderPosition(1234);
    slider->setSliderDown(false);
    QVERIFY(p.engine->calls.contains(QStringLiteral("seek 1234")));
}

// A load with width 0 means audio only: the visual page and its mode button appear, and the
// spectrum animates only while playing. The QTRY waits for at least one step, since the animation
// does not run synchronously. Pausing freezes the values where they were. A later video width
// change switches the page but leaves the animation flag as it was.
void TestMediaTools::audioOnlyAnimatesOnlyWhilePlaying()
{
    Player p;
    p.tool->setSpectrumSeed(3);
    p.tool->addFiles(files(1));
    auto* visual = p.h.find<QToolButton>(QStringLiteral("visualButton"));
    QVERIFY(!visual->isVisible());
    p.engine->simulateLoaded(0, 5000);
    QCOMPARE(p.mediaPage()->objectName(), QStringLiteral("visualArea"));
    QVERIFY(visual->isVisible());
    QCOMPARE(visual->text(), QStringLiteral("柱状"));
    QVERIFY(p.tool->isVisualAnimating());
    QTRY_VERIFY(p.tool->spectrum().values()[0] > 0);
    p.engine->simulatePlaying(false);
    QVERIFY(!p.tool->isVisualAnimating());
    const auto frozen = p.tool->spectrum().values();
    QTest::qWait(50);
    QVERIFY(p.tool->spectrum().values() == frozen);  // the values keep their last state
    // The menu switches the painter.
    QAction* ring = nullptr;
    for (QAction* a : visual->menu()->actions())
        if (a->text() == QStringLiteral("环形")) ring = a;
    QVERIFY(ring);
    ring->trigger();
    QCOMPARE(p.tool->visualMode(), visuals::Mode::circular);
    QCOMPARE(visual->text(), QStringLiteral("环形"));
    // The width alone neither starts nor stops the animation.
    p.engine->simulatePlaying(true);
    QVERIFY(p.tool->isVisualAnimating());
    emit p.engine->videoWidthChanged(640);
    QVERIFY(p.tool->isVisualAnimating());
    QCOMPARE(p.mediaPage()->objectName(), QStringLiteral("videoView"));
}

// Each frame clears only what the one before drew; after frames of one mode
// and then another, what shows must equal a fresh drawing of the spectrum.
void TestMediaTools::visualFramesLeaveNothingBehind()
{
    Player p;
    p.tool->setSpectrumSeed(9);
    p.tool->addFiles(files(1));
    p.engine->simulateLoaded(0, 5000);
    QWidget* area = p.h.find<QWidget>(QStringLiteral("visualArea"));
    // Counts paint events on the visual area. It returns false so that each paint still reaches
    // the widget.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    area->installEventFilter(&counter);
    // Grabs the 504 × 254 logical rectangle centred in the area, the 500 × 250 surface plus its 2
    // px margin. It then renders a fresh frame of the current values into a black image of the
    // same pixel size and requires an exact match.
    auto shownMatchesFreshDrawing = [&] {
        const QSize frame(504, 254);
        const QRect rect(QPoint((area->width() - frame.width()) / 2, (area->height() - frame.height()) / 2), frame);
        const QImage shown = area->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
        QImage fresh(shown.size(), QImage::Format_RGB32);
        fresh.fill(Qt::black);
        // Taking the ratio from the grab keeps the fresh render at the same pixel scale on
        // high-DPI screens.
        const qreal dpr = shown.devicePixelRatio();
        visuals::render(fresh, QPointF(2, 2) * dpr, dpr, p.tool->visualMode(), p.tool->spectrum().values(), QSizeF(500, 250),
                        AppThemes::current().primary, true);
        return shown == fresh;
    };
    // Waiting for five paints ensures several frames were drawn over the previous ones before
    // comparing.
    QTRY_VERIFY(counter.paints >= 5);
    QVERIFY(shownMatchesFreshDrawing());
    // The bars reach further than the ring: a switch must not leave them.
    p.tool->setVisualMode(visuals::Mode::circular);
    // The counter is reset after each mode switch, so the five paints counted all come after it.
    counter.paints = 0;
    QTRY_VERIFY(counter.paints >= 5);
    QVERIFY(shownMatchesFreshDrawing());
    p.tool->setVisualMode(visuals::Mode::wave);
    counter.paints = 0;
    QTRY_VERIFY(counter.paints >= 5);
    QVERIFY(shownMatchesFreshDrawing());
}

// After a video load (width 1280) the wake lock is held. It is released on pause and taken again
// on resume. Once the media is audio only, pausing releases it as well.
void TestMediaTools::videoHoldsTheWakeLock()
{
    Player p;
    p.tool->addFiles(files(1));
    p.engine->simulateLoaded(1280, 5000);
    QVERIFY(p.tool->wakeLockHeld());
    p.engine->simulatePlaying(false);
    QVERIFY(!p.tool->wakeLockHeld());
    p.engine->simulatePlaying(true);
    QVERIFY(p.tool->wakeLockHeld());
    p.engine->simulateLoaded(0, 5000);  // audio only: the display may sleep once paused
    p.engine->simulatePlaying(false);
    QVERIFY(!p.tool->wakeLockHeld());
}

// Invalid text shows a snackbar, stays in the box for correction and opens nothing. A valid URL is
// trimmed, opened, cleared from the box and titled by its last segment. Blank text adds nothing to
// the queue.
void TestMediaTools::urlBox()
{
    Player p;
    p.h.type(QStringLiteral("urlInput"), QStringLiteral("abc"));
    p.h.key(QStringLiteral("urlInput"), Qt::Key_Return);
    QCOMPARE(Snackbar::currentText(p.tool), QStringLiteral("请输入有效的 URL"));
    QCOMPARE(p.h.text(QStringLiteral("urlInput")), QStringLiteral("abc"));
    QVERIFY(p.engine->opened().isEmpty());
    p.h.type(QStringLiteral("urlInput"), QStringLiteral(" http://127.0.0.1:9/music/song.mp3 "));
    p.h.click(QStringLiteral("openUrlButton"));
    QCOMPARE(p.engine->opened(), QStringList{QStringLiteral("http://127.0.0.1:9/music/song.mp3")});
    QCOMPARE(p.h.text(QStringLiteral("urlInput")), QString());
    QCOMPARE(p.tool->queue().currentItem()->title, QStringLiteral("song.mp3"));
    p.h.type(QStringLiteral("urlInput"), QStringLiteral("   "));
    p.h.key(QStringLiteral("urlInput"), Qt::Key_Return);
    QCOMPARE(p.tool->queue().size(), 1);
}

// The injected tap clock uses the same units as TapTracker, so the tap timing here is
// deterministic.
void TestMediaTools::keysAndTaps()
{
    Player p;
    qint64 now = 0;
    p.tool->setTapClock([&] { return now; });
    p.tool->addFiles(files(1));
    p.engine->simulateLoaded(640, 5000);
    // Escape outside full screen does nothing; Space toggles.
    QTest::keyClick(p.tool, Qt::Key_Escape);
    QVERIFY(!p.tool->isFullScreen());
    // The calls are cleared so that the next check sees only what Space caused.
    p.engine->calls.clear();
    QTest::keyClick(p.tool, Qt::Key_Space);
    QCOMPARE(p.engine->calls, QStringList{QStringLiteral("toggle")});
    // Typing in the URL box reaches neither binding.
    p.h.type(QStringLiteral("urlInput"), QStringLiteral("f f"));
    QVERIFY(!p.tool->isFullScreen());
    QCOMPARE(p.engine->calls, QStringList{QStringLiteral("toggle")});
    // Focus goes back to the tool so that the following key clicks reach its bindings instead of
    // the URL box.
    p.tool->setFocus();
    QTest::keyClick(p.tool, Qt::Key_F);
    QVERIFY(p.tool->isFullScreen());
    // Full screen hides the playlist panel, and leaving it with Escape shows the panel again.
    QVERIFY(!p.h.find<QWidget>(QStringLiteral("playlistPanel"))->isVisible());
    QCOMPARE(p.tip("fullScreenButton"), QStringLiteral("退出全屏 (ESC/F11)"));
    QTest::keyClick(p.tool, Qt::Key_Escape);
    QVERIFY(!p.tool->isFullScreen());
    QVERIFY(p.h.find<QWidget>(QStringLiteral("playlistPanel"))->isVisible());
    // Taps on the picture: one toggles play, a quick second one full screen.
    QWidget* view = p.h.find<QWidget>(QStringLiteral("videoView"));
    p.engine->calls.clear();
    QTest::mouseClick(view, Qt::LeftButton);
    QCOMPARE(p.engine->calls, QStringList{QStringLiteral("toggle")});
    // 200 000 − 0 is inside the 300 000 window, so this click pairs with the first one.
    now = 200000;
    QTest::mouseClick(view, Qt::LeftButton);
    QVERIFY(p.tool->isFullScreen());
    QTest::keyClick(p.tool, Qt::Key_F11);
    QVERIFY(!p.tool->isFullScreen());
    // In the audio-only view a quick second tap only toggles play.
    p.engine->simulateLoaded(0, 5000);
    QWidget* visual = p.h.find<QWidget>(QStringLiteral("visualArea"));
    now = 1000000;
    QTest::mouseClick(visual, Qt::LeftButton);
    now = 1100000;
    QTest::mouseClick(visual, Qt::LeftButton);
    QVERIFY(!p.tool->isFullScreen());
}

// An engine error is shown with a fixed prefix before the engine's message. The queue keeps both
// items and the current index stays 0, so the failure does not skip ahead.
void TestMediaTools::engineErrorsShow()
{
    Player p;
    p.tool->addFiles(files(2));
    p.engine->simulateError(QStringLiteral("unrecognized file format"));
    QCOMPARE(Snackbar::currentText(p.tool), QStringLiteral("播放错误: unrecognized file format"));
    QCOMPARE(p.tool->queue().size(), 2);
    QCOMPARE(p.tool->queue().current(), 0);
}

// Launch arguments are set for media_player before any Player exists. The local file's name has
// spaces, quotes and a semicolon so that it must pass through unaltered. Only the first item is
// opened, and the URL item is titled clip.webm.
void TestMediaTools::launchItemsAndManyFiles()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("我的 \"歌\"; 1.mp3"));
    ToolLaunch::setArguments(QStringLiteral("media_player"), {file, QStringLiteral("http://127.0.0.1:9/v/clip.webm")});
    {
        Player p;
        QCOMPARE(p.tool->queue().size(), 2);
        QCOMPARE(p.engine->opened(), QStringList{file});
        QCOMPARE(p.tool->queue().items().at(1).title, QStringLiteral("clip.webm"));
    }
    // Taken once: the next screen starts empty.
    Player empty;
    QCOMPARE(empty.tool->queue().size(), 0);
    QElapsedTimer t;
    t.start();
    // Adding 300 files opens only the first and must finish within two seconds.
    empty.tool->addFiles(files(300));
    QCOMPARE(empty.tool->queue().size(), 300);
    QCOMPARE(empty.engine->opened().size(), 1);
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
}

// show() and a synchronous repaint() both leave prepares at 0. The engine is prepared only on a
// later turn of the event loop, and exactly once, since later repaints do not repeat it.
void TestMediaTools::engineIsPreparedAfterTheFirstFrame()
{
    auto* engine = new FakeMediaEngine;
    MediaPlayerTool tool(engine);
    tool.resize(1000, 700);
    tool.show();
    QCOMPARE(engine->prepares, 0);
    tool.repaint();  // the frame goes out first; the engine follows on the next turn
    QCOMPARE(engine->prepares, 0);
    QTRY_COMPARE(engine->prepares, 1);
    tool.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(engine->prepares, 1);
}

// No page exists straight after show(). One start tab appears later, loading the configured host,
// and the address box shows that URL.
void TestMediaTools::browserOpensStartTabAfterShowing()
{
    Browser b;
    QCOMPARE(b.backend->pages.size(), 0);  // nothing before the page shows
    QTRY_COMPARE(b.backend->pages.size(), 1);
    QCOMPARE(b.page(0)->loads, QStringList{QStringLiteral("http://127.0.0.1:9/")});
    QCOMPARE(b.tool->addressText(), QStringLiteral("http://127.0.0.1:9/"));
    QCOMPARE(b.tool->activeIndex(), 0);
}

void TestMediaTools::navigateLoadsOnActiveTab()
{
    Browser b;
    QTRY_COMPARE(b.backend->pages.size(), 1);
    b.tool->openNewTab(QStringLiteral("https://a.test/"));
    b.h->paste(QStringLiteral("addressInput"), QStringLiteral("c++ 教程"));
    b.h->key(QStringLiteral("addressInput"), Qt::Key_Return);
    QCOMPARE(b.page(1)->loads.last(), QStringLiteral("http://127.0.0.1:9/search?q=c%2B%2B%20%E6%95%99%E7%A8%8B"));
    b.h->type(QStringLiteral("addressInput"), QStringLiteral("example.com"));
    b.h->key(QStringLiteral("addressInput"), Qt::Key_Return);
    QCOMPARE(b.page(1)->loads.last(), QStringLiteral("https://example.com"));
    QCOMPARE(b.page(0)->loads.size(), 1);  // the background tab is untouched
    b.h->type(QStringLiteral("addressInput"), QStringLiteral("  "));
    b.h->key(QStringLiteral("addressInput"), Qt::Key_Return);
    QCOMPARE(b.page(1)->loads.size(), 3);
}

void TestMediaTools::closeTab_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("close");
    QTest::addColumn<QString>("expectedUrl");  // the active tab's after the close
    QTest::addColumn<int>("expectedCount");
    // Closing index 0 shifts t2 from index 2 to 1, and it stays the active page.
    QTest::newRow("left of active keeps the page") << 3 << 2 << 0 << "https://t2.test/" << 2;
    QTest::newRow("right of active") << 3 << 0 << 2 << "https://t0.test/" << 2;
    // Closing the active middle tab activates the one that slides into its index, t2.
    QTest::newRow("active middle: next slides in") << 3 << 1 << 1 << "https://t2.test/" << 2;
    QTest::newRow("active last: new last") << 3 << 2 << 2 << "https://t1.test/" << 2;
    // Closing the only tab replaces it with a fresh start tab on the configured host.
    QTest::newRow("only tab: fresh start tab") << 1 << 0 << 0 << "http://127.0.0.1:9/" << 1;
}

// The initial start tab is closed first, so its replacement, page 1, can be given the t0 address
// through finish. The other tabs are then opened, the chosen one is made active, and the page to
// be closed is tracked with a QPointer so that its deletion can be checked.
void TestMediaTools::closeTab()
{
    QFETCH(int, tabs);
    QFETCH(int, active);
    QFETCH(int, close);
    Browser b;
    QTRY_COMPARE(b.backend->pages.size(), 1);
    b.tool->closeTab(0);  // replaced by a fresh start tab
    QCOMPARE(b.tool->tabs().size(), 1);
    // Tabs t0..tN-1 by their addresses.
    b.page(1)->finish(QStringLiteral("https://t0.test/"), QStringLiteral("T0"));
    for (int i = 1; i < tabs; ++i) b.tool->openNewTab(QStringLiteral("https://t%1.test/").arg(i));
    b.tool->switchTab(active);
    QPointer<FakeBrowserPage> closing = qobject_cast<FakeBrowserPage*>(b.tool->tabs().at(close).page);
    // The log is cleared so that the first two entries after the close belong to it.
    b.backend->log.clear();
    b.tool->closeTab(close);
    QVERIFY(!closing);
    // Cache cleared, then the page released.
    QCOMPARE(b.backend->log.mid(0, 2), (QStringList{QStringLiteral("clearCache"), QStringLiteral("deleted")}));
    QTEST(int(b.tool->tabs().size()), "expectedCount");
    QTEST(b.tool->tabs().at(b.tool->activeIndex()).url, "expectedUrl");
    QTEST(b.tool->addressText(), "expectedUrl");
}

// The start tab plus nine more makes ten. A further new-tab click creates no tab and no backend
// page, shows a snackbar, and leaves the last tab active.
void TestMediaTools::eleventhTabIsRefused()
{
    Browser b;
    QTRY_COMPARE(b.backend->pages.size(), 1);
    for (int i = 1; i < 10; ++i) b.tool->openNewTab(QStringLiteral("https://t%1.test/").arg(i));
    QCOMPARE(b.tool->tabs().size(), 10);
    b.h->click(QStringLiteral("newTabButton"));
    QCOMPARE(b.tool->tabs().size(), 10);
    QCOMPARE(b.backend->pages.size(), 10);
    QCOMPARE(Snackbar::currentText(b.tool), QStringLiteral("最多只能打开 10 个标签页"));
    QCOMPARE(b.tool->activeIndex(), 9);
}

// While the first load runs, the reload button acts as stop and sends stop to the backend. A
// finished load with a blank title keeps the default tab title, and a title with markup is trimmed
// but kept as text. The lock glyph follows the scheme: lock_open for http and lock for https. The
// back button follows historyChanged. Home loads the start host, and a failed load clears the
// loading flag.
void TestMediaTools::tabEventsAndToolbar()
{
    Browser b;
    QTRY_COMPARE(b.backend->pages.size(), 1);
    FakeBrowserPage* page = b.page(0);
    auto* reload = b.h->find<QToolButton>(QStringLiteral("reloadButton"));
    QCOMPARE(reload->toolTip(), QStringLiteral("停止"));  // the first load runs
    reload->click();
    QCOMPARE(b.backend->log.last(), QStringLiteral("stop"));
    page->finish(QStringLiteral("http://plain.test/"), QStringLiteral("  "));  // blank title: kept
    QCOMPARE(b.tool->tabs().at(0).title, QStringLiteral("新标签页"));
    QCOMPARE(reload->toolTip(), QStringLiteral("刷新"));
    QCOMPARE(b.h->find<GlyphLabel>(QStringLiteral("lockIcon"))->glyphName(), QStringLiteral("lock_open"));
    page->finish(QStringLiteral("https://secure.test/"), QStringLiteral(" <b>Secure</b> "));
    QCOMPARE(b.tool->tabs().at(0).title, QStringLiteral("<b>Secure</b>"));
    QCOMPARE(b.h->find<GlyphLabel>(QStringLiteral("lockIcon"))->glyphName(), QStringLiteral("lock"));
    QCOMPARE(b.tool->addressText(), QStringLiteral("https://secure.test/"));
    QVERIFY(!b.h->find<QWidget>(QStringLiteral("backButton"))->isEnabled());
    emit page->historyChanged(true, false);
    QVERIFY(b.h->find<QWidget>(QStringLiteral("backButton"))->isEnabled());
    b.h->click(QStringLiteral("backButton"));
    QCOMPARE(b.backend->log.last(), QStringLiteral("back"));
    b.h->click(QStringLiteral("homeButton"));
    QCOMPARE(page->loads.last(), QStringLiteral("http://127.0.0.1:9/"));
    // A failed load stops the loading look.
    emit page->loadFailed();
    QCOMPARE(b.tool->tabs().at(0).loading, false);
    // Duplicating opens a second tab that loads the current URL and becomes active, so page 0's
    // next finish is a background change that must leave the address box alone.
    b.h->click(QStringLiteral("duplicateButton"));
    QCOMPARE(b.tool->tabs().size(), 2);
    QCOMPARE(b.page(1)->loads, QStringList{QStringLiteral("https://secure.test/")});
    // A background tab's address change leaves the address box alone.
    page->finish(QStringLiteral("https://elsewhere.test/"), QStringLiteral("E"));
    QCOMPARE(b.tool->addressText(), QStringLiteral("https://secure.test/"));
    QWidget* tab0 = b.h->find<QWidget>(QStringLiteral("tab0"));
    // Clicks inside tab0 to make it active. The address box then shows the URL that page 0 reached
    // while it was in the background.
    QTest::mouseClick(tab0, Qt::LeftButton, {}, QPoint(40, 19));
    QCOMPARE(b.tool->activeIndex(), 0);
    QCOMPARE(b.tool->addressText(), QStringLiteral("https://elsewhere.test/"));
}

// When the backend reports itself unavailable, the screen shows an error whose text is the
// backend's message, creates no pages, and offers retry and external buttons. Once unavailable is
// cleared, retry opens one tab and shows the pages. A backend that throws shows a different error
// title, again with the thrown message as its text.
void TestMediaTools::unavailableAndFailureScreens()
{
    {
        Browser b(QStringLiteral("以 root 身份运行时……"));
        auto* state = b.h->find<StateView>(QStringLiteral("browserState"));
        QTRY_COMPARE(state->state(), StateView::State::Error);
        QCOMPARE(state->errorTitle(), QStringLiteral("Qt WebEngine 不可用"));
        QCOMPARE(state->stateText(), QStringLiteral("以 root 身份运行时……"));
        QVERIFY(b.tool->isUnavailable());
        QCOMPARE(b.backend->pages.size(), 0);
        QVERIFY(b.h->find<QWidget>(QStringLiteral("retryButton"))->isVisible());
        QVERIFY(b.h->find<QWidget>(QStringLiteral("externalButton"))->isVisible());
        // Retry once the engine can run.
        b.backend->unavailable.clear();
        b.h->click(QStringLiteral("retryButton"));
        QCOMPARE(b.tool->tabs().size(), 1);
        QVERIFY(!b.tool->isUnavailable());
        QVERIFY(b.h->find<QWidget>(QStringLiteral("pages"))->isVisible());
    }
    Browser b({}, QStringLiteral("GPU process crashed"));
    auto* state = b.h->find<StateView>(QStringLiteral("browserState"));
    QTRY_COMPARE(state->state(), StateView::State::Error);
    QCOMPARE(state->errorTitle(), QStringLiteral("浏览器初始化失败"));
    QCOMPARE(state->stateText(), QStringLiteral("GPU process crashed"));
}

// Runs with a full QApplication, since these tests show widgets, click them and grab their pixels.
QTEST_MAIN(TestMediaTools)
#include "test_media_player_screens.moc"
