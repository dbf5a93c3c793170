#pragma once
// Packs a text into a printable token and back. The text is compressed into one
// GZip member (deflate level 6); then
// - without a password the token is that member in standard Base64 (padded);
// - with a password the member is encrypted with AES-256-GCM under a key
//   derived by PBKDF2-HMAC-SHA256 from the password and a random salt, and the
//   token is kEncryptedPrefix followed by the Base64 of
//       iterations (4 bytes, big-endian) | salt (16) | nonce (12) | ciphertext | tag (16)
//   where prefix, iterations, salt and nonce are authenticated with the data;
// - the old password format (the member XORed with the repeating password)
//   can still be unpacked, and packed only on request: it hides nothing, the
//   password can be read back from the token.
// The prefix holds characters outside the Base64 alphabet, so an encrypted
// token is never mistaken for an old or unprotected one, nor the other way.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <stdexcept>

namespace archive_tool {

// Unpacking stops with an error once the text would grow past this many bytes.
inline constexpr qsizetype kMaxOutputBytes = qsizetype(64) << 20;

// PBKDF2 rounds of every new encrypted token.
inline constexpr int kIterations = 600'000;
// Unpacking refuses a token that asks for more rounds than this, so a crafted
// token cannot keep the worker busy for minutes.
inline constexpr int kMaxIterations = 10'000'000;
inline constexpr char kEncryptedPrefix[] = "TVK2:";
inline constexpr int kSaltBytes = 16;
inline constexpr int kNonceBytes = 12;
inline constexpr int kTagBytes = 16;

// The one message for a wrong password and for an encrypted token that was
// changed: authenticated encryption cannot tell the two apart.
inline constexpr char kWrongPasswordOrDamaged[] = "密码错误或数据已损坏";
inline constexpr char kPasswordNeeded[] = "数据已加密，请输入密码";
// Shown beside a text unpacked from, or packed into, the old XOR format.
inline constexpr char kLegacyNote[] = "旧格式，未加密保护";

// True for the failures that already speak of the password (the two above),
// which need no hint to check it.
bool namesPassword(const QString& message);

// A token that cannot be unpacked (or a text that cannot be packed); the text
// describes why, without the screen's prefix.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Scheme {
    Encrypted,  // AES-256-GCM; the only scheme new tokens get unless asked otherwise
    LegacyXor,  // the old repeating-key XOR: no protection at all
};

// What a token turned out to be.
enum class Format {
    Plain,      // no password
    LegacyXor,  // the old XOR format
    Encrypted,
};

struct Unpacked {
    QString text;
    Format format = Format::Plain;
};

// Without a password the scheme does not matter and equal inputs give equal
// tokens (header with modification time 0 and a fixed OS byte). An encrypted
// token differs on every call (fresh salt and nonce). `iterations` exists for
// tests; the product always uses kIterations.
QString pack(const QString& text, const QString& password, Scheme scheme = Scheme::Encrypted,
             int iterations = kIterations);
// Strict: the token is not trimmed; the GZip member's CRC and length are
// checked, nothing may follow it, and the text must be valid UTF-8 (a leading
// byte order mark is kept as U+FEFF). A token without the encrypted prefix is
// read as unprotected when the password is empty and as the old XOR format
// otherwise. An encrypted token with a wrong password, or with any byte
// changed, fails with kWrongPasswordOrDamaged; without a password it fails
// with kPasswordNeeded before any work.
Unpacked unpack(const QString& token, const QString& password, qsizetype maxOutputBytes = kMaxOutputBytes);

// The byte-level steps, for tests and the command line.
QByteArray gzip(QByteArrayView data);
QByteArray gunzip(QByteArrayView member, qsizetype maxOutputBytes = kMaxOutputBytes);
void xorWithKey(QByteArray& data, QByteArrayView key);
// Standard alphabet, padding required, no white space; throws ArchiveError.
QByteArray decodeBase64Strict(QByteArrayView text);
// The AES-256-GCM layer on its own: the bytes after the prefix, before Base64.
QByteArray encrypt(QByteArrayView plain, QByteArrayView password, int iterations = kIterations);
QByteArray decrypt(QByteArrayView sealed, QByteArrayView password);

}  // namespace archive_tool
