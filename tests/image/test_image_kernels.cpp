// Image workshop and QR kernels, and the image and qr subcommands.
#include "CliRunner.h"
#include "logic/image/random_cinema.h"
#include "logic/security/hash_generator.h"
#include "logic/imaging/image_kernel.h"
#include "logic/imaging/qr_code.h"
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <nlohmann/json.hpp>
#include <zlib.h>

using namespace imaging;

namespace {
// Builds a deterministic noise image from the seed. With alpha, the whole random word is used, so
// alpha varies per pixel; without it, the top byte is forced to 0xFF so every pixel is opaque and
// compares equal after a round trip.
QImage noise(int w, int h, bool alpha, quint32 seed)
{
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator g(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, alpha ? g.generate() : (g.generate() | 0xFF000000u));
    return img;
}

// Builds one PNG chunk: the big-endian length of the data alone, the four-byte type, the data, and
// a CRC-32 taken over type plus data. For example, an empty IEND chunk comes out as 12 bytes.
QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray out(4, '\0');
    qToBigEndian(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc.data());
    return out + crc;
}

// A PNG whose header claims w x h pixels, followed by a tiny IDAT: decoding
// it for real would need w*h*4 bytes.
QByteArray pngHeaderOnly(quint32 w, quint32 h)
{
    // IHDR is 13 bytes: width, height, then bit depth 8 at offset 8 and colour type 2 (RGB) at
    // offset 9. Compression, filter and interlace stay 0.
    QByteArray ihdr(13, '\0');
    qToBigEndian(w, ihdr.data());
    qToBigEndian(h, ihdr.data() + 4);
    ihdr[8] = 8;
    ihdr[9] = 2;
    // The compressed data is only 64 zero bytes, far less than the header promises. A decoder
    // passes only if it refuses from the header before inflating anything.
    QByteArray row(64, '\0');
    uLongf n = compressBound(uLong(row.size()));
    QByteArray z(int(n), '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(row.constData()), uLong(row.size()));
    // compressBound only gives an upper bound, so the buffer is cut down to the length compress
    // actually wrote.
    z.truncate(int(n));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", {});
}

struct PngChunk {
    QByteArray type, data;
};
// Walks the chunks, starting after the 8-byte signature. Each chunk needs at least 12 bytes
// (length, type, CRC), and the loop stops when fewer remain. If a length runs past the end, mid
// simply returns what is left.
QList<PngChunk> chunks(const QByteArray& png)
{
    QList<PngChunk> out;
    qsizetype i = 8;
    while (i + 12 <= png.size()) {
        const quint32 n = qFromBigEndian<quint32>(png.constData() + i);
        out.append({png.mid(i + 4, 4), png.mid(i + 8, n)});
        i += 12 + n;
    }
    return out;
}

// Inflates into a buffer of the given size. If the stream needs more room, uncompress fails and an
// empty array is returned. Otherwise the result is cut to the real length so callers can compare
// sizes.
QByteArray inflateAll(const QByteArray& z, qsizetype expected)
{
    QByteArray out(expected, '\0');
    uLongf n = uLongf(expected);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(z.constData()),
                   uLong(z.size())) != Z_OK)
        return {};
    out.truncate(qsizetype(n));
    return out;
}

// Returns an empty path when the write fails, so a later load fails on the missing path rather
// than reading a partial file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) return {};
    return path;
}

// Encodes with Qt's own writers, for formats the kernels do not write themselves. It returns empty
// when Qt cannot write the format, for example when no plugin for it is installed.
QByteArray encodeWithQt(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, format);
    return w.write(img) ? bytes : QByteArray();
}
}  // namespace

class TestImageKernels : public QObject {
    Q_OBJECT
private slots:
    void sizeAndFormatTexts();
    void crop_data();
    void crop();
    void aspectCrop_data();
    void aspectCrop();
    void keepRatioAndResizeChecks();
    void pngEncoder_data();
    void pngEncoder();
    void decodeRefusals();
    void resampling();
    void loadDescribesCurrentPng();
    void qrEncoding();
    void qrRoundTrip_data();
    void qrRoundTrip();
    void qrUnreadable();
    void contentType_data();
    void contentType();
    void cliImage();
    void cliQr();
    void cinemaFindUrl_data();
    void cinemaFindUrl();
    void cinemaMediaAddress();
    void cinemaPagesAndNames();
};

void TestImageKernels::sizeAndFormatTexts()
{
    // Below 1024 the size is whole bytes, KB shows one decimal and MB two. The unit is chosen from
    // the byte count and not from the rounded value, so 1048575 prints as 1024.0 KB instead of
    // rolling over to MB.
    QCOMPARE(formatSize(0), QStringLiteral("0 B"));
    QCOMPARE(formatSize(1023), QStringLiteral("1023 B"));
    QCOMPARE(formatSize(1536), QStringLiteral("1.5 KB"));
    QCOMPARE(formatSize(1048575), QStringLiteral("1024.0 KB"));
    QCOMPARE(formatSize(1048576), QStringLiteral("1.00 MB"));
    QCOMPARE(formatSize(1073741823), QStringLiteral("1024.00 MB"));
    QCOMPARE(formatSize(1073741824), QStringLiteral("1.00 GB"));
    // The extension is matched case-insensitively. Anything other than jpg, jpeg or bmp, including
    // a name with no extension, falls back to PNG.
    QCOMPARE(detectFormat(QStringLiteral("a/photo.JPG")), OutputFormat::Jpeg);
    QCOMPARE(detectFormat(QStringLiteral("x.jpeg")), OutputFormat::Jpeg);
    QCOMPARE(detectFormat(QStringLiteral("x.Bmp")), OutputFormat::Bmp);
    QCOMPARE(detectFormat(QStringLiteral("x.webp")), OutputFormat::Png);
    QCOMPARE(detectFormat(QStringLiteral("x.gif")), OutputFormat::Png);
    QCOMPARE(detectFormat(QStringLiteral("noext")), OutputFormat::Png);
}

void TestImageKernels::crop_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("w");
    QTest::addColumn<QString>("h");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QRect>("rect");
    // On a 4000 x 3000 image.
    QTest::newRow("inside") << "10" << "20" << "100" << "50" << true << QRect(10, 20, 100, 50);
    // An x past the width is clamped to the last column, which leaves room for a width of only 1.
    QTest::newRow("x beyond width") << "5000" << "0" << "100" << "100" << true << QRect(3999, 0, 1, 100);
    // The size is clipped at the edges: 3900 + 500 exceeds 4000, so the width becomes 4000 - 3900
    // = 100, and the height is clipped the same way.
    QTest::newRow("size beyond edge") << "3900" << "2900" << "500" << "500" << true << QRect(3900, 2900, 100, 100);
    // Text or empty x and y count as 0, but width and height must be positive numbers; the rows
    // below show that anything else there is invalid.
    QTest::newRow("text x and y count as 0") << "abc" << "" << "10" << "10" << true << QRect(0, 0, 10, 10);
    QTest::newRow("negative x") << "-5" << "-5" << "10" << "10" << true << QRect(0, 0, 10, 10);
    // Numbers too large for an int still clamp without overflowing: x becomes 3999, the width 1
    // and the height the full 3000.
    QTest::newRow("huge numbers clamp") << "99999999999" << "0" << "99999999999" << "99999999999" << true
                                        << QRect(3999, 0, 1, 3000);
    QTest::newRow("missing width") << "0" << "0" << "" << "10" << false << QRect();
    QTest::newRow("width abc") << "0" << "0" << "abc" << "10" << false << QRect();
    QTest::newRow("height 0") << "0" << "0" << "10" << "0" << false << QRect();
    QTest::newRow("negative width") << "0" << "0" << "-5" << "10" << false << QRect();
}

void TestImageKernels::crop()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, w);
    QFETCH(QString, h);
    QFETCH(bool, valid);
    QFETCH(QRect, rect);
    const auto r = clampCrop(x, y, w, h, 4000, 3000);
    QCOMPARE(r.has_value(), valid);
    if (valid) QCOMPARE(QRect(r->x, r->y, r->width, r->height), rect);
}

void TestImageKernels::aspectCrop_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QRect>("rect");
    // On 4000 x 3000 the full width is kept: the height is 4000 * 9 / 16 = 2250, centred at y =
    // (3000 - 2250) / 2 = 375.
    QTest::newRow("16:9 landscape") << QSize(4000, 3000) << "16:9" << QRect(0, 375, 4000, 2250);
    // Here the full height is kept: the width is 3000 * 9 / 16 = 1687.5, rounded to 1688, and x =
    // (4000 - 1688) / 2 = 1156.
    QTest::newRow("9:16 landscape") << QSize(4000, 3000) << "9:16" << QRect(1156, 0, 1688, 3000);
    QTest::newRow("1:1 portrait") << QSize(3000, 4000) << "1:1" << QRect(0, 500, 3000, 3000);
    QTest::newRow("4:3 already 4:3") << QSize(4000, 3000) << "4:3" << QRect(0, 0, 4000, 3000);
    // The width is 101 * 3 / 4 = 75.75, which rounds to 76. The offset (101 - 76) / 2 = 12.5 comes
    // out as 13.
    QTest::newRow("3:4 odd") << QSize(101, 101) << "3:4" << QRect(13, 0, 76, 101);
}

void TestImageKernels::aspectCrop()
{
    QFETCH(QSize, image);
    QFETCH(QString, option);
    QFETCH(QRect, rect);
    std::optional<double> ratio;
    for (const AspectOption& o : aspectOptions())
        if (o.label == option) ratio = o.ratio;
    QVERIFY(ratio);
    const CropRect r = centredAspectCrop(*ratio, image.width(), image.height());
    QCOMPARE(QRect(r.x, r.y, r.width, r.height), rect);
    // There are six options, and the first one carries no ratio.
    QCOMPARE(aspectOptions().size(), 6);
    QVERIFY(!aspectOptions().first().ratio);
}

void TestImageKernels::keepRatioAndResizeChecks()
{
    // The other side follows the image's proportions: 800 * 3000 / 4000 = 600.
    QCOMPARE(keepRatio(QStringLiteral("800"), 4000, 3000), std::optional<qint64>(600));
    QCOMPARE(keepRatio(QStringLiteral("1"), 2, 3), std::optional<qint64>(2));  // 1.5 rounds away from 0
    QCOMPARE(keepRatio(QStringLiteral("5"), 10, 1), std::optional<qint64>(1));  // 0.5 too
    // Zero, negative and non-numeric input such as "8x" all yield no value.
    QVERIFY(!keepRatio(QStringLiteral("0"), 4000, 3000));
    QVERIFY(!keepRatio(QStringLiteral("-8"), 4000, 3000));
    QVERIFY(!keepRatio(QStringLiteral("8x"), 4000, 3000));
    Size2 s;
    // Surrounding spaces are trimmed, and the parsed size is written through the pointer.
    QCOMPARE(checkResize(QStringLiteral("640"), QStringLiteral(" 480 "), &s), ResizeCheck::Ok);
    QCOMPARE(s.width, 640);
    QCOMPARE(s.height, 480);
    // nullptr is accepted when only the verdict is wanted.
    QCOMPARE(checkResize(QStringLiteral("0"), QStringLiteral("10"), nullptr), ResizeCheck::Invalid);
    QCOMPARE(checkResize(QStringLiteral("-1"), QStringLiteral("10"), nullptr), ResizeCheck::Invalid);
    QCOMPARE(checkResize(QStringLiteral("10"), QString(), nullptr), ResizeCheck::Invalid);
    QCOMPARE(checkResize(QStringLiteral("60000"), QStringLiteral("60000"), nullptr), ResizeCheck::TooLarge);
    // A number beyond int range counts as TooLarge, not Invalid.
    QCOMPARE(checkResize(QStringLiteral("99999999999"), QStringLiteral("1"), nullptr), ResizeCheck::TooLarge);
    // resample refuses the same oversized target by returning a null image.
    QVERIFY(resample(noise(4, 4, false, 1), 60000, 60000).isNull());
}

void TestImageKernels::pngEncoder_data()
{
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<QSize>("size");
    QTest::newRow("rgb") << false << QSize(37, 23);
    QTest::newRow("rgba") << true << QSize(19, 41);
    QTest::newRow("one pixel") << false << QSize(1, 1);
}

void TestImageKernels::pngEncoder()
{
    QFETCH(bool, alpha);
    QFETCH(QSize, size);
    const QImage src = noise(size.width(), size.height(), alpha, 7);
    const QByteArray png = encodePng(src);
    QVERIFY(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    const QList<PngChunk> list = chunks(png);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[0].type, QByteArray("IHDR"));
    QCOMPARE(list[1].type, QByteArray("IDAT"));
    QCOMPARE(list[2].type, QByteArray("IEND"));
    // IHDR byte 8 is the bit depth and byte 9 the colour type: 6 for RGBA, 2 for RGB.
    QCOMPARE(quint8(list[0].data[8]), quint8(8));
    QCOMPARE(quint8(list[0].data[9]), quint8(alpha ? 6 : 2));
    QCOMPARE(quint8(list[0].data[12]), quint8(0));  // no interlace
    // zlib header of a 32 KiB window at the default level.
    QCOMPARE(quint8(list[1].data[0]), quint8(0x78));
    QCOMPARE(quint8(list[1].data[1]), quint8(0x9C));
    // Each stored row is one filter byte followed by 3 or 4 bytes per pixel. For the 37-wide RGB
    // row that is 37 * 3 + 1 = 112.
    const int stride = size.width() * (alpha ? 4 : 3) + 1;
    // The 16 spare bytes let a stream that is slightly too long still inflate, so the size
    // comparison below catches it.
    const QByteArray raw = inflateAll(list[1].data, qsizetype(stride) * size.height() + 16);
    QCOMPARE(raw.size(), qsizetype(stride) * size.height());
    // The first byte of every row is filter type 4, the Paeth filter.
    for (int y = 0; y < size.height(); ++y) QCOMPARE(int(raw[qsizetype(y) * stride]), 4);
    // The same deflate stream as zlib makes for those rows at level 6.
    QByteArray again(int(compressBound(uLong(raw.size()))), '\0');
    uLongf n = uLongf(again.size());
    compress2(reinterpret_cast<Bytef*>(again.data()), &n, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 6);
    again.truncate(qsizetype(n));
    // The encoder's IDAT must match zlib level 6 byte for byte, not merely decode to the same
    // rows.
    QCOMPARE(list[1].data, again);
    // Pixels survive exactly (straight alpha).
    QImage back;
    QVERIFY(back.loadFromData(png, "PNG"));
    QCOMPARE(back.hasAlphaChannel(), alpha);
    // Converting the decoded image back to the source format must match pixel for pixel, alpha
    // included, so alpha is never premultiplied along the way.
    QCOMPARE(back.convertToFormat(src.format()), src);
}

void TestImageKernels::decodeRefusals()
{
    // A decompression bomb is refused from its header, fast.
    QElapsedTimer t;
    t.start();
    // Decoding this for real would take 30000 * 30000 * 4 bytes, about 3.6 GB. The time limit
    // shows the refusal comes from the header alone.
    const Decoded bomb = decode(pngHeaderOnly(30000, 30000));
    QCOMPARE(bomb.error, DecodeError::TooLarge);
    QVERIFY(t.elapsed() < 2000);
    // One row over the cap.
    QCOMPARE(decode(pngHeaderOnly(10001, 10000)).error, DecodeError::TooLarge);

    // Empty input, arbitrary text and a PNG cut in half all report NotAnImage rather than a
    // partial image.
    QCOMPARE(decode({}).error, DecodeError::NotAnImage);
    QCOMPARE(decode(QByteArray("not an image at all")).error, DecodeError::NotAnImage);
    const QByteArray png = encodePng(noise(64, 64, false, 3));
    QCOMPARE(decode(png.left(png.size() / 2)).error, DecodeError::NotAnImage);

    // Formats decode by content, whatever the name would say; alpha is kept as straight alpha.
    const QImage opaque = noise(9, 7, false, 5);
    const Decoded bmp = decode(encodeWithQt(opaque, "bmp"));
    QVERIFY(bmp);
    QCOMPARE(bmp.image.format(), QImage::Format_RGB32);
    // BMP input decodes to RGB32 with exactly the original pixels.
    QCOMPARE(bmp.image, opaque);
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 100, 50, 128));
    const Decoded d = decode(encodePng(translucent));
    QVERIFY(d);
    QCOMPARE(d.image.format(), QImage::Format_ARGB32);
    // Alpha 128 comes back with its colour unchanged (200, 100, 50), which a premultiplied round
    // trip would alter.
    QCOMPARE(d.image.pixel(1, 1), qRgba(200, 100, 50, 128));
    // A 1 x 1 GIF and a WebP.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;", 43);
    const Decoded g = decode(gif);
    QVERIFY(g);
    QCOMPARE(g.image.size(), QSize(1, 1));
    // The WebP bytes come from Qt's writer, so this depends on Qt having a WebP plugin available.
    const Decoded webp = decode(encodeWithQt(opaque, "webp"));
    QVERIFY(webp);
    QCOMPARE(webp.image.size(), opaque.size());
}

void TestImageKernels::resampling()
{
    QImage flat(50, 40, QImage::Format_RGB32);
    flat.fill(qRgb(10, 200, 90));
    // Downscaling a flat colour must keep that colour at every corner and must not add an alpha
    // channel.
    const QImage down = resample(flat, 17, 13);
    QCOMPARE(down.size(), QSize(17, 13));
    QCOMPARE(down.pixel(0, 0), qRgb(10, 200, 90));
    QCOMPARE(down.pixel(16, 12), qRgb(10, 200, 90));
    QVERIFY(!down.hasAlphaChannel());

    // Catmull-Rom overshoots next to a hard edge (a box or bilinear filter
    // never would), and clamped edges keep the borders' values.
    QImage edge(8, 1, QImage::Format_RGB32);
    for (int x = 0; x < 8; ++x) edge.setPixel(x, 0, x < 4 ? qRgb(50, 50, 50) : qRgb(200, 200, 200));
    // The 8-pixel edge is upscaled four times over to 32 pixels.
    const QImage up = resample(edge, 32, 1);
    QCOMPARE(qRed(up.pixel(0, 0)), 50);
    QCOMPARE(qRed(up.pixel(31, 0)), 200);
    int minimum = 255, maximum = 0;
    for (int x = 0; x < 32; ++x) {
        minimum = std::min(minimum, qRed(up.pixel(x, 0)));
        maximum = std::max(maximum, qRed(up.pixel(x, 0)));
    }
    // The minimum must dip below 50 and the maximum rise above 200; overshoot on both sides proves
    // a kernel with negative lobes.
    QVERIFY2(minimum < 50 && maximum > 200, qPrintable(QStringLiteral("%1..%2").arg(minimum).arg(maximum)));

    QImage alpha(10, 10, QImage::Format_ARGB32);
    alpha.fill(qRgba(255, 0, 0, 100));
    const QImage a = resample(alpha, 5, 5);
    QCOMPARE(a.format(), QImage::Format_ARGB32);
    // A uniform translucent fill keeps both its exact value and the ARGB32 format.
    QCOMPARE(a.pixel(2, 2), qRgba(255, 0, 0, 100));
    // A zero target side yields a null image.
    QVERIFY(resample(flat, 0, 10).isNull());

    // Three bytes a pixel stay three bytes, with the very values the 32-bit
    // form gets, down and up; the PNG of either is the same file.
    const QImage colours = noise(37, 23, false, 5);
    // One size below the 37 x 23 source and one above it, covering both directions.
    for (const QSize& size : {QSize(12, 8), QSize(56, 35)}) {
        const QImage wide = resample(colours, size.width(), size.height());
        const QImage packed = resample(colours.convertToFormat(QImage::Format_RGB888), size.width(), size.height());
        QCOMPARE(packed.format(), QImage::Format_RGB888);
        QCOMPARE(packed, wide.convertToFormat(QImage::Format_RGB888));
        // The PNG bytes match as well, so the encoder writes RGB888 and RGB32 input identically.
        QCOMPARE(encodePng(packed), encodePng(wide));
    }
}

void TestImageKernels::loadDescribesCurrentPng()
{
    QTemporaryDir dir;
    const QImage img = noise(30, 20, false, 11);
    // The file is named .JPG but holds BMP bytes: decoding goes by content while the format label
    // follows the name.
    const QString path = writeFile(dir, QStringLiteral("Photo.JPG"), encodeWithQt(img, "bmp"));
    const Loaded l = loadFile(path);
    QVERIFY2(l.error.isEmpty(), qPrintable(l.error));
    QCOMPARE(l.format, OutputFormat::Jpeg);  // from the name, though the bytes are BMP
    // l.png is the PNG re-encoding of the decoded image. The hashes and the size text are computed
    // from those bytes, not from the file on disk.
    QCOMPARE(l.png, encodePng(l.image));
    QCOMPARE(l.meta.md5, hash_generator::hashBytes(hash_generator::Algorithm::Md5, l.png));
    QCOMPARE(l.meta.sha1, hash_generator::hashBytes(hash_generator::Algorithm::Sha1, l.png));
    QCOMPARE(l.meta.sha256, hash_generator::hashBytes(hash_generator::Algorithm::Sha256, l.png));
    QCOMPARE(l.meta.sizeText, formatSize(l.png.size()));
    QCOMPARE(l.meta.formatLabel, QStringLiteral("JPEG"));
    QCOMPARE(l.meta.fileName, QStringLiteral("Photo.JPG"));
    // The modified time is text in the form yyyy-MM-dd HH:mm:ss.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(l.meta.modifiedAt).hasMatch());
    const auto rows = metaRows(l.meta);
    // There are nine metadata rows, and row 3 holds the size as "width x height".
    QCOMPARE(rows.size(), 9);
    QCOMPARE(rows[3], qMakePair(QStringLiteral("尺寸"), QStringLiteral("30 x 20")));

    // An empty file, an oversized header and a missing file each give their own error message.
    QCOMPARE(loadFile(writeFile(dir, QStringLiteral("empty.png"), {})).error, QStringLiteral("无法解析所选图片"));
    QVERIFY(loadFile(writeFile(dir, QStringLiteral("bomb.png"), pngHeaderOnly(30000, 30000))).error.contains(QStringLiteral("过大")));
    QVERIFY(loadFile(dir.filePath(QStringLiteral("gone.png"))).error.startsWith(QStringLiteral("选择图片失败: ")));
}

void TestImageKernels::qrEncoding()
{
    const qr_code::Encoded v1 = qr_code::encode(QStringLiteral("hello"), qr_code::Level::M, 1);
    QVERIFY(v1.matrix);
    // A version 1 symbol is 21 modules per side.
    QCOMPARE(v1.matrix->count, 21);
    const QString text = qr_code::toBlockText(*v1.matrix);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 21);
    // Each module takes two characters, so one line is 21 * 2 = 42 characters and the block looks
    // roughly square in a terminal.
    for (const QString& l : lines) QCOMPARE(l.size(), 42);
    // There is no trailing newline after the last line.
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    QVERIFY(lines[0].startsWith(QStringLiteral("██████████████  ")));  // finder pattern: 7 dark, 1 light

    // A chosen version is exact: the encoder would silently grow the symbol.
    const qr_code::Encoded tooSmall = qr_code::encode(QString(100, QLatin1Char('x')), qr_code::Level::H, 1);
    QVERIFY(!tooSmall.matrix);
    QCOMPARE(tooSmall.error, QStringLiteral("文本超出所选版本的容量"));
    const qr_code::Encoded big = qr_code::encode(QString(3000, QLatin1Char('a')), qr_code::Level::H, 20);
    QVERIFY(!big.matrix);
    QCOMPARE(big.error, QStringLiteral("文本超出所选版本的容量"));
    // 8000 characters produce no matrix even when version 0 is passed.
    QVERIFY(!qr_code::encode(QString(8000, QLatin1Char('a')), qr_code::Level::H, 0).matrix);

    // Auto picks the smallest version, and more correction never makes it smaller.
    for (const QString& s : {QStringLiteral("a"), QStringLiteral("https://example.com/path?q=1"), QString(200, QLatin1Char('z')),
                             QStringLiteral("二维码中文内容测试")}) {
        // Compares the symbol size at the lowest and the highest correction level for each sample
        // text.
        const int l = qr_code::encode(s, qr_code::Level::L).matrix->count;
        const int h = qr_code::encode(s, qr_code::Level::H).matrix->count;
        QVERIFY2(l <= h, qPrintable(s));
    }
    // For 200 characters the difference is strict: level L gives a smaller symbol than level H.
    QVERIFY(qr_code::encode(QString(200, QLatin1Char('z')), qr_code::Level::L).matrix->count <
            qr_code::encode(QString(200, QLatin1Char('z')), qr_code::Level::H).matrix->count);
    const qr_code::Encoded none = qr_code::encode(QString(), qr_code::Level::M);
    QVERIFY(!none.matrix);
    // Empty text gives neither a matrix nor an error message.
    QVERIFY(none.error.isEmpty());
    // Case-sensitive: lower and upper case are different codes.
    QVERIFY(!(*qr_code::encode(QStringLiteral("abc"), qr_code::Level::M).matrix == *qr_code::encode(QStringLiteral("ABC"), qr_code::Level::M).matrix));
}

void TestImageKernels::qrRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("url") << "https://example.com/a?b=c" << false;
    QTest::newRow("cjk") << "二维码：你好，世界 🌏" << false;
    QTest::newRow("transparent background") << "WIFI:S:家里;T:WPA;P:secret;;" << true;
}

void TestImageKernels::qrRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(bool, transparent);
    const qr_code::Encoded e = qr_code::encode(text, qr_code::Level::M);
    QVERIFY(e.matrix);
    // Rendered at scale 6 and then read back from encoded PNG bytes, so decodeBytes goes through
    // the whole decode path.
    QImage img = qr_code::render(*e.matrix, 6);
    if (transparent) {
        // Dark modules opaque black, the rest fully transparent with RGB 0, as
        // many editors store it: without compositing it all reads as black.
        QImage t(img.size(), QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                t.setPixel(x, y, qRed(img.pixel(x, y)) == 0 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
        img = t;
    }
    const std::optional<QString> read = qr_code::decodeBytes(encodePng(img));
    QVERIFY(read);
    QCOMPARE(*read, text);
}

void TestImageKernels::qrUnreadable()
{
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Blank pages, noise, garbage bytes and empty input all give no text.
    QVERIFY(!qr_code::decode(blank));
    QVERIFY(!qr_code::decode(noise(200, 200, false, 9)));
    QVERIFY(!qr_code::decodeBytes(QByteArray("garbage")));
    QVERIFY(!qr_code::decodeBytes({}));
}

void TestImageKernels::contentType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");
    QTest::newRow("vcard") << "BEGIN:VCARD\nFN:x\nEND:VCARD" << "名片";
    // Structured prefixes are recognised before the generic URL case, so a WIFI: payload is not
    // reported as a URL.
    QTest::newRow("wifi, not url") << "WIFI:S:home;T:WPA;P:pw;;" << "WiFi 配置";
    QTest::newRow("matmsg") << "MATMSG:TO:a@b.cn;;" << "邮件";
    QTest::newRow("geo") << "geo:39.9,116.4" << "地理位置";
    QTest::newRow("https") << "https://example.com" << "URL";
    QTest::newRow("mailto") << "mailto:a@example.com" << "URL";
    QTest::newRow("email") << "user.name+tag@example.co" << "邮箱";
    QTest::newRow("phone") << "+86 138-0013 8000" << "电话号码";
    // Seven digits count as a phone number while six stay plain text.
    QTest::newRow("seven digits") << "1234567" << "电话号码";
    QTest::newRow("six digits") << "123456" << "文本";
    // The prefix match is case-sensitive: lowercase "wifi:" is not a WiFi payload and is taken as
    // a URL.
    QTest::newRow("prefix case") << "wifi:S:x" << "URL";
    QTest::newRow("plain") << "你好" << "文本";
    // A word followed by a colon and a space is still plain text.
    QTest::newRow("sentence with colon") << "Note: buy milk" << "文本";
}

void TestImageKernels::contentType()
{
    QFETCH(QString, text);
    QFETCH(QString, type);
    QCOMPARE(qr_code::detectContentType(text), type);
}

void TestImageKernels::cliImage()
{
    QTemporaryDir dir;
    const QImage img = noise(400, 300, false, 21);
    const QString src = writeFile(dir, QStringLiteral("photo.bmp"), encodeWithQt(img, "bmp"));

    CliResult r = runCli({QStringLiteral("image"), QStringLiteral("info"), src});
    QCOMPARE(r.code, 0);
    const Loaded l = loadFile(src);
    QString expected;
    // The info subcommand prints each metadata row as "label: value" followed by a newline, in row
    // order.
    for (const auto& [label, value] : metaRows(l.meta)) expected += label + QStringLiteral(": ") + value + QLatin1Char('\n');
    QCOMPARE(r.outText(), expected);
    QVERIFY(r.outText().contains(QStringLiteral("格式: BMP\n")));

    const QString out = dir.filePath(QStringLiteral("small.png"));
    r = runCli({QStringLiteral("image"), QStringLiteral("resize"), src, out, QStringLiteral("--width"), QStringLiteral("133"),
                QStringLiteral("--keep-ratio")});
    QCOMPARE(r.code, 0);
    QImage back(out);
    QCOMPARE(back.size(), QSize(133, 100));  // 99.75 rounds to 100
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The written bytes equal what the library pipeline produces (decode, resample, encodePng), so
    // the CLI adds no steps of its own.
    QCOMPARE(f.readAll(), encodePng(resample(decode(encodeWithQt(img, "bmp")).image, 133, 100)));

    // The uppercase .JPG extension still selects the JPEG writer.
    const QString jpg = dir.filePath(QStringLiteral("big.JPG"));
    r = runCli({QStringLiteral("image"), QStringLiteral("resize"), src, jpg, QStringLiteral("--width"), QStringLiteral("600"),
                QStringLiteral("--height"), QStringLiteral("450")});
    QCOMPARE(r.code, 0);
    QImageReader jr(jpg);
    QCOMPARE(jr.format(), QByteArray("jpeg"));
    QCOMPARE(jr.size(), QSize(600, 450));
    // The same coded picture as the 32-bit path gives (the files differ only
    // in the density field: the CLI runs without a screen).
    QCOMPARE(QImage(jpg), QImage::fromData(encode(resample(decode(encodeWithQt(img, "bmp")).image, 600, 450),
                                                  OutputFormat::Jpeg)));

    // Errors: no second side, too large, unknown extension, empty file.
    r = runCli({QStringLiteral("image"), QStringLiteral("resize"), src, out, QStringLiteral("--width"), QStringLiteral("10")});
    // Resizing without --keep-ratio and with only one side exits with code 2.
    QCOMPARE(r.code, 2);
    r = runCli({QStringLiteral("image"), QStringLiteral("resize"), src, dir.filePath(QStringLiteral("huge.png")),
                QStringLiteral("--width"), QStringLiteral("60000"), QStringLiteral("--height"), QStringLiteral("60000")});
    // An oversized target exits with code 1 and creates no output file.
    QCOMPARE(r.code, 1);
    QVERIFY(r.errText().contains(QStringLiteral("缩放尺寸过大")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("huge.png"))));
    r = runCli({QStringLiteral("image"), QStringLiteral("resize"), src, dir.filePath(QStringLiteral("x.gif")),
                QStringLiteral("--width"), QStringLiteral("10"), QStringLiteral("--height"), QStringLiteral("10")});
    // The .gif extension is refused with code 2.
    QCOMPARE(r.code, 2);
    r = runCli({QStringLiteral("image"), QStringLiteral("info"), writeFile(dir, QStringLiteral("zero.png"), {})});
    QCOMPARE(r.code, 1);
    QVERIFY(r.errText().contains(QStringLiteral("无法解析所选图片")));
}

void TestImageKernels::cliQr()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("code.png"));
    const QString text = QStringLiteral("https://例子.cn/路径?x=1");
    CliResult r = runCli({QStringLiteral("qr"), QStringLiteral("encode"), text, QStringLiteral("-o"), png});
    QCOMPARE(r.code, 0);
    QImage img(png);
    const int count = qr_code::encode(text, qr_code::Level::M).matrix->count;
    // The image side is (count + 8) * 8: a quiet zone of 4 modules on each side, at 8 pixels per
    // module.
    QCOMPARE(img.size(), QSize((count + 8) * 8, (count + 8) * 8));
    QCOMPARE(img.pixel(0, 0), qRgb(255, 255, 255));
    // 32 = 4 quiet-zone modules * 8 pixels, so pixel (32, 32) is the first dark module of the
    // finder pattern.
    QCOMPARE(img.pixel(32, 32), qRgb(0, 0, 0));  // finder pattern right after the quiet zone
    r = runCli({QStringLiteral("qr"), QStringLiteral("decode"), png});
    QCOMPARE(r.code, 0);
    // decode prints the text followed by a single newline.
    QCOMPARE(r.outText(), text + QLatin1Char('\n'));

    const QString sized = dir.filePath(QStringLiteral("sized.png"));
    r = runCli({QStringLiteral("qr"), QStringLiteral("encode"), QStringLiteral("x"), QStringLiteral("-o"), sized,
                QStringLiteral("--size"), QStringLiteral("300"), QStringLiteral("--level"), QStringLiteral("H"),
                QStringLiteral("--version"), QStringLiteral("2")});
    QCOMPARE(r.code, 0);
    // --size fixes the output at exactly 300 x 300, whatever the module count.
    QCOMPARE(QImage(sized).size(), QSize(300, 300));
    QCOMPARE(runCli({QStringLiteral("qr"), QStringLiteral("decode"), sized}).outText(), QStringLiteral("x\n"));

    const QString none = dir.filePath(QStringLiteral("none.png"));
    r = runCli({QStringLiteral("qr"), QStringLiteral("encode"), QString(3000, QLatin1Char('a')), QStringLiteral("-o"), none,
                QStringLiteral("--version"), QStringLiteral("20"), QStringLiteral("--level"), QStringLiteral("H")});
    QCOMPARE(r.code, 1);
    QVERIFY(r.errText().contains(QStringLiteral("文本超出所选版本的容量")));
    // A capacity error exits with code 1 and leaves no file behind.
    QVERIFY(!QFile::exists(none));

    QImage blank(100, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(blank.save(dir.filePath(QStringLiteral("blank.png"))));
    r = runCli({QStringLiteral("qr"), QStringLiteral("decode"), dir.filePath(QStringLiteral("blank.png"))});
    QCOMPARE(r.code, 1);
    // An image with no code in it exits with code 1 and a message on stderr.
    QVERIFY(r.errText().contains(QStringLiteral("未能从图片中识别到二维码")));
}

void TestImageKernels::cinemaFindUrl_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("url");
    // ordered_json keeps member order as written, so this row shows that key priority wins: url
    // beats pic and img even though it comes last.
    QTest::newRow("key order beats document order") << "{\"pic\":\"http://a/1\",\"img\":\"http://a/2\",\"url\":\"http://a/3\"}" << "http://a/3";
    QTest::newRow("data object walked") << "{\"code\":0,\"data\":{\"pic\":\"https://x.cn/p.jpg\"}}" << "https://x.cn/p.jpg";
    // A value under a named key must be http(s). Failing that, an http address under another
    // member is taken.
    QTest::newRow("key value not http") << "{\"url\":\"ftp://a\",\"other\":\"http://b/c\"}" << "http://b/c";
    // Strings directly inside an array are ignored, but objects inside an array are searched, as
    // the next row shows.
    QTest::newRow("texts in a list not taken") << "{\"list\":[\"http://a/1\",\"http://a/2\"]}" << "";
    QTest::newRow("objects in a list searched") << "{\"list\":[1,{\"src\":\"http://a/9\"}]}" << "http://a/9";
    QTest::newRow("no address") << "{\"a\":1,\"b\":[true,null]}" << "";
}

void TestImageKernels::cinemaFindUrl()
{
    QFETCH(QString, json);
    QFETCH(QString, url);
    const auto doc = nlohmann::ordered_json::parse(json.toStdString());
    QCOMPARE(random_cinema::findUrlInJson(doc).value_or(QString()), url);
}

void TestImageKernels::cinemaMediaAddress()
{
    using random_cinema::mediaAddress;
    // A picture reply: the final address after redirects.
    QCOMPARE(mediaAddress(QStringLiteral("image/jpeg"), QStringLiteral("https://cdn.example/x.jpg"), nullptr, {}),
             std::optional<QString>(QStringLiteral("https://cdn.example/x.jpg")));
    // An empty content type is treated like a media reply, and the final address is used.
    QCOMPARE(mediaAddress(QString(), QStringLiteral("http://h/a.mp4"), nullptr, {}),
             std::optional<QString>(QStringLiteral("http://h/a.mp4")));
    // JSON declared as text, and a bare address as text.
    QCOMPARE(mediaAddress(QStringLiteral("text/html; charset=utf-8"), QStringLiteral("http://api/"), nullptr,
                          "{\"img\":\"https://i/1.png\"}"),
             std::optional<QString>(QStringLiteral("https://i/1.png")));
    // A bare address given as text is trimmed before use.
    QCOMPARE(mediaAddress(QStringLiteral("text/plain"), QStringLiteral("http://api/"), nullptr, "  https://i/2.png\n"),
             std::optional<QString>(QStringLiteral("https://i/2.png")));
    const auto decoded = nlohmann::ordered_json::parse("{\"data\":{\"video\":\"http://v/1.webm\"}}");
    // An already decoded document is searched in place of the body.
    QCOMPARE(mediaAddress(QStringLiteral("application/json"), QStringLiteral("http://api/"), &decoded, {}),
             std::optional<QString>(QStringLiteral("http://v/1.webm")));
    // Nothing usable: a list, plain words, another scheme.
    const auto list = nlohmann::ordered_json::parse("[\"http://a\"]");
    // A top-level list is refused.
    QVERIFY(!mediaAddress(QStringLiteral("application/json"), {}, &list, {}));
    QVERIFY(!mediaAddress(QStringLiteral("text/plain"), {}, nullptr, "no address here"));
    QVERIFY(!mediaAddress(QStringLiteral("text/plain"), {}, nullptr, "httpfoo"));
    QVERIFY(!mediaAddress(QStringLiteral("image/png"), QStringLiteral("file:///etc/passwd"), nullptr, {}));
    QVERIFY(!mediaAddress(QStringLiteral("application/json"), {}, nullptr, "{\"url\":\"http://\"}"));
    // A 10 000-deep reply neither crashes nor is searched past the depth limit.
    QByteArray deep = QByteArray("{\"a\":").repeated(10000) + "\"http://x/y\"" + QByteArray("}").repeated(10000);
    QVERIFY(!mediaAddress(QStringLiteral("application/json"), {}, nullptr, deep));
    // Nor does one object of 200 000 members: refused at once as no document.
    QByteArray wide = "{";
    for (int i = 0; i < 200000; ++i) wide += "\"k" + QByteArray::number(i) + "\":0,";
    QVERIFY(!mediaAddress(QStringLiteral("application/json"), {}, nullptr, wide + "\"url\":\"http://x/y\"}"));

    // A reply counts as video by its category name or by a video file extension.
    QVERIFY(random_cinema::isVideo(QStringLiteral("pics"), QStringLiteral("http://a/b.webm")));
    QVERIFY(random_cinema::isVideo(QStringLiteral("video"), QStringLiteral("http://a/b")));
    QVERIFY(!random_cinema::isVideo(QStringLiteral("pics"), QStringLiteral("http://a/b.jpg")));
}

void TestImageKernels::cinemaPagesAndNames()
{
    // Eight items per page: 17 items need 3 pages, 16 need 2, and an empty list still shows 1
    // page.
    QCOMPARE(random_cinema::pageCount(17), 3);
    QCOMPARE(random_cinema::pageCount(16), 2);
    QCOMPARE(random_cinema::pageCount(0), 1);
    // Pages are numbered from 1 and each slice is (start, count): page 3 of 17 starts at 16 and
    // holds one item.
    QCOMPARE(random_cinema::pageSlice(17, 3), std::make_pair(16, 1));
    QCOMPARE(random_cinema::pageSlice(17, 1), std::make_pair(0, 8));
    QCOMPARE(random_cinema::pageSlice(17, 9), std::make_pair(16, 1));  // clamped to the last page

    // The name is category-timestamp, with .mp4 for video and .jpg otherwise.
    QCOMPARE(random_cinema::downloadFileName(QStringLiteral("cats"), 1700000000000, false), QStringLiteral("cats-1700000000000.jpg"));
    QCOMPARE(random_cinema::downloadFileName(QStringLiteral("clips"), 5, true), QStringLiteral("clips-5.mp4"));
    // Names with path separators, dot entries, a drive-style colon, or no text at all are replaced
    // by "media".
    for (const QString& bad : {QStringLiteral("../../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".."),
                               QStringLiteral("C:evil"), QString(), QStringLiteral(".")})
        QCOMPARE(random_cinema::downloadFileName(bad, 7, false), QStringLiteral("media-7.jpg"));
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, so these tests need neither widgets nor a
// display.
QTEST_GUILESS_MAIN(TestImageKernels)
#include "test_image_kernels.moc"
