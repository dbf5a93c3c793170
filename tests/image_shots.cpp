// Renders the image tool screens, in use, in their tool pages to PNG files for
// a visual check:
//   QT_QPA_PLATFORM=offscreen build/test/tests/image_shots OUT_DIR [light|dark|black]
#include "ScreenHarness.h"
#include "ShotSetup.h"
#include "TestEnvironment.h"
#include "logic/image/image_kernel.h"
#include "logic/image/qr_code.h"
#include "tools/image_processor.h"
#include "tools/qrcode_scanner.h"
#include "ui/MainWindow.h"
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <functional>

// Each shot drives one tool screen in the shot window and writes the picture under the name given
// as the first argument; the screens are filled in the order written here.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const ShotSetup shots(argc, argv);

    ToolShotWindow shotWindow(shots);
    // Fixes shot's last argument at 10000, so each call names only the picture, the tool id and
    // the steps.
    auto shot = [&](const QString& name, const QString& id, const std::function<void(ScreenHarness&)>& fill) {
        shotWindow.shot(name, id, fill, 10000);
    };
    shot(QStringLiteral("qr_generator"), QStringLiteral("qr_generator"), [](ScreenHarness& h) {
        h.paste(QStringLiteral("qrText"), QStringLiteral("https://example.com/图片工坊"));
    });
    // A small landscape "photo": sky, sun and hills.
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("风景.jpg"));
    {
        // 1600×1000: a vertical sky gradient, a sun of radius 120 at (1150, 330) and two
        // overlapping hill ellipses.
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
        // Opens a path in the temporary folder that is never written.
        if (auto* tool = h.screen()->findChild<ImageProcessorTool*>()) tool->openFile(dir.filePath(QStringLiteral("missing.png")));
    });
    shot(QStringLiteral("image_processor"), QStringLiteral("image_processor"), [&](ScreenHarness& h) {
        auto* tool = h.screen()->findChild<ImageProcessorTool*>();
        tool->openFile(photo);
        // Each waitIdle lets the previous step finish, so the crop and the resize act on the
        // loaded photo.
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
        h.type(QStringLiteral("resizeWidth"), QStringLiteral("0"));
        h.click(QStringLiteral("resizeButton"));
    });
    shotWindow.window().resize(1080, 760);
    const QString code = dir.filePath(QStringLiteral("wifi.png"));
    {
        QFile f(code);
        f.open(QIODevice::WriteOnly);
        // Encodes the text at level M, renders the matrix and writes it as PNG; the scanner shot
        // reads this file.
        f.write(imaging::encodePng(qr::render(*qr::encode(QStringLiteral("WIFI:S:Tovik 家庭网络;T:WPA;P:tovik-2024;;"), qr::Level::M).matrix, 8)));
    }
    shot(QStringLiteral("qrcode_scanner"), QStringLiteral("qrcode_scanner"), [&](ScreenHarness& h) {
        h.screen()->findChild<QrcodeScannerTool*>()->scanFile(code);
    });
    shot(QStringLiteral("qrcode_scanner-text"), QStringLiteral("qrcode_scanner"), [&](ScreenHarness& h) {
        // Switches scanTabs to its second tab before pasting text to parse.
        h.find<QTabWidget>(QStringLiteral("scanTabs"))->setCurrentIndex(1);
        h.paste(QStringLiteral("pasteInput"), QStringLiteral("mailto:hello@example.com?subject=二维码"));
        h.click(QStringLiteral("parseButton"));
    });
    return 0;
}
