#pragma once
// QR codes: encoding a text into a module matrix, the matrix as block text or
// as a picture, reading a code back from a picture, and a guess of what kind
// of content a code text holds.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qr_code {

enum class Level { L, M, Q, H };
inline constexpr Level kLevels[] = {Level::L, Level::M, Level::Q, Level::H};
QString label(Level level);  // "L (7%)", ...
std::optional<Level> levelFromLetter(const QString& letter);

inline constexpr int kMaxChosenVersion = 20;

// A square of count x count modules, row by row.
struct Matrix {
    int count = 0;
    int version = 0;
    std::vector<bool> dark;
    bool at(int row, int column) const { return dark[size_t(row) * size_t(count) + size_t(column)]; }
    bool operator==(const Matrix&) const = default;
};

struct Encoded {
    std::optional<Matrix> matrix;
    QString error;  // set when there is no matrix and the text was not empty
};
// Encodes the UTF-8 bytes of `text` (8-bit mode, case-sensitive) at `level`.
// version 0 picks the smallest that holds the text; 1..40 asks for exactly
// that version, and a text that does not fit it is an error.
Encoded encode(const QString& text, Level level, int version = 0);

// Two "█" per dark module and two blanks per light one, rows joined by a line
// feed, none after the last; no quiet zone.
QString toBlockText(const Matrix& m);

// Black on white with a quiet zone of `quiet` modules, `moduleSize` pixels a
// module.
QImage render(const Matrix& m, int moduleSize = 8, int quiet = 4);

// The text of a QR code in a picture, or nothing. Transparent pixels count as
// white; opaque pixels as round(0.299 R + 0.587 G + 0.114 B).
std::optional<QString> decode(const QImage& image);
// The same from a file's bytes (decoded by content, with the image caps).
std::optional<QString> decodeBytes(const QByteArray& bytes);

// "名片", "WiFi 配置", "邮件", "地理位置", "URL", "邮箱", "电话号码" or "文本".
QString detectContentType(const QString& text);

}  // namespace qr_code
