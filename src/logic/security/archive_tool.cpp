#include "logic/security/archive_tool.h"
#include <QStringDecoder>
#include <cstring>
#include <zlib.h>

namespace archive_tool {

namespace {
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kOsUnix = 3;  // the OS byte every token carries
constexpr qsizetype kChunk = 256 * 1024;
}  // namespace

QByteArray gzip(QByteArrayView data)
{
    z_stream zs{};
    if (deflateInit2(&zs, 6, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ArchiveError("无法初始化压缩");
    gz_header header{};
    header.time = 0;
    header.os = kOsUnix;
    deflateSetHeader(&zs, &header);
    QByteArray out;
    out.resize(qsizetype(deflateBound(&zs, uLong(data.size()))) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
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
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
    zs.avail_in = uInt(member.size());
    QByteArray out;
    for (;;) {
        const qsizetype room = std::min(kChunk, maxOutputBytes + 1 - out.size());
        const qsizetype before = out.size();
        out.resize(before + room);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        zs.avail_out = uInt(room);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(before + room - qsizetype(zs.avail_out));
        if (out.size() > maxOutputBytes)
            throw ArchiveError(QStringLiteral("解压后的数据超过 %1 MB").arg(maxOutputBytes >> 20).toStdString());
        if (rc == Z_STREAM_END) break;
        if (rc == Z_OK) continue;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) throw ArchiveError("GZip 数据不完整");
        if (rc == Z_DATA_ERROR) throw ArchiveError("数据不是有效的 GZip 格式");
        if (rc == Z_MEM_ERROR) throw ArchiveError("内存不足");
        throw ArchiveError("GZip 数据无法解压");
    }
    if (zs.avail_in != 0) throw ArchiveError("GZip 数据之后还有多余的字节");
    return out;
}

void xorWithKey(QByteArray& data, QByteArrayView key)
{
    if (key.isEmpty()) return;
    char* p = data.data();
    const qsizetype m = key.size();
    for (qsizetype i = 0, n = data.size(); i < n; ++i) p[i] = char(p[i] ^ key[i % m]);
}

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
            if (c == '=' && i + 4 == n && j >= 2) {
                v[j] = 0;
                ++pad;
                continue;
            }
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

QString pack(const QString& text, const QString& password)
{
    QByteArray bytes = gzip(text.toUtf8());
    xorWithKey(bytes, password.toUtf8());
    return QString::fromLatin1(bytes.toBase64());
}

QString unpack(const QString& token, const QString& password, qsizetype maxOutputBytes)
{
    // Non-ASCII characters can never be Base64; turning them into '?' keeps
    // them invalid.
    QByteArray bytes = decodeBase64Strict(token.toLatin1());
    xorWithKey(bytes, password.toUtf8());
    const QByteArray utf8 = gunzip(bytes, maxOutputBytes);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(utf8);
    if (decoder.hasError()) throw ArchiveError("解压后的数据不是有效的 UTF-8 文本");
    return text;
}

}  // namespace archive_tool
