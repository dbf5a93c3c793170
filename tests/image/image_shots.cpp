// Renders the image tool screens, in use, in their tool pages to PNG files for
// a visual check:
//   QT_QPA_PLATFORM=offscreen build/test/tests/image_shots OUT_DIR [light|dark|black]
#include "AsyncWait.h"
#include "FixtureHttpServer.h"
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "logic/imaging/image_kernel.h"
#include "logic/imaging/qr_code.h"
#include "tools/image/image_processor.h"
#include "tools/network/qrcode_scanner.h"
#include "tools/image/random_cinema/random_cinema.h"
#include "controller/SettingsController.h"
#include "service/HttpService.h"
#include "service/RemoteConfigService.h"
#include "ui/MainWindow.h"
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <memory>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <functional>

// Declared before main so that main can end with the cinema shots defined below.
void shootCinema(ToolShotWindow& window);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);

    ToolShotWindow shotWindow(shots);
    // Each shot names the image and the tool id to open, runs fill on the screen's harness to put
    // it in use, and passes 10000 to ToolShotWindow::shot.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill) {
        shotWindow.shot(name, id, fill, 10000);
    };
    shot(QStringLiteral("qr_generator"), QStringLiteral("qr_generator"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("qrText"), QStringLiteral("https://example.com/图片工坊"));
    });
    // A small landscape "photo": sky, sun and hills.
    QTemporaryDir dir;
    // dir outlives every shot in main, so files written into it stay readable while the lambdas
    // that capture it by reference run.
    const QString photo = dir.filePath(QStringLiteral("风景.jpg"));
    {
        // A 1600 × 1000 picture: a vertical gradient first, then an antialiased sun and two
        // overlapping hill ellipses with no outline. It is saved as JPEG at quality 90.
        QImage img(1600, 1000, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, 1000);
        sky.setColorAt(0, QColor(0x4A90D9));
        sky.setColorAt(1, QColor(0xF5D7A1));
        p.fillRect(img.rect(), sky);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xFFC93C));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(1150, 330), 120, 120);
        p.setBrush(QColor(0x3E7C4A));
        p.drawEllipse(QRectF(-300, 650, 1300, 800));
        p.setBrush(QColor(0x2F6B3C));
        p.drawEllipse(QRectF(600, 720, 1400, 700));
        p.end();
        img.save(photo, "JPEG", 90);
    }
    shot(QStringLiteral("image_processor-empty"), QStringLiteral("image_processor"), [&](ScreenHarness& h) {
        // The empty state opens a path in dir that was never written. Nothing is opened if no
        // ImageProcessorTool is found.
        if (auto* tool = h.screen()->findChild<ImageProcessorTool*>()) tool->openFile(dir.filePath(QStringLiteral("missing.png")));
    });
    // Opens the photo and waits for it to load, picks an aspect and crops, waits again, then types
    // a width.
    shot(QStringLiteral("image_processor"), QStringLiteral("image_processor"), [&](ScreenHarness& h) {
        auto* tool = h.screen()->findChild<ImageProcessorTool*>();
        tool->openFile(photo);
        h.waitIdle(10000);
        h.click(QStringLiteral("aspect_3"));
        h.click(QStringLiteral("aspectCropButton"));
        h.waitIdle(10000);
        h.type(QStringLiteral("resizeWidth"), QStringLiteral("800"));
    });
    // The whole column at once: preview, edit card, facts and buttons.
    shotWindow.window().resize(1080, 1560);
    shot(QStringLiteral("image_processor-full"), QStringLiteral("image_processor"), [&](ScreenHarness& h) {
        auto* tool = h.screen()->findChild<ImageProcessorTool*>();
        tool->openFile(photo);
        h.waitIdle(10000);
        // A width of 0 is typed before resize is pressed, so the full-height shot shows the
        // screen's response to it.
        h.type(QStringLiteral("resizeWidth"), QStringLiteral("0"));
        h.click(QStringLiteral("resizeButton"));
    });
    // Back to the normal window size for the remaining shots.
    shotWindow.window().resize(1080, 760);
    // The scanner's input is a QR code: text encoded at error-correction level M, its matrix
    // rendered with a second argument of 8, and the image written as PNG bytes to wifi.png.
    const QString code = dir.filePath(QStringLiteral("wifi.png"));
    {
        QFile f(code);
        f.open(QIODevice::WriteOnly);
        f.write(imaging::encodePng(qr_code::render(*qr_code::encode(QStringLiteral("WIFI:S:Tovik 家庭网络;T:WPA;P:tovik-2024;;"), qr_code::Level::M).matrix, 8)));
    }
    shot(QStringLiteral("qrcode_scanner"), QStringLiteral("qrcode_scanner"), [&](ScreenHarness& h) {
        h.screen()->findChild<QrcodeScannerTool*>()->scanFile(code);
    });
    // Switches scanTabs to its second page, pastes text there and parses it.
    shot(QStringLiteral("qrcode_scanner-text"), QStringLiteral("qrcode_scanner"), [&](ScreenHarness& h) {
        h.find<QTabWidget>(QStringLiteral("scanTabs"))->setCurrentIndex(1);
        h.paste(QStringLiteral("pasteInput"), QStringLiteral("mailto:hello@example.com?subject=二维码"));
        h.click(QStringLiteral("parseButton"));
    });
    // The cinema shots go last and set up their own fixture server.
    shootCinema(shotWindow);
    return 0;
}

// The random cinema: categories, a source page, a picture in the viewer and a
// source that fails, served by a local fixture server.
void shootCinema(ToolShotWindow& window)
{
    // Draws a gradient scene of the given size, with a sun only when sun is true and two hills in
    // darker shades of bottom, and returns it as PNG bytes.
    auto picture = [](int width, int height, QColor top, QColor bottom, bool sun) {
        QImage img(width, height, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, height);
        sky.setColorAt(0, top);
        sky.setColorAt(1, bottom);
        p.fillRect(img.rect(), sky);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        if (sun) {
            p.setBrush(QColor(0xFFD54F));
            p.drawEllipse(QPointF(width * 0.7, height * 0.3), height * 0.12, height * 0.12);
        }
        p.setBrush(bottom.darker(160));
        p.drawEllipse(QRectF(-width * 0.2, height * 0.62, width * 0.9, height * 0.8));
        p.setBrush(bottom.darker(200));
        p.drawEllipse(QRectF(width * 0.35, height * 0.7, width, height * 0.7));
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return bytes;
    };
    // Builds a fixture reply with a single Content-Type header; status defaults to 200.
    auto typed = [](const QByteArray& type, const QByteArray& body, int status = 200) {
        FixtureHttpServer::Reply r;
        r.status = status;
        r.headers = {{"Content-Type", type}};
        r.body = body;
        return r;
    };
    FixtureHttpServer server;
    const QColor tops[] = {QColor(0x4A90D9), QColor(0xE57373), QColor(0x7E57C2), QColor(0x26A69A), QColor(0xFFB74D), QColor(0x5C6BC0)};
    const QColor bottoms[] = {QColor(0xF5D7A1), QColor(0xFFE0B2), QColor(0xF8BBD0), QColor(0xC8E6C9), QColor(0xFFF9C4), QColor(0xB3E5FC)};
    // Six thumbnails, each with its own colour pair; even indexes get a sun.
    for (int i = 0; i < 6; ++i)
        server.on("GET", QStringLiteral("/thumb/%1.png").arg(i), typed("image/png", picture(320, 380, tops[i], bottoms[i], i % 2 == 0)));
    server.on("GET", "/photo.png", typed("image/png", picture(1600, 1000, tops[0], bottoms[0], true)));
    // /api/photo answers with JSON whose data.url points at /photo.png on the same server.
    server.on("GET", "/api/photo", FixtureHttpServer::Reply::json("{\"code\":200,\"data\":{\"url\":\"" + server.url("/photo.png").toUtf8() + "\"}}"));
    const char* names[] = {"风景壁纸", "动漫插画", "城市夜景", "萌宠日常", "星空银河", "海边日落", "森林小径", "雪山湖泊", "街头摄影", "极简设计"};
    QJsonArray pictures;
    // Ten picture sources. Only index 0 uses /api/photo; the others point at /api/missing, for
    // which no reply is registered. Index 3 has no thumbnail, indexes 2, 5 and 8 have no
    // description, and sources 6 to 9 reuse thumbnails 0 to 3.
    for (int i = 0; i < 10; ++i) {
        QJsonObject s{{"id", QStringLiteral("pic%1").arg(i)}, {"name", QString::fromUtf8(names[i])},
                      {"api_url", server.url(i == 0 ? "/api/photo" : "/api/missing")}};
        if (i != 3) s["thumbnail_url"] = server.url(QStringLiteral("/thumb/%1.png").arg(i % 6));
        if (i % 3 != 2) s["description"] = QStringLiteral("每次刷新随机一张高清图片");
        pictures << s;
    }
    QJsonArray videos{QJsonObject{{"id", "clips"}, {"name", "随机短视频"}, {"api_url", server.url("/api/missing")}}};
    QJsonArray few{QJsonObject{{"id", "a"}, {"name", "表情包"}, {"api_url", server.url("/api/missing")}},
                   QJsonObject{{"id", "b"}, {"name", "头像"}, {"api_url", server.url("/api/missing")}}};
    // Three categories with 10, 1 and 2 sources, served as /media-types.json.
    const QJsonObject doc{{"categories", QJsonArray{QJsonObject{{"id", "pics"}, {"name", "随机图片"}, {"subcategories", pictures}},
                                                    QJsonObject{{"id", "video"}, {"name", "随机视频"}, {"subcategories", videos}},
                                                    QJsonObject{{"id", "fun"}, {"name", "趣味图片"}, {"subcategories", few}}}}};
    server.on("GET", "/media-types.json", FixtureHttpServer::Reply::json(QJsonDocument(doc).toJson()));
    {
        // Points service_host_config at the fixture server. The unique_ptr's scope closes the
        // store before HttpService is initialized and the media types are fetched.
        std::unique_ptr<QSettings> store(SettingsController::openStore());
        store->setValue(QStringLiteral("service_host_config"), server.origin());
    }
    HttpService::instance().initialize();
    QObject ctx;
    // Blocks until fetchMediaTypes calls back, whatever it produced, so the shots start only after
    // the fetch has finished.
    awaitCallback<bool>([&](auto done) {
        RemoteConfigService::instance().fetchMediaTypes(&ctx, [done](const std::optional<MediaTypes>&) { done(true); });
    });

    auto cinema = [](ScreenHarness& h) { return h.screen()->findChild<RandomCinemaTool*>(); };
    // Polls ready every 50 ms and gives up after 100 tries, about 5 s, then waits another 300 ms
    // in any case.
    auto settle = [](const std::function<bool()>& ready) {
        for (int i = 0; i < 100 && !ready(); ++i) QTest::qWait(50);
        QTest::qWait(300);  // thumbnails decode off the UI thread
    };
    // The categories page needs no interaction.
    window.shot(QStringLiteral("random_cinema-categories"), QStringLiteral("random_cinema"), [](ScreenHarness&) {});
    window.shot(QStringLiteral("random_cinema-sources"), QStringLiteral("random_cinema"), [&](ScreenHarness& h) {
        cinema(h)->goToCategory(0);
        QTest::qWait(1500);  // thumbnails arrive and decode off the UI thread
    });
    // Source 0 resolves through /api/photo, so the shot waits until picture bytes are present.
    window.shot(QStringLiteral("random_cinema-picture"), QStringLiteral("random_cinema"), [&](ScreenHarness& h) {
        RandomCinemaTool* tool = cinema(h);
        tool->goToCategory(0);
        tool->goToViewer(0);
        settle([tool] { return !tool->pictureBytes().isEmpty(); });
    });
    // Source 1 points at /api/missing, and the shot waits until loading stops.
    window.shot(QStringLiteral("random_cinema-error"), QStringLiteral("random_cinema"), [&](ScreenHarness& h) {
        RandomCinemaTool* tool = cinema(h);
        tool->goToCategory(0);
        tool->goToViewer(1);
        settle([tool] { return !tool->isLoading(); });
    });
}
