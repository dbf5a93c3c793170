// The image workshop, QR generator and QR scanner screens driven offscreen.
#include "ScreenHarness.h"
#include "TestEnvironment.h"
#include "controller/SettingsController.h"
#include "logic/security/hash_generator.h"
#include "logic/imaging/image_kernel.h"
#include "logic/imaging/qr_code.h"
#include "platform/UrlLauncher.h"
#include "tools/image/image_processor.h"
#include "tools/image/qr_generator.h"
#include "tools/network/qrcode_scanner.h"

#include "ui/kit/Snackbar.h"
#include "ui/kit/WorkerRunner.h"
#include <QCheckBox>
#include <QDir>
#include <QThreadPool>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// Returns the written path, or an empty QString when the writer fails. The encoding comes from the
// format argument, not from the file name, so a name such as "photo.JPG" still yields a JPEG file.
QString writeImage(const QTemporaryDir& dir, const QString& name, const QImage& img, const char* format)
{
    const QString path = dir.filePath(name);
    QImageWriter w(path, format);
    return w.write(img) ? path : QString();
}

// Red rises with x and green with y, while blue stays at 128, so every pixel position differs and
// crops and resizes stay distinguishable. Integer division truncates: for w = 400, x = 200 gives
// red 200*255/400 = 127.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return img;
}
}  // namespace

class ImageToolsTest : public QObject {
    Q_OBJECT
    TestEnvironment env;

    // qobject_cast yields null when the harness screen is not an ImageProcessorTool. Callers
    // dereference the result without a check, so the harness must be built with "image_processor".
    static ImageProcessorTool* workshop(const ScreenHarness& h) { return qobject_cast<ImageProcessorTool*>(h.screen()); }

private slots:
    // Runs once before the first test function, so every screen built later starts with animations
    // off.
    void initTestCase() { SettingsController::instance().setAnimationsEnabled(false); }
    void workshopLoadAndEdit();
    void workshopErrors();
    void workshopSaveAndRestore();
    void generator();
    void scanner();
};

void ImageToolsTest::workshopLoadAndEdit()
{
    QTemporaryDir dir;
    const QString path = writeImage(dir, QStringLiteral("photo.JPG"), gradient(400, 300), "jpeg");
    ScreenHarness h(QStringLiteral("image_processor"));
    ImageProcessorTool* tool = workshop(h);
    tool->openFile(path);
    // Loading and editing finish only once the harness reports idle, so each action is followed by
    // waitIdle before any assertion.
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->workingImage().size(), QSize(400, 300));
    QCOMPARE(h.find<QComboBox>("formatCombo")->currentText(), QStringLiteral("JPEG"));
    QCOMPARE(h.text("resizeWidth"), QStringLiteral("400"));
    QCOMPARE(h.text("cropHeight"), QStringLiteral("300"));
    // The digests describe the current PNG bytes, whatever the output format.
    QCOMPARE(tool->currentBytes(), imaging::encodePng(tool->workingImage()));
    QCOMPARE(tool->meta().sha256, hash_generator::hashBytes(hash_generator::Algorithm::Sha256, tool->currentBytes()));
    QCOMPARE(tool->meta().formatLabel, QStringLiteral("JPEG"));
    QCOMPARE(h.text("infoDimensions"), QStringLiteral("400 x 300"));

    // Keep ratio follows user edits of either field.
    h.type("resizeWidth", "200");
    // The ratio comes from the loaded 400x300 image: 200*300/400 = 150, and then 75*400/300 = 100.
    QCOMPARE(h.text("resizeHeight"), QStringLiteral("150"));
    h.type("resizeHeight", "75");
    QCOMPARE(h.text("resizeWidth"), QStringLiteral("100"));
    // Retyping 200 puts the height back to 150, so the resize below yields 200x150.
    h.type("resizeWidth", "200");
    h.click("resizeButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->workingImage().size(), QSize(200, 150));
    QCOMPARE(h.text("cropWidth"), QStringLiteral("200"));
    // The MD5 is compared against a fresh PNG encoding of the pixels, not the source JPEG bytes.
    // After a resize the metadata is recomputed while the file name stays the source's.
    QCOMPARE(tool->meta().md5, hash_generator::hashBytes(hash_generator::Algorithm::Md5, imaging::encodePng(tool->workingImage())));
    QCOMPARE(tool->meta().fileName, QStringLiteral("photo.JPG"));

    // Centred 16:9 crop, then the format choice relabels without touching the pixels.
    h.click("aspect_3");
    h.click("aspectCropButton");
    QVERIFY(h.waitIdle());
    // 200 wide at 16:9 gives 200*9/16 = 112.5, and the expected 113 shows the height is rounded,
    // not truncated.
    QCOMPARE(tool->workingImage().size(), QSize(200, 113));
    QCOMPARE(h.text("resizeHeight"), QStringLiteral("113"));
    const QByteArray before = tool->currentBytes();
    auto* format = h.find<QComboBox>("formatCombo");
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it by hand to reach the tool's handler.
    format->setCurrentIndex(2);
    emit format->activated(2);
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->meta().formatLabel, QStringLiteral("BMP"));
    // currentBytes is the PNG encoding of the pixels, so changing the output format leaves it
    // byte-for-byte the same.
    QCOMPARE(tool->currentBytes(), before);

    // Coordinate crop with clamping.
    h.type("cropX", "150");
    // A non-numeric Y and a width beyond int range still succeed. The width is clamped to what
    // remains right of X: 200 - 150 = 50, giving 50x10.
    h.type("cropY", "abc");
    h.type("cropWidth", "99999999999");
    h.type("cropHeight", "10");
    h.click("cropButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->workingImage().size(), QSize(50, 10));
    QVERIFY(tool->errorText().isEmpty());
}

void ImageToolsTest::workshopErrors()
{
    QTemporaryDir dir;
    ScreenHarness h(QStringLiteral("image_processor"));
    ImageProcessorTool* tool = workshop(h);
    // Placeholder errors: not an image, an empty file.
    QFile bad(dir.filePath(QStringLiteral("bad.png")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    tool->openFile(bad.fileName());
    QVERIFY(h.waitIdle());
    // Bytes that do not decode show the placeholder error and leave no working image.
    QCOMPARE(h.text("placeholderError"), QStringLiteral("无法解析所选图片"));
    QVERIFY(tool->workingImage().isNull());

    tool->openFile(writeImage(dir, QStringLiteral("a.png"), gradient(40, 30), "png"));
    QVERIFY(h.waitIdle());
    const QSize size(40, 30);
    // Each case sets one field to a bad value, presses one button and expects that exact error
    // text.
    struct Case {
        const char* field;
        const char* value;
        const char* button;
        QString error;
    } cases[] = {
        {"resizeWidth", "0", "resizeButton", QStringLiteral("请输入有效的缩放尺寸")},
        {"resizeWidth", "-5", "resizeButton", QStringLiteral("请输入有效的缩放尺寸")},
        {"resizeWidth", "60000", "resizeButton", QStringLiteral("缩放尺寸过大")},
        {"cropWidth", "", "cropButton", QStringLiteral("请输入有效的裁剪范围")},
        {"cropWidth", "abc", "cropButton", QStringLiteral("请输入有效的裁剪范围")},
    };
    for (const Case& c : cases) {
        // Every iteration first resets the fields. Keep ratio is off so typing a width leaves the
        // height alone, and the crop width is set back to a valid 40.
        h.find<QCheckBox>("keepRatio")->setChecked(false);
        h.type("resizeWidth", "40");
        h.type("resizeHeight", "60000");
        h.type("cropWidth", "40");
        h.type(c.field, c.value);
        // For the width cases other than 60000, the height is put back to 30 so that only the
        // width is invalid. The 60000 case keeps the oversized height too.
        if (QLatin1String(c.field) == QLatin1String("resizeWidth") && QLatin1String(c.value) != QLatin1String("60000"))
            h.type("resizeHeight", "30");
        h.click(c.button);
        QVERIFY(h.waitIdle());
        QCOMPARE(tool->errorText(), c.error);
        // Every rejected edit leaves the loaded 40x30 image unchanged.
        QCOMPARE(tool->workingImage().size(), size);
        QVERIFY(h.find("errorCard")->isVisibleTo(tool));
    }
    // A successful edit clears the error.
    h.type("cropWidth", "20");
    h.click("cropButton");
    QVERIFY(h.waitIdle());
    QVERIFY(tool->errorText().isEmpty());
    QVERIFY(!h.find("errorCard")->isVisibleTo(tool));
}

void ImageToolsTest::workshopSaveAndRestore()
{
    QTemporaryDir dir;
    const QString path = writeImage(dir, QStringLiteral("photo.jpg"), gradient(120, 80), "jpeg");
    ScreenHarness h(QStringLiteral("image_processor"));
    ImageProcessorTool* tool = workshop(h);
    tool->openFile(path);
    QVERIFY(h.waitIdle());
    h.type("resizeWidth", "60");
    h.click("resizeButton");
    QVERIFY(h.waitIdle());

    // The suggested name, then a save in BMP.
    auto* format = h.find<QComboBox>("formatCombo");
    format->setCurrentIndex(2);
    emit format->activated(2);
    QVERIFY(h.waitIdle());
    QString suggested;
    // The dialog is replaced by a recorder that returns an empty path, so no file is chosen. The
    // suggestion is the source's base name plus "_edited" with the chosen format's extension:
    // photo.jpg becomes photo_edited.bmp.
    tool->saveDialog = [&](QWidget*, const QString& s, const QString&) {
        suggested = s;
        return QString();
    };
    h.click("saveButton");
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("photo_edited.bmp"));

    const QString out = dir.filePath(QStringLiteral("photo_edited.bmp"));
    // saveTo writes to the given path without asking through saveDialog.
    tool->saveTo(out);
    QVERIFY(h.waitIdle());
    QFile saved(out);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // BMP files begin with the two bytes "BM".
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(tool->meta().filePath, QFileInfo(out).absoluteFilePath());
    // After a save, the path and SHA-1 describe the written BMP file, not the PNG bytes used
    // before.
    QCOMPARE(tool->meta().sha1, hash_generator::hashBytes(hash_generator::Algorithm::Sha1, bytes));
    QCOMPARE(Snackbar::currentText(tool), QStringLiteral("已保存到 ") + QFileInfo(out).absoluteFilePath());
    // "系统打开" opens the saved file now.
    QUrl opened;
    // The handler records the URL and reports success. It is cleared right after the click so
    // later code does not inherit it.
    UrlLauncher::setHandler([&](const QUrl& u) {
        opened = u;
        return true;
    });
    h.click("openButton");
    UrlLauncher::setHandler(nullptr);
    QCOMPARE(opened, QUrl::fromLocalFile(QFileInfo(out).absoluteFilePath()));

#ifdef Q_OS_UNIX
    // A folder that cannot be written.
    if (geteuid() != 0) {
        const QString ro = dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkdir(ro));
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        tool->saveTo(ro + QStringLiteral("/x.bmp"));
        QVERIFY(h.waitIdle());
        QVERIFY(tool->errorText().startsWith(QStringLiteral("保存失败: ")));
        // Write permission is restored so QTemporaryDir can delete the folder when it goes out of
        // scope.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
#endif
    // Missing parent folders are not created; the save fails with the same error prefix.
    tool->saveTo(dir.filePath(QStringLiteral("no/such/folder/x.bmp")));
    QVERIFY(h.waitIdle());
    QVERIFY(tool->errorText().startsWith(QStringLiteral("保存失败: ")));

    // Restore brings back the source's size, fields and format.
    h.click("resetButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->workingImage().size(), QSize(120, 80));
    QCOMPARE(h.text("resizeWidth"), QStringLiteral("120"));
    QCOMPARE(format->currentText(), QStringLiteral("JPEG"));
    QVERIFY(tool->errorText().isEmpty());
    // A deleted source leaves everything as it is.
    h.type("cropWidth", "30");
    h.click("cropButton");
    QVERIFY(h.waitIdle());
    // With the source gone, restore changes nothing, so the 30-wide crop stays.
    QVERIFY(QFile::remove(path));
    h.click("resetButton");
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->workingImage().width(), 30);
}

void ImageToolsTest::generator()
{
    ScreenHarness h(QStringLiteral("qr_generator"));
    auto* tool = qobject_cast<QrGeneratorTool*>(h.screen());
    QVERIFY(h.waitIdle());
    // The screen starts with sample text, so a matrix exists before any input.
    QVERIFY(tool->matrix());  // the sample address
    QVERIFY(h.find("qrPainter")->isVisibleTo(tool));

    h.paste("qrText", "hello");
    // Index 1 selects version 1, which is 21x21 modules.
    h.find<QComboBox>("versionCombo")->setCurrentIndex(1);
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->matrix()->count, 21);
    QCOMPARE(h.text("previewTitle"), QStringLiteral("QR 预览  (21×21)"));
    h.click("copyTextButton");
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, qr_code::toBlockText(*tool->matrix()));
    // There is one line per module row with no trailing newline; one would make split return 22
    // parts.
    QCOMPARE(copied.split(QLatin1Char('\n')).size(), 21);
    QCOMPARE(Snackbar::currentText(tool), QStringLiteral("已复制文本二维码"));

    // Colours only repaint.
    const qr_code::Matrix* before = tool->matrix();
    // Only the pointer is compared: the same matrix object afterwards shows the colour change did
    // not re-encode.
    QTest::mouseClick(h.find("foregroundSwatches"), Qt::LeftButton, {}, QPoint(4 + 2 * 40 + 14, 18));
    QVERIFY(h.waitIdle());
    QCOMPARE(tool->matrix(), before);

    // Too long for version 1 at H: an error and no image.
    h.find<QComboBox>("levelCombo")->setCurrentIndex(3);
    h.paste("qrText", QString(60, QLatin1Char('x')));
    QVERIFY(h.waitIdle());
    QVERIFY(!tool->matrix());
    QCOMPARE(tool->errorText(), QStringLiteral("文本超出所选版本的容量"));
    QVERIFY(!h.find("qrPainter")->isVisibleTo(tool));
    // Empty text: neither image nor error.
    h.paste("qrText", "");
    QVERIFY(h.waitIdle());
    QVERIFY(!tool->matrix());
    QVERIFY(tool->errorText().isEmpty());
}

void ImageToolsTest::scanner()
{
    QTemporaryDir dir;
    // A non-ASCII host and path check that the text survives encoding into the image and decoding
    // back unchanged, and is still classed as a URL.
    const QString text = QStringLiteral("https://例子.cn/扫描?id=42");
    const QString code = dir.filePath(QStringLiteral("code.png"));
    {
        QFile f(code);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The inner block closes the file before the scan reads it.
        f.write(imaging::encodePng(qr_code::render(*qr_code::encode(text, qr_code::Level::Q).matrix, 5)));
    }
    QImage blankImage(120, 120, QImage::Format_RGB32);
    blankImage.fill(Qt::white);
    const QString blank = writeImage(dir, QStringLiteral("blank.png"), blankImage, "png");

    // The harness is held in a unique_ptr so it can be destroyed while a scan is still running.
    auto h = std::make_unique<ScreenHarness>(QStringLiteral("qrcode_scanner"));
    auto* tool = qobject_cast<QrcodeScannerTool*>(h->screen());
    tool->scanFile(code);
    // scanFile returns while the scan is in progress, and the button shows its busy text until the
    // harness is idle.
    QVERIFY(tool->isScanning());
    QCOMPARE(h->text("scanButton"), QStringLiteral("识别中..."));
    QVERIFY(h->waitIdle());
    QCOMPARE(tool->resultText(), text);
    QCOMPARE(tool->contentType(), QStringLiteral("URL"));
    QCOMPARE(h->text("scanButton"), QStringLiteral("选择图片识别"));
    QVERIFY(tool->hasPicture());

    // No code: the notice, the result cleared, the picture kept.
    tool->scanFile(blank);
    QVERIFY(h->waitIdle());
    QVERIFY(tool->resultText().isEmpty());
    QVERIFY(tool->hasPicture());
    QCOMPARE(Snackbar::currentText(tool), QStringLiteral("未能从图片中识别到二维码"));
    // A path that does not exist gives the failure notice with its prefix.
    tool->scanFile(dir.filePath(QStringLiteral("gone.png")));
    QVERIFY(h->waitIdle());
    QVERIFY(Snackbar::currentText(tool).startsWith(QStringLiteral("图片解析失败: ")));

    // Pasted text replaces the picture.
    h->find<QTabWidget>("scanTabs")->setCurrentIndex(1);
    // The surrounding blanks are trimmed, the text is classed as a phone number, and the picture
    // is dropped.
    h->paste("pasteInput", "  +86 138 0013 8000 ");
    h->click("parseButton");
    QCOMPARE(tool->resultText(), QStringLiteral("+86 138 0013 8000"));
    QCOMPARE(tool->contentType(), QStringLiteral("电话号码"));
    QVERIFY(!tool->hasPicture());
    // Whitespace-only input is ignored, so the previous result stays.
    h->paste("pasteInput", "   ");
    h->click("parseButton");
    QCOMPARE(tool->resultText(), QStringLiteral("+86 138 0013 8000"));

    // Closing the screen while a scan runs drops its result without harm.
    tool->scanFile(code);
    // The screen is destroyed mid-scan. Then the shared pool is given up to 20 s to finish the
    // worker, and queued events are flushed so the late result arrives with no screen to update.
    h.reset();
    QVERIFY(Kit::threadPool().waitForDone(20000));
    QCoreApplication::processEvents();
}

QTEST_MAIN(ImageToolsTest)
#include "test_image_screens.moc"
