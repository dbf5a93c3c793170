// libmpv behind MediaEngine: software rendering, no audio device, sources
// made by libavfilter so no media file is needed.
#include "FixtureHttpServer.h"
#include "TestEnvironment.h"
#include "platform/MpvEngine.h"
#include "platform/MpvVideoView.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <mpv/client.h>

class TestMediaEngine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void videoReportsWidthDurationAndFrames();
    void audioOnlyHasNoWidth();
    void audioPlaysWithoutASoundDevice();
    void pauseSeekAndVolume();
    void badSourcesReportErrors_data();
    void badSourcesReportErrors();
    void locationIsOneArgument();
    void releaseWhilePlaying();

private:
    std::unique_ptr<MpvEngine> engine_;
    std::unique_ptr<QWidget> view_;
    void start()
    {
        engine_ = std::make_unique<MpvEngine>(MpvEngine::Options{QStringLiteral("null"), QString()});
        // libmpv starts on first use (here the first open, with the view
        // already waiting for it), never in the constructor.
        QVERIFY(!engine_->handle());
        view_.reset(engine_->createVideoView(nullptr));
        view_->resize(320, 240);
        view_->show();
    }
    TestEnvironment env_;
};

void TestMediaEngine::init() { start(); }

namespace {
// The furthest position an engine reported. On a loaded machine the position
// is read rarely and goes back to 0 when a file ends, so polling the current
// one could miss a short file's whole run (the files here play four seconds
// so that a report past 1.5 s comes even then).
qint64 furthest(const QSignalSpy& positions)
{
    qint64 best = 0;
    for (const QList<QVariant>& args : positions) best = std::max(best, args.at(0).toLongLong());
    return best;
}
}  // namespace

void TestMediaEngine::cleanup()
{
    view_.reset();
    engine_.reset();
}

void TestMediaEngine::videoReportsWidthDurationAndFrames()
{
    QSignalSpy widths(engine_.get(), &MediaEngine::videoWidthChanged);
    QSignalSpy positions(engine_.get(), &MediaEngine::positionChanged);
    engine_->open(QStringLiteral("av://lavfi:testsrc=size=320x240:duration=4"));
    QTRY_COMPARE_WITH_TIMEOUT(engine_->videoWidth(), 320, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(engine_->isPlaying(), 15000);
    // The width never dropped to "no picture" once the file had loaded.
    for (const QList<QVariant>& args : widths) QCOMPARE(args.at(0).toInt(), 320);
    auto* sw = view_->findChild<MpvSoftwareView*>();
    QVERIFY(sw);
    QTRY_VERIFY_WITH_TIMEOUT(!sw->frame().isNull(), 15000);
    // The test picture is colourful: not a black frame.
    const QImage frame = sw->frame();
    QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    bool colourful = false;
    for (int x = 0; x < frame.width() && !colourful; x += 8) colourful = frame.pixelColor(x, frame.height() / 3) != Qt::black;
    QVERIFY2(colourful, qPrintable(centre.name()));
    // A filter source has no duration up front; it plays its four seconds and ends.
    QTRY_VERIFY_WITH_TIMEOUT(furthest(positions) > 1500, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!engine_->isPlaying(), 15000);
}

void TestMediaEngine::audioOnlyHasNoWidth()
{
    QSignalSpy playing(engine_.get(), &MediaEngine::playingChanged);
    QSignalSpy positions(engine_.get(), &MediaEngine::positionChanged);
    engine_->open(QStringLiteral("av://lavfi:sine=duration=4"));
    QTRY_VERIFY_WITH_TIMEOUT(engine_->isPlaying(), 15000);
    QCOMPARE(engine_->videoWidth(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(furthest(positions) > 1500, 15000);
    // The end of the file ends playing; the engine does not go on by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!engine_->isPlaying(), 15000);
}

void TestMediaEngine::audioPlaysWithoutASoundDevice()
{
    // An output that cannot open here (no such sound server running): the
    // file still plays, silently, instead of failing to load.
    cleanup();
    engine_ = std::make_unique<MpvEngine>(MpvEngine::Options{QStringLiteral("jack"), QString()});
    QSignalSpy errors(engine_.get(), &MediaEngine::errorOccurred);
    QSignalSpy positions(engine_.get(), &MediaEngine::positionChanged);
    engine_->open(QStringLiteral("av://lavfi:sine=duration=4"));
    QTRY_VERIFY_WITH_TIMEOUT(engine_->isPlaying(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(furthest(positions) > 1000, 15000);
    QCOMPARE(errors.count(), 0);
}

void TestMediaEngine::pauseSeekAndVolume()
{
    engine_->open(QStringLiteral("av://lavfi:sine=duration=30"));
    QTRY_VERIFY_WITH_TIMEOUT(engine_->isPlaying(), 15000);
    engine_->togglePause();
    QTRY_VERIFY_WITH_TIMEOUT(!engine_->isPlaying(), 5000);
    engine_->seekMs(12000);
    QTRY_VERIFY_WITH_TIMEOUT(engine_->positionMs() >= 11900, 10000);
    engine_->setVolume(30);
    QTRY_COMPARE_WITH_TIMEOUT(engine_->volume(), 30.0, 5000);
    engine_->setRate(1.5);
    double speed = 0;
    QTRY_VERIFY_WITH_TIMEOUT(mpv_get_property(engine_->handle(), "speed", MPV_FORMAT_DOUBLE, &speed) >= 0 && speed == 1.5, 5000);
    // A new open plays even though the last file was paused.
    engine_->open(QStringLiteral("av://lavfi:sine=duration=30"));
    QTRY_VERIFY_WITH_TIMEOUT(engine_->isPlaying(), 15000);
}

void TestMediaEngine::badSourcesReportErrors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text renamed .mp4") << "text";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("deleted after queuing") << "missing";
    QTest::newRow("404 address") << "404";
}

void TestMediaEngine::badSourcesReportErrors()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    FixtureHttpServer server;
    server.on("GET", QStringLiteral("/clip.mp4"), FixtureHttpServer::Reply::text("gone", 404));
    QString location = dir.filePath(QStringLiteral("clip.mp4"));
    if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
        QFile f(location);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text")) f.write(QByteArray("this is not a video\n").repeated(200));
    }
    if (kind == QLatin1String("404")) location = server.url(QStringLiteral("/clip.mp4"));
    QSignalSpy errors(engine_.get(), &MediaEngine::errorOccurred);
    engine_->open(location);
    QVERIFY(errors.wait(15000));
    QVERIFY(!errors.first().at(0).toString().isEmpty());
    QVERIFY(!engine_->isPlaying());
    // The engine is still usable afterwards.
    engine_->open(QStringLiteral("av://lavfi:sine=duration=5"));
    QTRY_VERIFY_WITH_TIMEOUT(engine_->isPlaying(), 15000);
}

namespace {
// One channel of 16-bit silence at 8 kHz: the smallest real media file.
void writeWav(const QString& path, int seconds)
{
    const quint32 rate = 8000, data = rate * 2 * quint32(seconds);
    QByteArray b;
    auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&b](quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    b.append("RIFF");
    u32(36 + data);
    b.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b.append("data");
    u32(data);
    b.append(QByteArray(int(data), '\0'));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}
}  // namespace

void TestMediaEngine::locationIsOneArgument()
{
    // Blanks, quotes, a semicolon and CJK reach the engine unchanged as one
    // location, never as a command line: the file is found and plays.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a b \"c\" 'd'; stop; 视频.wav"));
    writeWav(path, 3);
    QSignalSpy errors(engine_.get(), &MediaEngine::errorOccurred);
    engine_->open(path);
    QTRY_COMPARE_WITH_TIMEOUT(engine_->durationMs(), qint64(3000), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(engine_->isPlaying(), 15000);
    char* opened = mpv_get_property_string(engine_->handle(), "path");
    QCOMPARE(QString::fromUtf8(opened), path);
    mpv_free(opened);
    QCOMPARE(errors.size(), 0);
}

void TestMediaEngine::releaseWhilePlaying()
{
    engine_->open(QStringLiteral("av://lavfi:testsrc=size=320x240:duration=20"));
    QTRY_VERIFY_WITH_TIMEOUT(engine_->isPlaying(), 15000);
    engine_->release();
    QVERIFY(!engine_->handle());
    // Later calls do nothing (nor start libmpv again), and the view outlives
    // the engine safely.
    engine_->open(QStringLiteral("av://lavfi:sine=duration=1"));
    engine_->togglePause();
    engine_->prepare();
    QVERIFY(!engine_->handle());
    view_->repaint();
}

QTEST_MAIN(TestMediaEngine)
#include "test_media_engine.moc"
