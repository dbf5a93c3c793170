#pragma once
// Image workshop kernel: decoding with a size cap, bicubic resampling, our own
// PNG encoder (the digests shown depend on its exact bytes), JPEG/BMP output,
// crop and aspect maths and the information panel's facts. QtGui image
// classes only; no widgets, no display.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QFileInfo;

namespace imaging {

// Images above this many pixels are refused from their header, before any
// pixel is decoded; resizing above it is refused too.
inline constexpr qint64 kMaxPixels = 100'000'000;

enum class OutputFormat { Png, Jpeg, Bmp };
inline constexpr OutputFormat kOutputFormats[] = {OutputFormat::Png, OutputFormat::Jpeg, OutputFormat::Bmp};
QString label(OutputFormat f);      // "PNG", "JPEG", "BMP"
QString extension(OutputFormat f);  // "png", "jpg", "bmp"
// From a file name's extension: .jpg/.jpeg give JPEG, .bmp BMP, anything else PNG.
OutputFormat detectFormat(const QString& fileName);

// "1023 B", "1.5 KB", "1.00 MB", "2.00 GB".
QString formatSize(qint64 bytes);

enum class DecodeError { None, NotAnImage, TooLarge };
struct Decoded {
    QImage image;  // Format_RGB32 without an alpha channel, Format_ARGB32 (straight alpha) with one
    DecodeError error = DecodeError::None;
    explicit operator bool() const { return error == DecodeError::None; }
};
// Decodes by content (PNG, JPEG, BMP, GIF, WebP; first frame).
Decoded decode(const QByteArray& bytes);

// Bicubic (Catmull-Rom, clamped edges) resampling to exactly width x height,
// on the stored channel values. Format_RGB888 stays packed (the same values as
// through Format_RGB32, in three quarters of the memory); other formats come
// out as decode() gives them. A null image when the size is not positive or
// above kMaxPixels.
QImage resample(const QImage& source, int width, int height);

// PNG: 8-bit RGB (colour type 2) when the image has no alpha channel, else
// RGBA with straight alpha (6); every row Paeth-filtered; one IDAT made with
// deflate level 6; no other chunks. Format_RGB888 gives the same file as its
// Format_RGB32 form.
QByteArray encodePng(const QImage& image);
// PNG as above, JPEG at quality 92 or BMP. Empty on failure.
QByteArray encode(const QImage& image, OutputFormat format);

// Lower-case hex digests.
struct Digests {
    QString md5, sha1, sha256;
};
Digests digests(const QByteArray& bytes);

// Rounding half away from zero.
qint64 roundHalfAway(double v);

// A typed whole number (blanks trimmed), or nothing.
std::optional<qint64> parseWhole(const QString& text);

// With "keep ratio": the other side for a typed side, round(typed * other / this),
// or nothing when the typed text is not a whole number above 0.
std::optional<qint64> keepRatio(const QString& typed, int typedSide, int otherSide);

// Resize fields: both whole numbers above 0.
struct Size2 {
    int width = 0, height = 0;
};
enum class ResizeCheck { Ok, Invalid, TooLarge };
ResizeCheck checkResize(const QString& width, const QString& height, Size2* out);

struct CropRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const CropRect&) const = default;
};
// The crop fields against a W x H image: X and Y that do not parse count as 0;
// width and height must be whole numbers of at least 1 (nothing otherwise).
// Everything is clamped into the image.
std::optional<CropRect> clampCrop(const QString& x, const QString& y, const QString& width, const QString& height,
                                  int imageWidth, int imageHeight);
// The largest centred rectangle of the given width/height ratio.
CropRect centredAspectCrop(double ratio, int imageWidth, int imageHeight);

struct AspectOption {
    QString label;
    std::optional<double> ratio;
};
const QList<AspectOption>& aspectOptions();

// What the information panel shows.
struct ImageMeta {
    QString fileName, filePath, sizeText, formatLabel, modifiedAt;
    int width = 0, height = 0;
    QString md5, sha1, sha256;
};
// Name, path and modification time of `file`; size and digests of `bytes`.
ImageMeta buildMeta(const QFileInfo& file, const QByteArray& bytes, OutputFormat format, int width, int height);
// "文件名", "路径", "大小", "尺寸", "格式", "修改时间", "MD5", "SHA1", "SHA256" with their values.
QList<QPair<QString, QString>> metaRows(const ImageMeta& meta);

// The whole load of a file as the workshop does it: decode, encode as PNG,
// describe. Error texts are the screen's.
struct Loaded {
    QImage image;
    QByteArray png;
    ImageMeta meta;
    OutputFormat format = OutputFormat::Png;
    QString error;  // "" on success
};
Loaded loadFile(const QString& path);

}  // namespace imaging
