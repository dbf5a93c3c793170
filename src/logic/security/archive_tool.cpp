/*
 * Implements the token format from its byte steps: gzip and gunzip wrap zlib in its GZip mode,
 * encrypt and decrypt wrap OpenSSL's PBKDF2 and AES-256-GCM, and xorWithKey and decodeBase64Strict
 * serve the old format and strict Base64 reading. pack runs compression, then XOR or encryption,
 * then Base64; unpack runs the same steps in reverse and picks its path by the encrypted prefix
 * alone. Every failure is raised as ArchiveError, and the header's message constants are what
 * namesPassword compares against.
 */
#include "logic/security/archive_tool.h"
#include <QStringDecoder>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <cstring>
#include <limits>
#include <memory>
#include <zlib.h>

namespace archive_tool {

namespace {
// 15 is zlib's largest window; adding 16 makes deflateInit2 and inflateInit2 write and expect a
// GZip header and trailer instead of a zlib one.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kOsUnix = 3;  // the OS byte every token carries
constexpr qsizetype kChunk = 256 * 1024;
constexpr int kKeyBytes = 32;
// sizeof counts the terminating NUL, hence the minus one: 5 for a five-character prefix.
constexpr qsizetype kPrefixLength = qsizetype(sizeof(kEncryptedPrefix)) - 1;
// 4 bytes of iteration count, 16 of salt and 12 of nonce: 32 in all, with the nonce starting at
// offset 20.
constexpr qsizetype kHeaderBytes = 4 + kSaltBytes + kNonceBytes;

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

// The derived key, wiped when it goes out of scope.
struct Key {
    unsigned char bytes[kKeyBytes];
    // The salt pointer is read for kSaltBytes bytes, so it must point into at least that many.
    Key(QByteArrayView password, const unsigned char* salt, int iterations)
    {
        if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt, kSaltBytes, iterations, EVP_sha256(),
                              kKeyBytes, bytes) != 1)
            throw ArchiveError("密钥派生失败");
    }
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
    // Copying is deleted so the key exists in one place and the destructor wipes that single copy.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
};

const unsigned char* bytesOf(QByteArrayView v) { return reinterpret_cast<const unsigned char*>(v.data()); }

// Starts AES-256-GCM with a 12-byte nonce and feeds the additional data: the
// prefix and the header, so neither can be changed unnoticed.
Cipher startGcm(bool encrypting, const Key& key, QByteArrayView header)
{
    Cipher ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw ArchiveError("内存不足");
    // header must be the full kHeaderBytes; the nonce follows the 4-byte count and the salt.
    const unsigned char* nonce = bytesOf(header) + 4 + kSaltBytes;
    const auto init = encrypting ? EVP_EncryptInit_ex : EVP_DecryptInit_ex;
    const auto update = encrypting ? EVP_EncryptUpdate : EVP_DecryptUpdate;
    int n = 0;
    // Two init calls are needed because the nonce length has to be set between choosing the cipher
    // and giving the key and nonce. An update with a null output feeds additional data only;
    // decryption must feed the prefix and then the header in the same order, or the tag will not
    // match.
    if (init(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || init(ctx.get(), nullptr, nullptr, key.bytes, nonce) != 1
        || update(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kEncryptedPrefix), int(kPrefixLength)) != 1
        || update(ctx.get(), nullptr, &n, bytesOf(header), int(header.size())) != 1)
        throw ArchiveError("无法初始化加密");
    return ctx;
}

QString decodeUtf8(const QByteArray& utf8)
{
    // ConvertInitialBom keeps a leading byte order mark as U+FEFF instead of dropping it;
    // Stateless treats the input as complete, so a truncated final sequence counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(utf8);
    if (decoder.hasError()) throw ArchiveError("解压后的数据不是有效的 UTF-8 文本");
    return text;
}
}  // namespace

QByteArray gzip(QByteArrayView data)
{
    z_stream zs{};
    if (deflateInit2(&zs, 6, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ArchiveError("无法初始化压缩");
    gz_header header{};
    header.time = 0;
    header.os = kOsUnix;
    // The header has to be set before the first deflate call.
    deflateSetHeader(&zs, &header);
    QByteArray out;
    // deflateBound gives a worst case for the whole input, so the single Z_FINISH call below has
    // room; the 32 bytes are an extra margin.
    out.resize(qsizetype(deflateBound(&zs, uLong(data.size()))) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    // With all input and all output room given at once, Z_STREAM_END is the only success.
    const int rc = deflate(&zs, Z_FINISH);
    // total_out is read before deflateEnd releases the stream.
    const qsizetype produced = qsizetype(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw ArchiveError("压缩数据时出错");
    out.truncate(produced);
    return out;
}

QByteArray gunzip(QByteArrayView member, qsizetype maxOutputBytes)
{
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) throw ArchiveError("无法初始化解压");
    // Calls inflateEnd on every exit, including each throw below.
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
    zs.avail_in = uInt(member.size());
    QByteArray out;
    for (;;) {
        // Asks for at most one byte past the limit, so an overrun is caught without inflating
        // more; with a 64 MiB limit and 64 MiB already out, room is 1.
        const qsizetype room = std::min(kChunk, maxOutputBytes + 1 - out.size());
        const qsizetype before = out.size();
        out.resize(before + room);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        zs.avail_out = uInt(room);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        // Shrinks the buffer to what inflate actually wrote.
        out.resize(before + room - qsizetype(zs.avail_out));
        if (out.size() > maxOutputBytes)
            throw ArchiveError(QStringLiteral("解压后的数据超过 %1 MB").arg(maxOutputBytes >> 20).toStdString());
        if (rc == Z_STREAM_END) break;
        if (rc == Z_OK) continue;
        // No progress with all input consumed means the member ended before its trailer.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) throw ArchiveError("GZip 数据不完整");
        if (rc == Z_DATA_ERROR) throw ArchiveError("数据不是有效的 GZip 格式");
        if (rc == Z_MEM_ERROR) throw ArchiveError("内存不足");
        throw ArchiveError("GZip 数据无法解压");
    }
    // Inflate stops at the end of the first member, so any input left over is refused.
    if (zs.avail_in != 0) throw ArchiveError("GZip 数据之后还有多余的字节");
    return out;
}

void xorWithKey(QByteArray& data, QByteArrayView key)
{
    // An empty key leaves the data unchanged, which lets unpack read unprotected tokens through
    // the same path.
    if (key.isEmpty()) return;
    char* p = data.data();
    const qsizetype m = key.size();
    // The key repeats: with a 3-byte key, byte 4 uses key[1].
    for (qsizetype i = 0, n = data.size(); i < n; ++i) p[i] = char(p[i] ^ key[i % m]);
}

// Decodes four characters at a time into 24 bits. '=' is accepted only in the last group and only
// at its third and fourth positions, so "A===" fails on its second character.
QByteArray decodeBase64Strict(QByteArrayView text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    const qsizetype n = text.size();
    if (n % 4 != 0) throw ArchiveError("Base64 格式无效: 长度不是 4 的倍数");
    QByteArray out;
    out.reserve(n / 4 * 3);
    for (qsizetype i = 0; i < n; i += 4) {
        int v[4];
        int pad = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // For "QQ==" the group has two pads: Q is 16, the 24 bits are 16<<18 | 16<<12 =
            // 0x410000, and only the single byte 0x41 comes out.
            if (c == '=' && i + 4 == n && j >= 2) {
                v[j] = 0;
                ++pad;
                continue;
            }
            // Any character after a pad, or outside the alphabet, fails; the reported position
            // counts from 1.
            if (pad > 0 || (v[j] = value(c)) < 0)
                throw ArchiveError(QStringLiteral("Base64 格式无效: 第 %1 个字符不合法").arg(i + j + 1).toStdString());
        }
        const quint32 triple = quint32(v[0]) << 18 | quint32(v[1]) << 12 | quint32(v[2]) << 6 | quint32(v[3]);
        out += char(triple >> 16);
        if (pad < 2) out += char(triple >> 8);
        if (pad < 1) out += char(triple);
    }
    return out;
}

bool namesPassword(const QString& message)
{
    return message == QString::fromUtf8(kWrongPasswordOrDamaged) || message == QString::fromUtf8(kPasswordNeeded);
}

QByteArray encrypt(QByteArrayView plain, QByteArrayView password, int iterations)
{
    // decrypt refuses outside the same range, so every count written here can be read back.
    if (iterations < 1 || iterations > kMaxIterations) throw ArchiveError("迭代次数无效");
    // The OpenSSL calls below take int lengths; the 64 bytes leave room above the data for the
    // tag.
    if (plain.size() > std::numeric_limits<int>::max() - 64) throw ArchiveError("数据过大");
    QByteArray out(kHeaderBytes, Qt::Uninitialized);
    auto* head = reinterpret_cast<unsigned char*>(out.data());
    // Big-endian: 600000 (0x000927C0) is stored as 00 09 27 C0.
    for (int i = 0; i < 4; ++i) head[i] = static_cast<unsigned char>(quint32(iterations) >> (24 - 8 * i));
    // Salt and nonce are drawn in one call because they are adjacent in the header.
    if (RAND_bytes(head + 4, kSaltBytes + kNonceBytes) != 1) throw ArchiveError("无法取得随机数");
    const Key key(password, head + 4, iterations);
    // startGcm reads the view only during this call, so the resize below, which may move the
    // buffer, does not affect it.
    Cipher ctx = startGcm(true, key, QByteArrayView(out));
    out.resize(kHeaderBytes + plain.size() + kTagBytes);
    auto* body = reinterpret_cast<unsigned char*>(out.data()) + kHeaderBytes;
    int n = 0;
    int tail = 0;
    // GCM is a stream mode: the ciphertext is exactly as long as the plaintext, Final adds
    // nothing, and the tag goes right after it.
    if (EVP_EncryptUpdate(ctx.get(), body, &n, bytesOf(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), body + n, &tail) != 1 || n + tail != plain.size()
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, body + plain.size()) != 1)
        throw ArchiveError("加密数据时出错");
    return out;
}

QByteArray decrypt(QByteArrayView sealed, QByteArrayView password)
{
    // Too short to hold header and tag, or too long for int lengths, is reported like any other
    // damage.
    if (sealed.size() < kHeaderBytes + kTagBytes || sealed.size() > std::numeric_limits<int>::max() - 64)
        throw ArchiveError(kWrongPasswordOrDamaged);
    const auto* head = bytesOf(sealed);
    quint32 iterations = 0;
    for (int i = 0; i < 4; ++i) iterations = iterations << 8 | head[i];
    // A changed count is damage like any other; refusing it before deriving
    // keeps a crafted count from costing minutes.
    if (iterations < 1 || iterations > quint32(kMaxIterations)) throw ArchiveError(kWrongPasswordOrDamaged);
    // Tested after the header checks, so a malformed token is reported as damaged even when no
    // password was given.
    if (password.isEmpty()) throw ArchiveError(kPasswordNeeded);
    const Key key(password, head + 4, int(iterations));
    Cipher ctx = startGcm(false, key, sealed.first(kHeaderBytes));
    const QByteArrayView body = sealed.sliced(kHeaderBytes, sealed.size() - kHeaderBytes - kTagBytes);
    // Copied into a mutable buffer because the tag is passed through a non-const pointer.
    QByteArray tag = sealed.last(kTagBytes).toByteArray();
    // The 16 extra bytes are a margin; GCM writes as many bytes as it reads.
    QByteArray out(body.size() + 16, Qt::Uninitialized);
    int n = 0;
    int tail = 0;
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n, bytesOf(body),
                          int(body.size())) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1)
        throw ArchiveError("解密数据时出错");
    // The tag is checked here; nothing decrypted is used before it passed.
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &tail) != 1)
        throw ArchiveError(kWrongPasswordOrDamaged);
    out.truncate(n + tail);
    return out;
}

QString pack(const QString& text, const QString& password, Scheme scheme, int iterations)
{
    // The text is always compressed first; with an empty password the scheme is ignored and the
    // result is plain Base64.
    QByteArray bytes = gzip(text.toUtf8());
    if (password.isEmpty()) return QString::fromLatin1(bytes.toBase64());
    const QByteArray key = password.toUtf8();
    if (scheme == Scheme::LegacyXor) {
        xorWithKey(bytes, key);
        return QString::fromLatin1(bytes.toBase64());
    }
    // The prefix stays outside the Base64, which is what lets unpack tell the formats apart with
    // startsWith.
    return QLatin1String(kEncryptedPrefix) + QString::fromLatin1(encrypt(bytes, key, iterations).toBase64());
}

Unpacked unpack(const QString& token, const QString& password, qsizetype maxOutputBytes)
{
    const QByteArray key = password.toUtf8();
    if (token.startsWith(QLatin1String(kEncryptedPrefix))) {
        // Non-ASCII characters can never be Base64; turning them into '?'
        // keeps them invalid.
        const QByteArray sealed = decodeBase64Strict(token.mid(kPrefixLength).toLatin1());
        return {decodeUtf8(gunzip(decrypt(sealed, key), maxOutputBytes)), Format::Encrypted};
    }
    // Without the prefix, plain and XOR tokens take one path: an empty key leaves the bytes as
    // they are, and the reported format follows only from whether a password was given, so an
    // unneeded or wrong password surfaces as an error from gunzip.
    QByteArray bytes = decodeBase64Strict(token.toLatin1());
    xorWithKey(bytes, key);
    return {decodeUtf8(gunzip(bytes, maxOutputBytes)), key.isEmpty() ? Format::Plain : Format::LegacyXor};
}

}  // namespace archive_tool
