#pragma once
// Packs a text into a printable token and back: GZip (deflate level 6), then a
// repeating-key XOR with the password's UTF-8 bytes when there is a password,
// then standard Base64 with padding. The XOR only keeps a casual reader out; it
// is not encryption.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <stdexcept>

namespace archive_tool {

// Unpacking stops with an error once the text would grow past this many bytes.
inline constexpr qsizetype kMaxOutputBytes = qsizetype(64) << 20;

// A token that cannot be unpacked (or a text that cannot be packed); the text
// describes why, without the screen's prefix.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The header has modification time 0 and a fixed OS byte, so equal inputs give
// equal tokens on every platform.
QString pack(const QString& text, const QString& password);
// Strict: the token is not trimmed; the GZip member's CRC and length are
// checked, nothing may follow it, and the text must be valid UTF-8 (a leading
// byte order mark is kept as U+FEFF).
QString unpack(const QString& token, const QString& password, qsizetype maxOutputBytes = kMaxOutputBytes);

// The byte-level steps, for tests and the command line.
QByteArray gzip(QByteArrayView data);
QByteArray gunzip(QByteArrayView member, qsizetype maxOutputBytes = kMaxOutputBytes);
void xorWithKey(QByteArray& data, QByteArrayView key);
// Standard alphabet, padding required, no white space; throws ArchiveError.
QByteArray decodeBase64Strict(QByteArrayView text);

}  // namespace archive_tool
