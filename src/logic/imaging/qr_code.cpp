/*
 * Turns text into a QR module matrix through libqrencode, shows that matrix as block text or as a
 * black-on-white picture, reads a code back out of a picture through ZXing, and guesses what kind
 * of content a code text holds. encode copies the library's symbol into a Matrix of count × count
 * flags and frees the symbol on every path once it exists, so render and toBlockText read only the
 * Matrix. decode flattens any picture to one luminance byte per pixel before ZXing sees it, and
 * decodeBytes runs the imaging kernel's content decoder first, so its pixel cap applies.
 */
#include "logic/imaging/qr_code.h"
#include "logic/imaging/image_kernel.h"
#include <QRegularExpression>
// Result::text() as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <cerrno>
#include <cmath>
#include <qrencode.h>

namespace qr_code {

QString label(Level level)
{
    switch (level) {
    case Level::L: return QStringLiteral("L (7%)");
    case Level::M: return QStringLiteral("M (15%)");
    case Level::Q: return QStringLiteral("Q (25%)");
    case Level::H: return QStringLiteral("H (30%)");
    }
    return {};
}

std::optional<Level> levelFromLetter(const QString& letter)
{
    // Blanks are trimmed and case is ignored, so " h " gives H; anything but a single L, M, Q or H
    // gives nothing.
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("L")) return Level::L;
    if (l == QLatin1String("M")) return Level::M;
    if (l == QLatin1String("Q")) return Level::Q;
    if (l == QLatin1String("H")) return Level::H;
    return std::nullopt;
}

namespace {
// The M after the switch is reached only for a value outside the four enumerators.
QRecLevel toQr(Level level)
{
    switch (level) {
    case Level::L: return QR_ECLEVEL_L;
    case Level::M: return QR_ECLEVEL_M;
    case Level::Q: return QR_ECLEVEL_Q;
    case Level::H: return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}
}  // namespace

Encoded encode(const QString& text, Level level, int version)
{
    Encoded out;
    // An empty text gives neither a matrix nor an error, so the caller can show nothing rather
    // than a failure.
    if (text.isEmpty()) return out;
    // Version 0 asks the library to choose; anything outside 0..40 is refused before the library
    // is called.
    if (version < 0 || version > 40) {
        out.error = QStringLiteral("无效的版本: %1").arg(version);
        return out;
    }
    const QByteArray utf8 = text.toUtf8();
    // The library takes a NUL-terminated C string, so an embedded NUL would cut the text short;
    // such a text is refused instead.
    if (utf8.contains('\0')) {
        out.error = QStringLiteral("文本含有空字符，无法编码");
        return out;
    }
    // errno is cleared so that an ERANGE seen afterwards comes from this call. It marks a text too
    // long for the symbol: "too long" with version 0, "over the chosen version's capacity"
    // otherwise. Any other failure gets the generic message.
    errno = 0;
    // QR_MODE_8 with the final 1 (case-sensitive) encodes the UTF-8 bytes as they are.
    QRcode* code = QRcode_encodeString(utf8.constData(), version, toQr(level), QR_MODE_8, 1);
    if (!code) {
        out.error = errno == ERANGE ? (version == 0 ? QStringLiteral("文本过长，无法编码为二维码")
                                                    : QStringLiteral("文本超出所选版本的容量"))
                                    : QStringLiteral("无法编码该文本");
        return out;
    }
    // The encoder treats a chosen version as a minimum and grows the symbol
    // when the text does not fit; a chosen version is exact here.
    if (version != 0 && code->version != version) {
        QRcode_free(code);
        out.error = QStringLiteral("文本超出所选版本的容量");
        return out;
    }
    // The symbol's data is width × width bytes, row by row, which is the layout Matrix::at reads;
    // a version 1 symbol gives 21 × 21 = 441 entries.
    Matrix m;
    m.count = code->width;
    m.version = code->version;
    m.dark.resize(size_t(m.count) * size_t(m.count));
    // Bit 0 of each byte is the module's colour; the other bits are library flags and are dropped.
    for (size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    out.matrix = std::move(m);
    return out;
}

QString toBlockText(const Matrix& m)
{
    QString text;
    // Two characters per module plus a line feed per row: 21 modules reserve 21 × 43 = 903
    // characters, one line feed more than is used.
    text.reserve(m.count * (2 * m.count + 1));
    const QString dark = QStringLiteral("██"), light = QStringLiteral("  ");
    for (int r = 0; r < m.count; ++r) {
        if (r > 0) text += QLatin1Char('\n');
        for (int c = 0; c < m.count; ++c) text += m.at(r, c) ? dark : light;
    }
    return text;
}

QImage render(const Matrix& m, int moduleSize, int quiet)
{
    // An empty matrix, a module size below 1 or a negative quiet zone give a null image.
    if (m.count <= 0 || moduleSize <= 0 || quiet < 0) return {};
    // Quiet modules lie on both sides: 21 modules, quiet 4 and 8 pixels a module give (21 + 8) × 8
    // = 232 pixels.
    const int side = (m.count + 2 * quiet) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int r = 0; r < m.count; ++r) {
        for (int c = 0; c < m.count; ++c) {
            if (!m.at(r, c)) continue;
            const int x0 = (c + quiet) * moduleSize, y0 = (r + quiet) * moduleSize;
            for (int y = y0; y < y0 + moduleSize; ++y) {
                // A Format_RGB32 row is an array of QRgb, so each of the module's moduleSize rows
                // is filled directly.
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + x0, line + x0 + moduleSize, black);
            }
        }
    }
    return image;
}

std::optional<QString> decode(const QImage& source)
{
    if (source.isNull()) return std::nullopt;
    // Whatever the source format, every pixel can then be read as a QRgb, with straight alpha in
    // the ARGB32 case.
    const QImage image = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const bool alpha = image.hasAlphaChannel();
    const int w = image.width(), h = image.height();
    std::vector<uint8_t> lum(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* out = lum.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            double r = qRed(px[x]), g = qGreen(px[x]), b = qBlue(px[x]);
            if (alpha) {
                // Over white: a transparent background reads as light.
                const double a = qAlpha(px[x]) / 255.0;
                // A black pixel at alpha 0.5 becomes 127.5, halfway to white.
                r = r * a + 255.0 * (1.0 - a);
                g = g * a + 255.0 * (1.0 - a);
                b = b * a + 255.0 * (1.0 - a);
            }
            // The weights sum to 1, so the value stays within 0..255.
            out[x] = uint8_t(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
        }
    }
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setBinarizer(ZXing::Binarizer::LocalAverage);
    // The view points into lum, which outlives the ReadBarcode call.
    const ZXing::ImageView view(lum.data(), w, h, ZXing::ImageFormat::Lum);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return std::nullopt;
    // ZX_USE_UTF8 makes text() UTF-8, and fromStdString reads UTF-8.
    return QString::fromStdString(result.text());
}

std::optional<QString> decodeBytes(const QByteArray& bytes)
{
    // An undecodable or oversized file gives nothing, the same as a picture without a code.
    imaging::Decoded d = imaging::decode(bytes);
    if (!d) return std::nullopt;
    return decode(d.image);
}

QString detectContentType(const QString& text)
{
    // Prefix checks are case-sensitive and run first: "WIFI:S:x;;" and "geo:1,2" also fit the
    // scheme pattern below, so they must stay ahead of it.
    if (text.startsWith(QLatin1String("BEGIN:VCARD"))) return QStringLiteral("名片");
    if (text.startsWith(QLatin1String("WIFI:"))) return QStringLiteral("WiFi 配置");
    if (text.startsWith(QLatin1String("MATMSG:"))) return QStringLiteral("邮件");
    if (text.startsWith(QLatin1String("geo:"))) return QStringLiteral("地理位置");
    // A URI with a scheme: letters, digits, "+", "-" or "." after a first
    // letter, then a colon.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:\\S*$"));
    static const QRegularExpression email(QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"));
    // An optional "+" then at least seven digits, blanks or hyphens: "138 0013 8000" is a phone
    // number, while "tel:123" has already matched as a URL.
    static const QRegularExpression phone(QStringLiteral("^\\+?[\\d\\s-]{7,}$"));
    if (scheme.match(text).hasMatch()) return QStringLiteral("URL");
    if (email.match(text).hasMatch()) return QStringLiteral("邮箱");
    if (phone.match(text).hasMatch()) return QStringLiteral("电话号码");
    return QStringLiteral("文本");
}

}  // namespace qr_code
