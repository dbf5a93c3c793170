// The random cinema screen against the fixture server, videos on fake engines.
#include "AsyncWait.h"
#include "FakeMediaEngine.h"
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "service/HttpService.h"
#include "service/RemoteConfigService.h"
#include "tools/image/random_cinema/random_cinema.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using Reply = FixtureHttpServer::Reply;
// Registers Reply with Qt's meta-type system, so QTest::addColumn<Reply> and QFETCH in the
// loadsAnItem table can carry whole server replies as row data.
Q_DECLARE_METATYPE(FixtureHttpServer::Reply)

namespace {
// Encodes a 40×30 picture of one colour as PNG bytes; tests compare the tool's pictureBytes() with
// png(Qt::red), so the same colour has to give the same bytes here and when the server answers.
QByteArray png(QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds a reply whose only header is Content-Type; status defaults to 200.
Reply typed(const QByteArray& contentType, const QByteArray& body, int status = 200)
{
    Reply r;
    r.status = status;
    r.headers = {{"Content-Type", contentType}};
    r.body = body;
    return r;
}

// A 302 with a Location header and no body; tests use it to check that the tool follows the
// redirect and keeps the final address.
Reply redirect(const QString& to)
{
    Reply r;
    r.status = 302;
    r.headers = {{"Location", to.toUtf8()}};
    return r;
}

// Categories of the fixture document, in the order the screen shows them.
enum Category { tests = 0, many = 1, videos = 2 };
// Sources of the "tests" category.
enum Source { caseSource = 0, escapingId = 1, localFile = 2, blankApi = 3, slowSource = 4 };

// Owns one RandomCinemaTool shown at 1000×700, with a harness over it; the factory given to the
// tool puts every FakeMediaEngine it makes into engines as a QPointer, so tests can count the
// engines made and see one turn null once the tool deletes it. Members are built in declaration
// order: engines first, so the lambda has its list, then tool, owner and finally the harness.
// Destruction runs the other way, so the harness goes before owner deletes the tool.
struct Cinema {
    QList<QPointer<FakeMediaEngine>> engines;
    // The raw pointer is set first so that owner and the harness can be initialised from it; owner
    // takes it over on the next line, so the tool is deleted with the Cinema.
    RandomCinemaTool* tool = new RandomCinemaTool([this] {
        auto* e = new FakeMediaEngine;
        engines << e;
        return e;
    });
    std::unique_ptr<RandomCinemaTool> owner{tool};
    ScreenHarness h{tool};
    Cinema()
    {
        tool->resize(1000, 700);
        tool->show();
    }
    // Jumps to a category and then to one of its sources by index, without clicks; the indices
    // count only the categories the screen shows, which is why videos is 2 although it is fourth
    // in the document.
    void open(int category, int source)
    {
        tool->goToCategory(category);
        tool->goToViewer(source);
    }
    StateView* viewer() const { return h.find<StateView>(QStringLiteral("viewerState")); }
    // Counts only the direct children of the named grid, so widgets nested inside a tile are not
    // counted; page 1 of "many" gives 8.
    int tiles(const char* grid) const
    {
        return int(h.find<QWidget>(QString::fromLatin1(grid))->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());
    }
};
}  // namespace

// All slots share one fixture server, whose routes are registered once in initTestCase; tests
// change what /api/case answers by replacing caseReply_.
class TestCinema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyUntilRefreshed();
    void categoriesAndPages();
    void loadsAnItem_data();
    void loadsAnItem();
    void mediaReplyIsNotReadPastItsHeaders();
    void staleLoadsAreDropped();
    void downloadsSaveWhatIsShown();

private:
    void fetchMediaTypes();
    QString url(const QString& path) const { return server_.url(path); }

    TestEnvironment env_;
    FixtureHttpServer server_;
    QString downloadsPath() const { return home_.path() + QStringLiteral("/Downloads"); }
    // Serves as HOME for the run, so downloads land in its "Downloads" folder and are removed with
    // it.
    QTemporaryDir home_;
    // Called for every /api/case request; each test sets it before opening a source that asks that
    // route.
    FixtureHttpServer::Handler caseReply_;
    // Counts /img/random requests; it picks the next picture's colour and shows whether a download
    // fetched the picture again.
    int randomRequests_ = 0;
    // Counts /api/slow requests; the first one gets the old item and the short delay.
    int slowAsked_ = 0;
};

void TestCinema::initTestCase()
{
    HttpService::instance().initialize();
    // Points the service host at the fixture server, so fetching the media types reads
    // /media-types.json from it.
    env_.writeRaw(QStringLiteral("service_host_config"), server_.origin());
    // The downloads folder of this test: "Downloads" in a home of its own.
    qputenv("HOME", QFile::encodeName(home_.path()));
    // If HOME is not honoured, this fails in initTestCase and stops the whole run before any
    // download test writes outside the temporary home.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), downloadsPath());

    QJsonArray testSources;
    // Each source's name is its id plus " 源", which is the text that sourceTitle later shows, for
    // example "clips 源".
    auto source = [](const QString& id, const QString& api, const QString& thumb = {}) {
        return QJsonObject{{"id", id}, {"name", id + QStringLiteral(" 源")}, {"description", "说明"}, {"api_url", api},
                           {"thumbnail_url", thumb}};
    };
    // Five sources in the order of the Source enum: a usable one, one whose id holds path parts, a
    // file: api_url, an empty api_url and a delayed one.
    testSources << source("case", url("/api/case"), url("/img/thumb.png")) << source("../../x", url("/api/pic"))
                << source("local", "file:///etc/passwd") << source("blank", "") << source("slow", url("/api/slow"));
    QJsonArray manySources;
    // 17 sources at 8 tiles a page give three pages of 8, 8 and 1, so s8 opens page 2 and s16 is
    // alone on page 3.
    for (int i = 0; i < 17; ++i) manySources << source(QStringLiteral("s%1").arg(i), url("/api/case"));
    // "off" is marked disabled and the screen drops it, leaving tests, many and video at shown
    // indices 0, 1 and 2.
    const QJsonObject doc{
        {"categories",
         QJsonArray{QJsonObject{{"id", "tests"}, {"name", "测试"}, {"subcategories", testSources}},
                    QJsonObject{{"id", "off"}, {"name", "停用"}, {"enabled", false}, {"subcategories", testSources}},
                    QJsonObject{{"id", "many"}, {"name", "很多"}, {"subcategories", manySources}},
                    QJsonObject{{"id", "video"}, {"name", "视频"},
                                {"subcategories", QJsonArray{source("clips", url("/api/clip"))}}}}}};
    server_.on("GET", "/media-types.json", Reply::json(QJsonDocument(doc).toJson()));
    // Forwards to caseReply_ at request time, so a handler set after this registration still takes
    // effect.
    server_.on("GET", "/api/case", [this](const FixtureHttpServer::Request& r) { return caseReply_(r); });
    server_.on("GET", "/img/thumb.png", typed("image/png", png(Qt::darkCyan)));
    server_.on("GET", "/img/a.png", typed("image/png", png(Qt::red)));
    // Every request answers a new picture, as a random source does.
    server_.on("GET", "/api/pic", redirect(url("/img/random")));
    server_.on("GET", "/img/random", [this](const FixtureHttpServer::Request&) {
        ++randomRequests_;
        // The hue moves 70 degrees per request (70, 140, 210, …), so two requests in a row give
        // different bytes.
        return typed("image/png", png(QColor::fromHsv((randomRequests_ * 70) % 360, 200, 200)));
    });
    server_.on("GET", "/api/clip", Reply::json("{\"data\":{\"url\":\"" + url("/media/clip").toUtf8() + "\"}}"));
    // 300 000 'v' bytes with a generic content type; the video download is compared with exactly
    // these bytes.
    server_.on("GET", "/media/clip", typed("application/octet-stream", QByteArray(300000, 'v')));
}

// Blocks until RemoteConfigService calls back from its fetch and ignores the result; ctx only has
// to outlive the wait.
void TestCinema::fetchMediaTypes()
{
    QObject ctx;
    QVERIFY(awaitCallback<bool>([&](auto done) {
        RemoteConfigService::instance().fetchMediaTypes(&ctx, [done](const std::optional<MediaTypes>&) { done(true); });
    }));
}

void TestCinema::emptyUntilRefreshed()
{
    // Starts from the bundled document, which has no sources, so the screen first shows the empty
    // state.
    RemoteConfigService::instance().resetForTest();  // the bundled document: no sources
    Cinema c;
    auto* state = c.h.find<StateView>(QStringLiteral("categoriesState"));
    QCOMPARE(state->state(), StateView::State::Empty);
    QCOMPARE(state->stateText(), QStringLiteral("暂无媒体源"));
    c.h.click(QStringLiteral("refreshTypesButton"));
    // The refresh is asynchronous, so the state is polled until the fetched categories appear.
    QTRY_COMPARE(state->state(), StateView::State::Content);
    // The second shown card is "很多", because the disabled category is skipped.
    QCOMPARE(c.tiles("categoryGrid"), 3);  // the disabled one is left out
    QCOMPARE(c.h.find<QWidget>(QStringLiteral("category1"))->accessibleName(), QStringLiteral("很多"));
}

void TestCinema::categoriesAndPages()
{
    fetchMediaTypes();
    Cinema c;
    QWidget* card = c.h.find<QWidget>(QStringLiteral("category1"));
    // A real mouse click on the card's centre, so the card's own click handling is what opens the
    // category.
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    QCOMPARE(c.tool->view(), RandomCinemaTool::View::subcategories);
    QCOMPARE(c.h.text(QStringLiteral("categoryTitle")), QStringLiteral("很多"));
    // 17 sources at 8 a page: ⌈17/8⌉ = 3.
    QCOMPARE(c.h.text(QStringLiteral("pageText")), QStringLiteral("1 / 3"));
    QCOMPARE(c.tiles("sourceGrid"), 8);
    QVERIFY(!c.h.find<QWidget>(QStringLiteral("previousPageButton"))->isEnabled());
    c.h.click(QStringLiteral("nextPageButton"));
    QCOMPARE(c.h.text(QStringLiteral("pageText")), QStringLiteral("2 / 3"));
    // Source names run across pages, so source8, the ninth source, is the first tile of page 2.
    QVERIFY(c.h.has(QStringLiteral("source8")));
    c.h.click(QStringLiteral("pageChip3"));
    QTRY_COMPARE(c.tool->page(), 3);
    // Page 3 holds 17 − 16 = 1 tile, and it is the last page, so next is disabled.
    QCOMPARE(c.tiles("sourceGrid"), 1);
    QVERIFY(c.h.has(QStringLiteral("source16")));
    QVERIFY(!c.h.find<QWidget>(QStringLiteral("nextPageButton"))->isEnabled());
    QVERIFY(c.h.find<QAbstractButton>(QStringLiteral("pageChip3"))->isChecked());

    // One page: no page number and no pager. Back goes up one level at a time.
    c.h.click(QStringLiteral("sourcesBackButton"));
    QCOMPARE(c.tool->view(), RandomCinemaTool::View::categories);
    // The video category has one source, so the page text and the pager are hidden.
    c.tool->goToCategory(videos);
    QVERIFY(!c.h.find<QWidget>(QStringLiteral("pageText"))->isVisible());
    QVERIFY(!c.h.find<QWidget>(QStringLiteral("pager"))->isVisible());
    c.tool->goToViewer(0);
    QCOMPARE(c.h.text(QStringLiteral("sourceTitle")), QStringLiteral("clips 源"));
    c.h.click(QStringLiteral("viewerBackButton"));
    QCOMPARE(c.tool->view(), RandomCinemaTool::View::subcategories);
    // Leaving the viewer goes back to the source list on page 1.
    QCOMPARE(c.tool->page(), 1);
}

// Each row gives the source to open and, for the usable source, what /api/case answers. "connect"
// is expected for HTTP errors and for a file: api_url; "extract" is expected when the answer has
// no usable address: a list of strings, text without an address, a file: address, or an address
// nested 10 000 objects deep. An empty api_url gives neither an address nor an error.
void TestCinema::loadsAnItem_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("address");  // the item's address, or "" with an error
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("video");

    const QString a = url("/img/a.png");
    const QString connect = QStringLiteral("Exception: 无法连接到媒体源");
    const QString extract = QStringLiteral("Exception: 无法从响应中提取媒体链接");
    QTest::newRow("data object walked") << int(caseSource)
        << Reply::json("{\"code\":0,\"data\":{\"pic\":\"" + a.toUtf8() + "\"}}") << a << QString() << false;
    QTest::newRow("plain text address") << int(caseSource) << typed("text/plain", " " + a.toUtf8() + "\n") << a << QString() << false;
    QTest::newRow("JSON sent as html") << int(caseSource) << typed("text/html", "{\"img\":\"" + a.toUtf8() + "\"}") << a
                                       << QString() << false;
    QTest::newRow("picture after a redirect") << int(caseSource) << redirect(a) << a << QString() << false;
    // A .webm address counts as video even in the tests category, and it goes to an engine.
    QTest::newRow("webm outside the video category") << int(caseSource)
        << Reply::json("{\"url\":\"http://127.0.0.1:9/v.webm\"}") << QStringLiteral("http://127.0.0.1:9/v.webm") << QString() << true;
    QTest::newRow("list of address texts") << int(caseSource) << Reply::json("{\"list\":[\"" + a.toUtf8() + "\"]}")
                                           << QString() << extract << false;
    QTest::newRow("text without address") << int(caseSource) << Reply::text("今天没有图片") << QString() << extract << false;
    QTest::newRow("file address in reply") << int(caseSource) << Reply::json("{\"url\":\"file:///etc/passwd\"}") << QString()
                                           << extract << false;
    QTest::newRow("10 000 deep reply") << int(caseSource)
        << Reply::json(QByteArray("{\"a\":").repeated(10000) + "\"" + a.toUtf8() + "\"" + QByteArray("}").repeated(10000))
        << QString() << extract << false;
    QTest::newRow("404") << int(caseSource) << Reply::text("missing", 404) << QString() << connect << false;
    QTest::newRow("500") << int(caseSource) << Reply::text("broken", 500) << QString() << connect << false;
    // Reply() is never served: the check in loadsAnItem is that no /api request reaches the server
    // for this source.
    QTest::newRow("file: api_url not requested") << int(localFile) << Reply() << QString() << connect << false;
    QTest::newRow("no api_url") << int(blankApi) << Reply() << QString() << QString() << false;
}

// Installs the row's reply, opens the source, waits for the load to end and the harness to be
// idle, and then checks the address, the error and the video flag against the viewer's state, the
// engines and the picture.
void TestCinema::loadsAnItem()
{
    QFETCH(int, source);
    QFETCH(Reply, reply);
    QFETCH(QString, address);
    QFETCH(QString, error);
    QFETCH(bool, video);
    fetchMediaTypes();
    // Captured by value, since reply is local to this row.
    caseReply_ = [reply](const FixtureHttpServer::Request&) { return reply; };
    // Clears the log so that the /api check below sees only this row's requests.
    server_.clearLog();
    Cinema c;
    c.open(tests, source);
    QTRY_VERIFY(!c.tool->isLoading());
    QVERIFY(c.h.waitIdle());
    QCOMPARE(c.tool->mediaAddress(), address);
    QCOMPARE(c.tool->errorMessage(), error);
    QCOMPARE(c.tool->isVideo(), video);
    StateView* viewer = c.viewer();
    // Three outcomes: an error with a visible retry button, the "无内容" state when there is neither
    // an address nor an error, or content.
    if (!error.isEmpty()) {
        QCOMPARE(viewer->state(), StateView::State::Error);
        QCOMPARE(viewer->stateText(), error);
        QVERIFY(viewer->retryButton()->isVisible());
    } else if (address.isEmpty()) {
        QCOMPARE(viewer->stateText(), QStringLiteral("无内容"));
    } else {
        QCOMPARE(viewer->state(), StateView::State::Content);
    }
    if (source != caseSource) {
        for (const auto& r : server_.requests()) QVERIFY2(!r.path.startsWith(QLatin1String("/api")), qPrintable(r.path));
    }
    if (video) {
        // A video row makes exactly one engine and opens it on the address; a picture row makes
        // none.
        QCOMPARE(c.engines.size(), 1);
        QCOMPARE(c.engines[0]->opened(), QStringList{address});
        QVERIFY(c.h.find<QWidget>(QStringLiteral("videoControls"))->isVisible());
    } else {
        QVERIFY(c.engines.isEmpty());
    }
    if (!address.isEmpty() && !video) {
        // Picture rows all end at /img/a.png, which is served red.
        QTRY_COMPARE(c.tool->pictureBytes(), png(Qt::red));
        QVERIFY(c.h.find<QWidget>(QStringLiteral("pictureImage"))->isVisible());
        QVERIFY(c.h.find<QWidget>(QStringLiteral("downloadButton"))->isEnabled());
    }
    // Retry asks again.
    if (!error.isEmpty() && source == caseSource) {
        const int before = server_.requestCount();
        viewer->retryButton()->click();
        QTRY_VERIFY(server_.requestCount() > before);
    }
}

// The body is 20 chunks of 64 KiB, 500 ms apart, about 10 s in all, so finishing under 5 s shows
// the tool chooses video from the redirected reply's headers without waiting for its body.
// Refreshing must then delete the first engine and make a second, and going back deletes the
// second.
void TestCinema::mediaReplyIsNotReadPastItsHeaders()
{
    fetchMediaTypes();
    // A video behind a redirect whose body would take ten seconds to arrive.
    Reply slow = typed("video/mp4", {});
    for (int i = 0; i < 20; ++i) slow.chunks << QByteArray(64 * 1024, 'm');
    slow.delayBetweenChunksMs = 500;
    server_.on("GET", "/media/big.mp4", slow);
    caseReply_ = [this](const FixtureHttpServer::Request&) { return redirect(url("/media/big.mp4")); };
    Cinema c;
    QElapsedTimer clock;
    clock.start();
    c.open(tests, caseSource);
    // 8000 ms leaves room past the 5 s bound, so a slow load fails on the elapsed check and prints
    // its time.
    QTRY_VERIFY_WITH_TIMEOUT(!c.tool->isLoading(), 8000);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(c.tool->mediaAddress(), url("/media/big.mp4"));  // the final address
    QVERIFY(c.tool->isVideo());
    QCOMPARE(c.engines.size(), 1);
    QCOMPARE(c.engines[0]->opened(), QStringList{url("/media/big.mp4")});

    // Refreshing makes a new engine; going back releases it.
    c.h.click(QStringLiteral("refreshButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!c.tool->isLoading(), 8000);
    QCOMPARE(c.engines.size(), 2);
    QVERIFY(!c.engines[0]);
    QCOMPARE(c.tool->player(), c.engines[1].data());
    c.tool->goBack();
    QVERIFY(!c.engines[1]);
    QVERIFY(!c.tool->player());
}

// Two parts: a refresh must hide the earlier, slower load's answer, and an answer that arrives
// after the viewer was left must change nothing.
void TestCinema::staleLoadsAreDropped()
{
    fetchMediaTypes();
    const QString oldItem = url("/img/old.png"), newItem = url("/img/a.png");
    // The first answer comes after the second.
    slowAsked_ = 0;
    server_.on("GET", "/api/slow", [this, oldItem, newItem](const FixtureHttpServer::Request&) {
        Reply r = Reply::json("{\"url\":\"" + (slowAsked_ == 0 ? oldItem : newItem).toUtf8() + "\"}");
        // Post-increment: the first request waits 300 ms and later ones 900 ms.
        r.delayBeforeHeadersMs = slowAsked_++ == 0 ? 300 : 900;
        return r;
    });
    server_.on("GET", "/img/old.png", typed("image/png", png(Qt::blue)));
    {
        Cinema c;
        c.open(tests, slowSource);
        QTRY_COMPARE(slowAsked_, 1);
        c.h.click(QStringLiteral("refreshButton"));
        QElapsedTimer clock;
        clock.start();
        // The first answer arrives about 300 ms after it was asked, while the refresh's request is
        // still waiting out its 900 ms, so for roughly 600 ms the old item is available and must
        // never become the address.
        while (c.tool->mediaAddress() != newItem && clock.elapsed() < 8000) {
            QVERIFY(c.tool->mediaAddress() != oldItem);
            QTest::qWait(10);
        }
        QCOMPARE(c.tool->mediaAddress(), newItem);
        QTRY_COMPARE(c.tool->pictureBytes(), png(Qt::red));
    }
    // A load that ends after the viewer was left changes nothing.
    slowAsked_ = 0;
    // Here /api/case serves only the sentinel below; its 900 ms delay outlasts the 300 ms of the
    // slow answer that was abandoned.
    caseReply_ = [](const FixtureHttpServer::Request&) {
        Reply r = Reply::json("{}");
        r.delayBeforeHeadersMs = 900;
        return r;
    };
    Cinema c;
    c.open(tests, slowSource);
    QTRY_COMPARE(slowAsked_, 1);
    c.tool->goBack();
    // A manager of its own, so the sentinel does not go through the tool's requests.
    QNetworkAccessManager other;
    QNetworkReply* sentinel = other.get(QNetworkRequest(QUrl(url("/api/case"))));  // answered after the old load's 300 ms
    QElapsedTimer clock;
    clock.start();
    // While the sentinel is pending, the abandoned answer arrives; the view and the empty address
    // and error must hold on every poll.
    while (!sentinel->isFinished() && clock.elapsed() < 8000) {
        QCOMPARE(c.tool->view(), RandomCinemaTool::View::subcategories);
        QVERIFY(c.tool->mediaAddress().isEmpty() && c.tool->errorMessage().isEmpty());
        QTest::qWait(10);
    }
    QVERIFY(sentinel->isFinished());
    QVERIFY(c.h.waitIdle());
    QCOMPARE(c.tool->view(), RandomCinemaTool::View::subcategories);
    QVERIFY(c.tool->mediaAddress().isEmpty());
    delete sentinel;
}

// Three downloads: a picture saved from the bytes already shown, a video fetched into a name made
// from its source id, and a failed download that leaves no file.
void TestCinema::downloadsSaveWhatIsShown()
{
    fetchMediaTypes();
    QDir dir(downloadsPath());
    // A picture of a source whose id would climb out of the folder.
    {
        Cinema c;
        c.open(tests, escapingId);
        QTRY_VERIFY(!c.tool->pictureBytes().isEmpty());
        // The escapingId source redirects to /img/random, and the address kept is the final one.
        QCOMPARE(c.tool->mediaAddress(), url("/img/random"));
        const QByteArray shown = c.tool->pictureBytes();
        const int asked = randomRequests_;
        c.h.click(QStringLiteral("downloadButton"));
        QTRY_VERIFY(Snackbar::currentText(c.tool).startsWith(QStringLiteral("已保存到 ")));
        const QStringList files = dir.entryList(QDir::Files);
        QVERIFY2(files.size() == 1, qPrintable(Snackbar::currentText(c.tool)));
        // The saved name is "media-" plus digits, not the source id, so it cannot contain the id's
        // path parts.
        QVERIFY2(QRegularExpression(QStringLiteral("^media-\\d+\\.jpg$")).match(files[0]).hasMatch(), qPrintable(files[0]));
        QCOMPARE(Snackbar::currentText(c.tool), QStringLiteral("已保存到 ") + QDir::toNativeSeparators(dir.filePath(files[0])));
        QFile saved(dir.filePath(files[0]));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), shown);  // not a new random picture
        // An unchanged count shows the file came from the shown bytes, not from a new request.
        QCOMPARE(randomRequests_, asked);
        QVERIFY(QFileInfo(dir.filePath(files[0])).dir() == dir);
        // Removed so the next part's count of exactly one file holds.
        QVERIFY(dir.remove(files[0]));
    }
    // A video of the video category is fetched into "<id>-<ms>.mp4".
    {
        Cinema c;
        c.open(videos, 0);
        QTRY_VERIFY(c.tool->isVideo());
        QCOMPARE(c.engines[0]->opened(), QStringList{url("/media/clip")});
        c.h.click(QStringLiteral("downloadButton"));
        QTRY_VERIFY(Snackbar::currentText(c.tool).startsWith(QStringLiteral("已保存到 ")));
        const QStringList files = dir.entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // A video file is named from the source id "clips" and a number, with .mp4.
        QVERIFY2(QRegularExpression(QStringLiteral("^clips-\\d+\\.mp4$")).match(files[0]).hasMatch(), qPrintable(files[0]));
        QFile saved(dir.filePath(files[0]));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray(300000, 'v'));
        QVERIFY(dir.remove(files[0]));
    }
    // A failed download says so and leaves no file.
    {
        // /media/gone.mp4 is not registered with the server, and the .mp4 address makes the item a
        // video that fails to download.
        caseReply_ = [this](const FixtureHttpServer::Request&) {
            return Reply::json("{\"url\":\"" + url("/media/gone.mp4").toUtf8() + "\"}");
        };
        Cinema c;
        c.open(tests, caseSource);
        QTRY_VERIFY(c.tool->isVideo());
        c.h.click(QStringLiteral("downloadButton"));
        QTRY_VERIFY(Snackbar::currentText(c.tool).startsWith(QStringLiteral("下载失败: ")));
        // Hidden is included so that a hidden partial file would also fail the check.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// Creates the application and runs every private slot of TestCinema in order.
QTEST_MAIN(TestCinema)
#include "test_random_cinema.moc"
