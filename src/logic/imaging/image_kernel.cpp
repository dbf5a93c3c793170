/*
 * Decodes, resizes, encodes and describes images for the image tools. Each decoded image is
 * bounded by kMaxPixels and normalised to ARGB32 or RGB32; resample and encodePng keep
 * Format_RGB888 packed instead. loadFile chains the steps: it reads the file, decodes it,
 * re-encodes it with the built-in zlib PNG encoder and builds the metadata from those PNG bytes.
 * The remaining functions parse and clamp the sizes and crop rectangles the user types.
 */
#include "logic/imaging/image_kernel.h"
#include "logic/security/hash_generator.h"
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stb_image_resize.h>
#include <zlib.h>

namespace imaging {

QString label(OutputFormat f)
{
    switch (f) {
    case OutputFormat::Jpeg: return QStringLiteral("JPEG");
    case OutputFormat::Bmp: return QStringLiteral("BMP");
    // Png leaves the switch; the shared return after it also covers any value outside the
    // enumeration.
    case OutputFormat::Png: break;
    }
    return QStringLiteral("PNG");
}

QString extension(OutputFormat f)
{
    switch (f) {
    case OutputFormat::Jpeg: return QStringLiteral("jpg");
    case OutputFormat::Bmp: return QStringLiteral("bmp");
    case OutputFormat::Png: break;
    }
    return QStringLiteral("png");
}

OutputFormat detectFormat(const QString& fileName)
{
    const QString lower = fileName.toLower();
    // Only the name's ending counts: ".gif" or a name without an extension maps to PNG.
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg"))) return OutputFormat::Jpeg;
    if (lower.endsWith(QLatin1String(".bmp"))) return OutputFormat::Bmp;
    return OutputFormat::Png;
}

QString formatSize(qint64 n)
{
    if (n < 1024) return QStringLiteral("%1 B").arg(n);
    // Example: 1536 gives "1.5 KB". The GB test comes before the MB test, so the last return
    // covers 1 MB up to just under 1 GB.
    if (n < 1048576) return QStringLiteral("%1 KB").arg(double(n) / 1024.0, 0, 'f', 1);
    if (n >= 1073741824) return QStringLiteral("%1 GB").arg(double(n) / 1073741824.0, 0, 'f', 2);
    return QStringLiteral("%1 MB").arg(double(n) / 1048576.0, 0, 'f', 2);
}

namespace {
// Qt refuses images above 128 MB by default; our own cap is in pixels, so the
// reader may allocate what kMaxPixels 32-bit pixels need.
void raiseAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // This is the byte count of kMaxPixels four-byte pixels, in whole megabytes, plus one to
        // cover the truncated remainder; an existing higher limit is kept.
        const int needMb = int(kMaxPixels * 4 / (1024 * 1024)) + 1;
        if (QImageReader::allocationLimit() < needMb) QImageReader::setAllocationLimit(needMb);
    });
}

QImage normalised(QImage image)
{
    // Converting to one of two 32-bit formats lets later code read every pixel as a QRgb.
    const QImage::Format want = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != want) image = image.convertToFormat(want);
    return image;
}
}  // namespace

Decoded decode(const QByteArray& bytes)
{
    raiseAllocationLimit();
    Decoded out;
    if (bytes.isEmpty()) {
        out.error = DecodeError::NotAnImage;
        return out;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is decided from the bytes alone. Auto-transform is off, so any orientation stored
    // in the file is not applied.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        out.error = DecodeError::NotAnImage;
        return out;
    }
    // The header's size decides before a pixel is decoded.
    const QSize size = reader.size();
    // An invalid size means the reader could not tell the size beforehand; the check after read()
    // then catches an oversized result.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) {
        out.error = DecodeError::TooLarge;
        return out;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        out.error = DecodeError::NotAnImage;
        return out;
    }
    if (qint64(image.width()) * image.height() > kMaxPixels) {
        out.error = DecodeError::TooLarge;
        return out;
    }
    out.image = normalised(std::move(image));
    return out;
}

QImage resample(const QImage& source, int width, int height)
{
    // A null image is the failure value for bad target sizes, an empty source or a failed
    // allocation.
    if (source.isNull() || width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels) return {};
    // Packed RGB stays packed: three channels instead of four.
    const bool packed = source.format() == QImage::Format_RGB888;
    const QImage in = packed ? source : normalised(source);
    const bool alpha = in.format() == QImage::Format_ARGB32;
    QImage out(width, height, in.format());
    if (out.isNull()) return {};
    // 32-bit pixels are four independent 8-bit channels in memory; where the
    // alpha byte sits depends on the byte order.
    const int alphaIndex = alpha ? (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0) : STBIR_ALPHA_CHANNEL_NONE;
    // Catmull-Rom filtering with edge clamping. The linear colour space makes stb work on the
    // stored values without sRGB conversion.
    const int ok = stbir_resize_uint8_generic(in.constBits(), in.width(), in.height(), int(in.bytesPerLine()),
                                              out.bits(), width, height, int(out.bytesPerLine()), packed ? 3 : 4, alphaIndex, 0,
                                              STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR,
                                              nullptr);
    if (!ok) return {};
    return out;
}

namespace {
void appendBigEndian(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// Length, type, data and the CRC over type and data.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendBigEndian(out, quint32(data.size()));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    // The CRC starts from zlib's initial value and covers the four type bytes plus the data, read
    // back from out.
    const uLong crc = crc32(crc32(0L, nullptr, 0), reinterpret_cast<const Bytef*>(out.constData() + typeAt),
                            uInt(4 + data.size()));
    appendBigEndian(out, quint32(crc));
}

inline quint8 paeth(int a, int b, int c)
{
    // This is PNG's Paeth predictor: a is the left byte, b the byte above, c the byte above-left.
    // Ties prefer a, then b.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return quint8(a);
    if (pb <= pc) return quint8(b);
    return quint8(c);
}
}  // namespace

QByteArray encodePng(const QImage& source)
{
    if (source.isNull()) return {};
    // Packed RGB rows are already PNG's RGB rows.
    const bool packed = source.format() == QImage::Format_RGB888;
    const QImage image = packed ? source : normalised(source);
    const bool alpha = image.format() == QImage::Format_ARGB32;
    const int channels = alpha ? 4 : 3;
    const int w = image.width(), h = image.height();
    const qsizetype rowBytes = qsizetype(w) * channels;

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    appendBigEndian(ihdr, quint32(w));
    appendBigEndian(ihdr, quint32(h));
    ihdr.append(char(8));                // bit depth
    ihdr.append(char(alpha ? 6 : 2));    // colour type
    ihdr.append(char(0));                // compression
    ihdr.append(char(0));                // filter method
    ihdr.append(char(0));                // no interlace
    appendChunk(out, "IHDR", ihdr);

    z_stream zs{};
    // Compression level 6, a 15-bit window and memory level 8 give the zlib stream format that
    // PNG's IDAT data uses.
    if (deflateInit2(&zs, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    QByteArray idat;
    // The initial capacity is half the raw filtered size plus 1 KB, capped at 64 MiB; the buffer
    // still grows past it as needed.
    idat.reserve(qsizetype(std::min<qint64>(qint64(rowBytes + 1) * h / 2 + 1024, 64 << 20)));
    std::vector<quint8> prev(size_t(rowBytes), 0);
    std::vector<quint8> cur(size_t(rowBytes), 0);
    std::vector<quint8> filtered(size_t(rowBytes) + 1, 0);
    constexpr int kOutChunk = 1 << 16;
    // Each round appends 64 KiB, lets deflate write into it and trims the unused tail. A full
    // buffer may mean more output is pending, so the loop repeats, and with Z_FINISH it repeats
    // until Z_STREAM_END. Z_BUF_ERROR is not treated as a failure.
    auto pump = [&](int flush) {
        do {
            const qsizetype at = idat.size();
            idat.resize(at + kOutChunk);
            zs.next_out = reinterpret_cast<Bytef*>(idat.data() + at);
            zs.avail_out = kOutChunk;
            const int rc = deflate(&zs, flush);
            idat.resize(at + kOutChunk - qsizetype(zs.avail_out));
            if (rc == Z_STREAM_END) return true;
            if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
        } while (zs.avail_out == 0 || (flush == Z_FINISH));
        return true;
    };
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        if (packed) {
            // RGB888 scanlines already hold R, G, B bytes, so the row is copied straight in.
            std::memcpy(cur.data(), image.constScanLine(y), size_t(rowBytes));
        } else {
            // Each QRgb is unpacked into R, G, B and, with alpha, A bytes; RGB32's unused byte is
            // dropped.
            const QRgb* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            quint8* c = cur.data();
            for (int x = 0; x < w; ++x) {
                const QRgb p = px[x];
                *c++ = quint8(qRed(p));
                *c++ = quint8(qGreen(p));
                *c++ = quint8(qBlue(p));
                if (alpha) *c++ = quint8(qAlpha(p));
            }
        }
        // Every row uses filter type 4 and carries that byte ahead of its data, so a row of 100
        // RGBA pixels takes 401 bytes.
        filtered[0] = 4;  // Paeth
        quint8* f = filtered.data() + 1;
        for (qsizetype i = 0; i < rowBytes; ++i) {
            // Bytes left of the first pixel, and the zero-filled prev on the first row, count as
            // 0, as PNG defines. The subtraction wraps modulo 256.
            const int a = i >= channels ? cur[size_t(i - channels)] : 0;
            const int b = prev[size_t(i)];
            const int cc = i >= channels ? prev[size_t(i - channels)] : 0;
            f[i] = quint8(cur[size_t(i)] - paeth(a, b, cc));
        }
        zs.next_in = filtered.data();
        zs.avail_in = uInt(filtered.size());
        // filtered is reused for the next row, so deflate must have consumed all of it before the
        // loop continues.
        ok = pump(Z_NO_FLUSH) && zs.avail_in == 0;
        // After the swap, prev holds this row's unfiltered bytes for the next row's predictions.
        std::swap(prev, cur);
    }
    if (ok) {
        zs.next_in = nullptr;
        zs.avail_in = 0;
        ok = pump(Z_FINISH);
    }
    // The zlib state is freed on success and on failure alike; the whole compressed stream then
    // goes into a single IDAT chunk.
    deflateEnd(&zs);
    if (!ok) return {};
    appendChunk(out, "IDAT", idat);
    appendChunk(out, "IEND", {});
    return out;
}

QByteArray encode(const QImage& image, OutputFormat format)
{
    if (format == OutputFormat::Png) return encodePng(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == OutputFormat::Jpeg ? "jpeg" : "bmp");
    if (format == OutputFormat::Jpeg) writer.setQuality(92);
    // JPEG has no alpha; BMP is written as plain 24-bit colour either way.
    const QImage opaque = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!writer.write(opaque)) return {};
    return bytes;
}

Digests digests(const QByteArray& bytes)
{
    return {hash_generator::hashBytes(hash_generator::Algorithm::Md5, bytes), hash_generator::hashBytes(hash_generator::Algorithm::Sha1, bytes),
            hash_generator::hashBytes(hash_generator::Algorithm::Sha256, bytes)};
}

// Example: 2.5 gives 3, and -2.5 gives -3.
qint64 roundHalfAway(double v)
{
    return qint64(std::round(v));  // std::round rounds halves away from zero
}

std::optional<qint64> parseWhole(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are trimmed: " 42 " gives 42, while "4.5", empty text or out-of-range
    // digits give nullopt.
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<qint64> keepRatio(const QString& typed, int typedSide, int otherSide)
{
    const auto v = parseWhole(typed);
    if (!v || *v <= 0 || typedSide <= 0) return std::nullopt;
    // Example: typing 800 for a side of 1600 whose other side is 900 gives 800 * 900 / 1600 = 450.
    return roundHalfAway(double(*v) * otherSide / typedSide);
}

ResizeCheck checkResize(const QString& width, const QString& height, Size2* out)
{
    const auto w = parseWhole(width), h = parseWhole(height);
    if (!w || !h || *w <= 0 || *h <= 0) return ResizeCheck::Invalid;
    // The sides are tested one at a time before their product. A null out only validates the
    // input.
    if (*w > kMaxPixels || *h > kMaxPixels || *w * *h > kMaxPixels) return ResizeCheck::TooLarge;
    if (out) *out = {int(*w), int(*h)};
    return ResizeCheck::Ok;
}

std::optional<CropRect> clampCrop(const QString& xText, const QString& yText, const QString& widthText,
                                  const QString& heightText, int imageWidth, int imageHeight)
{
    const auto w = parseWhole(widthText), h = parseWhole(heightText);
    if (!w || !h || *w < 1 || *h < 1 || imageWidth < 1 || imageHeight < 1) return std::nullopt;
    // Missing or unreadable x or y text becomes 0; both are clamped into the image, so x is at
    // most imageWidth - 1.
    const qint64 x = std::clamp<qint64>(parseWhole(xText).value_or(0), 0, imageWidth - 1);
    const qint64 y = std::clamp<qint64>(parseWhole(yText).value_or(0), 0, imageHeight - 1);
    CropRect r;
    r.x = int(x);
    r.y = int(y);
    // The width is cut to what remains right of x: in an image 100 wide, x 90 with width 30 gives
    // width 10.
    r.width = int(std::clamp<qint64>(*w, 1, imageWidth - x));
    r.height = int(std::clamp<qint64>(*h, 1, imageHeight - y));
    return r;
}

CropRect centredAspectCrop(double ratio, int W, int H)
{
    CropRect r;
    // A ratio narrower than the image keeps the full height; otherwise the full width is kept. For
    // 1:1 on 1920 by 1080 this gives 1080 by 1080 at x 420, y 0.
    if (ratio < double(W) / double(H)) {
        r.height = H;
        r.width = int(roundHalfAway(H * ratio));
    } else {
        r.width = W;
        r.height = int(roundHalfAway(W / ratio));
    }
    r.x = int(std::clamp<qint64>(roundHalfAway((W - r.width) / 2.0), 0, W));
    r.y = int(std::clamp<qint64>(roundHalfAway((H - r.height) / 2.0), 0, H));
    return r;
}

const QList<AspectOption>& aspectOptions()
{
    // The first entry carries no ratio; the others store width divided by height, so 9:16 is
    // stored as 0.5625.
    static const QList<AspectOption> options = {
        {QStringLiteral("自由"), std::nullopt}, {QStringLiteral("1:1"), 1.0},       {QStringLiteral("4:3"), 4.0 / 3.0},
        {QStringLiteral("16:9"), 16.0 / 9.0},  {QStringLiteral("3:4"), 0.75},       {QStringLiteral("9:16"), 0.5625},
    };
    return options;
}

ImageMeta buildMeta(const QFileInfo& file, const QByteArray& bytes, OutputFormat format, int width, int height)
{
    ImageMeta m;
    m.fileName = file.fileName();
    m.filePath = file.absoluteFilePath();
    m.sizeText = formatSize(bytes.size());
    m.formatLabel = label(format);
    m.modifiedAt = file.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m.width = width;
    m.height = height;
    const Digests d = digests(bytes);
    m.md5 = d.md5;
    m.sha1 = d.sha1;
    m.sha256 = d.sha256;
    return m;
}

QList<QPair<QString, QString>> metaRows(const ImageMeta& m)
{
    return {
        {QStringLiteral("文件名"), m.fileName},
        {QStringLiteral("路径"), m.filePath},
        {QStringLiteral("大小"), m.sizeText},
        {QStringLiteral("尺寸"), QStringLiteral("%1 x %2").arg(m.width).arg(m.height)},
        {QStringLiteral("格式"), m.formatLabel},
        {QStringLiteral("修改时间"), m.modifiedAt},
        {QStringLiteral("MD5"), m.md5},
        {QStringLiteral("SHA1"), m.sha1},
        {QStringLiteral("SHA256"), m.sha256},
    };
}

Loaded loadFile(const QString& path)
{
    Loaded out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("选择图片失败: ") + file.errorString();
        return out;
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open is reported the same way as an open failure.
    if (file.error() != QFileDevice::NoError) {
        out.error = QStringLiteral("选择图片失败: ") + file.errorString();
        return out;
    }
    file.close();
    Decoded d = decode(bytes);
    if (!d) {
        out.error = d.error == DecodeError::TooLarge ? QStringLiteral("图片过大（超过 1 亿像素），无法打开")
                                                     : QStringLiteral("无法解析所选图片");
        return out;
    }
    const QFileInfo info(path);
    // The reported format comes from the file name, not from the decoded content.
    out.format = detectFormat(info.fileName());
    out.image = std::move(d.image);
    // The metadata is built from these PNG bytes, so the size and digests shown are those of the
    // re-encoded PNG, not of the file on disk.
    out.png = encodePng(out.image);
    if (out.png.isEmpty()) {
        out.error = QStringLiteral("无法解析所选图片");
        // A failed encode also clears the image, so callers never get an image paired with an
        // error.
        out.image = {};
        return out;
    }
    out.meta = buildMeta(info, out.png, out.format, out.image.width(), out.image.height());
    return out;
}

}  // namespace imaging
