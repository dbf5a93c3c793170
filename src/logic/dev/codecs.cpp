/*
 * Converts between text and bytes for the developer codecs: text is encoded to UTF-8 with utf8Of,
 * a byte-level codec runs, and decoded bytes must pass textOfUtf8 as valid UTF-8. The Base64
 * decoder takes input in pieces, keeping group, padding and position state between feed calls
 * until finish flushes the last group. Percent encoding keeps either the encodeURI or the
 * encodeURIComponent set. Failures come back as user messages with 1-based positions.
 */
#include "logic/dev/codecs.h"
#include "logic/shared/html_entities.h"
#include <QStringDecoder>
#include <array>

namespace codecs {

QByteArray utf8Of(QStringView text)
{
    // Like QStringEncoder, but an unpaired surrogate becomes U+FFFD (toUtf8()
    // would write "?").
    QByteArray out(text.size() * 3, Qt::Uninitialized);
    // Three bytes per UTF-16 unit is enough: one unit needs at most 3, and a surrogate pair's 4
    // bytes come from two units; the buffer is cut back to what was written.
    char* o = out.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = text[i].unicode();
        if (u < 0x80) {
            *o++ = char(u);
            continue;
        }
        if (u < 0x800) {
            *o++ = char(0xC0 | (u >> 6));
            *o++ = char(0x80 | (u & 63));
            continue;
        }
        if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
                // The ++i consumes the low surrogate; e.g. U+1F600 (D83D DE00) becomes F0 9F 98
                // 80.
                u = QChar::surrogateToUcs4(char16_t(u), text[++i].unicode());
                *o++ = char(0xF0 | (u >> 18));
                *o++ = char(0x80 | ((u >> 12) & 63));
                *o++ = char(0x80 | ((u >> 6) & 63));
                *o++ = char(0x80 | (u & 63));
                continue;
            }
            u = 0xFFFD;
        }
        *o++ = char(0xE0 | (u >> 12));
        *o++ = char(0x80 | ((u >> 6) & 63));
        *o++ = char(0x80 | (u & 63));
    }
    out.truncate(o - out.data());
    return out;
}

TextResult textOfUtf8(QByteArrayView bytes)
{
    // ConvertInitialBom keeps a leading BOM as U+FEFF rather than dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return {QString(), QStringLiteral("结果不是有效的 UTF-8 文本")};
    // Empty input decodes to a null string; making it empty keeps success distinct from the null
    // text of the error result.
    if (text.isNull()) text = QLatin1String("");
    return {text, QString()};
}

// ---------------------------------------------------------------- Base64

namespace {
constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Alphabet values are 0..63, so OR-ing four looked-up values is negative exactly when one of them
// is padding, whitespace or invalid.
constexpr signed char kPad = -2, kSpace = -3, kBad = -1;

struct DecodeTable {
    std::array<signed char, 256> v{};
    constexpr explicit DecodeTable(const char* alphabet)
    {
        for (auto& x : v) x = kBad;
        for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
        v['='] = kPad;
        for (unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) v[c] = kSpace;
    }
};
constexpr DecodeTable kStandardTable(kStandard);
constexpr DecodeTable kUrlSafeTable(kUrlSafe);

QString charName(unsigned char c)
{
    if (c == ' ') return QStringLiteral("空格");
    if (c == '\n' || c == '\r') return QStringLiteral("换行");
    if (c == '\t') return QStringLiteral("制表符");
    if (c >= 0x21 && c < 0x7F) return QStringLiteral("'%1'").arg(QChar(c));
    // A byte without a name shows as upper-case hex digits after a lower-case 0x: 0xab becomes
    // "0xAB".
    return QStringLiteral("0x%1").arg(c, 2, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
}
}  // namespace

QByteArray base64Encode(QByteArrayView bytes, bool urlSafe)
{
    const char* a = urlSafe ? kUrlSafe : kStandard;
    const qsizetype n = bytes.size();
    // Output is always padded, also for the URL-safe alphabet: 4 input bytes give 8 characters,
    // one full group then two symbols and "==".
    QByteArray out((n + 2) / 3 * 4, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* o = out.data();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const quint32 g = (quint32(in[i]) << 16) | (quint32(in[i + 1]) << 8) | in[i + 2];
        o[0] = a[g >> 18];
        o[1] = a[(g >> 12) & 63];
        o[2] = a[(g >> 6) & 63];
        o[3] = a[g & 63];
        o += 4;
    }
    if (n - i == 1) {
        const quint32 g = quint32(in[i]) << 16;
        o[0] = a[g >> 18];
        o[1] = a[(g >> 12) & 63];
        o[2] = '=';
        o[3] = '=';
    } else if (n - i == 2) {
        const quint32 g = (quint32(in[i]) << 16) | (quint32(in[i + 1]) << 8);
        o[0] = a[g >> 18];
        o[1] = a[(g >> 12) & 63];
        o[2] = a[(g >> 6) & 63];
        o[3] = '=';
    }
    return out;
}

bool Base64Decoder::fail(const QString& message)
{
    if (error_.isEmpty()) error_ = message;
    return false;
}

bool Base64Decoder::feed(QByteArrayView piece, QByteArray& out)
{
    // Once failed, every later feed and finish returns false with the first message kept.
    if (!error_.isEmpty()) return false;
    const auto& table = urlSafe_ ? kUrlSafeTable.v : kStandardTable.v;
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const qsizetype n = piece.size();
    const qsizetype base = out.size();
    // Up to three symbols carried from an earlier piece plus n new ones complete at most n/4 + 1
    // groups of 3 bytes.
    out.resize(base + n / 4 * 3 + 3);
    char* o = out.data() + base;
    qsizetype i = 0;
    for (; i < n; ++i) {
        // Fast path: four alphabet characters at a group boundary.
        if (inGroup_ == 0 && padding_ == 0 && !trailingSpace_) {
            while (i + 4 <= n) {
                const signed char a = table[p[i]], b = table[p[i + 1]], c = table[p[i + 2]], d = table[p[i + 3]];
                if ((a | b | c | d) < 0) break;
                const quint32 g = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6) | quint32(d);
                o[0] = char(g >> 16);
                o[1] = char(g >> 8);
                o[2] = char(g);
                o += 3;
                i += 4;
                position_ += 4;
                symbols_ += 4;
                started_ = true;
            }
            if (i >= n) break;
        }
        const unsigned char ch = p[i];
        const signed char v = table[ch];
        ++position_;
        if (v == kSpace) {
            // Whitespace before the first symbol is ignored; after a symbol it may only end the
            // input, since any later symbol fails below: "QUJD", a newline, then "RA==" fails at
            // character 6, position_ counting from 1 across all pieces.
            if (started_) trailingSpace_ = true;
            continue;
        }
        if (trailingSpace_)
            return out.truncate(o - out.data()), fail(QStringLiteral("第 %1 个字符前有空白（Base64 文本中间不能有空格或换行）").arg(position_));
        started_ = true;
        if (v == kBad) return out.truncate(o - out.data()), fail(QStringLiteral("第 %1 个字符 %2 不是 Base64 字符").arg(position_).arg(charName(ch)));
        ++symbols_;
        if (v == kPad) {
            ++padding_;
            // Padding needs at least two symbols before it in the group and may fill it to four:
            // "QQ==" and "QUI=" pass, "Q===" fails at its first '='.
            if (padding_ > 2 || inGroup_ + padding_ > 4 || inGroup_ < 2)
                return out.truncate(o - out.data()), fail(QStringLiteral("第 %1 个字符处的填充符 '=' 位置错误").arg(position_));
            continue;
        }
        if (padding_ > 0) return out.truncate(o - out.data()), fail(QStringLiteral("填充符 '=' 之后还有字符（第 %1 个字符）").arg(position_));
        group_ = (group_ << 6) | quint32(v);
        if (++inGroup_ == 4) {
            o[0] = char(group_ >> 16);
            o[1] = char(group_ >> 8);
            o[2] = char(group_);
            o += 3;
            inGroup_ = 0;
            group_ = 0;
        }
    }
    out.truncate(o - out.data());
    return true;
}

bool Base64Decoder::finish(QByteArray& out)
{
    if (!error_.isEmpty()) return false;
    const bool padded = padding_ > 0;
    // symbols_ counts padding too, so the standard alphabet needs whole four-character groups,
    // while the URL-safe one also accepts input with the padding left out.
    if (!urlSafe_ && symbols_ % 4 != 0)
        return fail(QStringLiteral("长度 %1 不是 4 的倍数（缺少或多出字符或填充符 '='）").arg(symbols_));
    if (padded && inGroup_ + padding_ != 4) return fail(QStringLiteral("填充符 '=' 的个数不对"));
    if (inGroup_ == 1) return fail(QStringLiteral("最后一组只有 1 个字符，不是有效的 Base64"));
    // Two symbols hold 12 bits, one byte in the top 8; three hold 18 bits, two bytes. "QQ==":
    // group_ = 16 << 6 | 16 = 1040, and 1040 >> 4 = 65, the byte 'A'.
    if (inGroup_ == 2) {
        out.append(char(group_ >> 4));
    } else if (inGroup_ == 3) {
        out.append(char(group_ >> 10));
        out.append(char(group_ >> 2));
    }
    inGroup_ = 0;
    return true;
}

bool base64Decode(QByteArrayView text, QByteArray& out, QString& error, bool urlSafe)
{
    Base64Decoder d(urlSafe);
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    // out was cleared first and, on failure, keeps the bytes decoded before the error.
    if (!d.feed(text, out) || !d.finish(out)) {
        error = d.error();
        return false;
    }
    return true;
}

TextResult base64EncodeText(const QString& raw)
{
    return {QString::fromLatin1(base64Encode(utf8Of(raw))), QString()};
}

// Positions are 1-based UTF-16 indexes, matching the decoder's count because what reaches it is
// all single-byte.
TextResult base64DecodeText(const QString& trimmed)
{
    // Anything outside Latin-1 cannot be Base64; report it instead of letting
    // the conversion to bytes turn it into "?".
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        if (trimmed.at(i).unicode() > 0x7F)
            return {QString(), QStringLiteral("第 %1 个字符 '%2' 不是 Base64 字符").arg(i + 1).arg(trimmed.at(i))};
    QByteArray bytes;
    QString error;
    if (!base64Decode(trimmed.toLatin1(), bytes, error)) return {QString(), error};
    return textOfUtf8(bytes);
}

// ---------------------------------------------------------------- percent encoding

namespace {
struct KeepTable {
    std::array<bool, 256> v{};
    constexpr explicit KeepTable(const char* extra)
    {
        for (int c = 'A'; c <= 'Z'; ++c) v[c] = true;
        for (int c = 'a'; c <= 'z'; ++c) v[c] = true;
        for (int c = '0'; c <= '9'; ++c) v[c] = true;
        for (const char* p = extra; *p; ++p) v[static_cast<unsigned char>(*p)] = true;
    }
};
// The URL set also keeps reserved characters such as / ? # & = that the component set escapes.
constexpr KeepTable kKeepUrl("!#$&'()*+,-./:;=?@_~");
constexpr KeepTable kKeepComponent("!'()*-._~");

int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void percentEncodeAppend(QByteArrayView bytes, bool component, QByteArray& out)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto& keep = component ? kKeepComponent.v : kKeepUrl.v;
    const qsizetype base = out.size();
    // Each byte takes 1 or 3 characters; the worst case is reserved and trimmed after. "é" (UTF-8
    // C3 A9) becomes "%C3%A9", a space "%20".
    out.resize(base + bytes.size() * 3);
    char* o = out.data() + base;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        const unsigned char c = p[i];
        if (keep[c]) {
            *o++ = char(c);
        } else {
            o[0] = '%';
            o[1] = kHex[c >> 4];
            o[2] = kHex[c & 15];
            o += 3;
        }
    }
    out.truncate(o - out.constData());
}

QByteArray percentEncode(QByteArrayView bytes, bool component)
{
    QByteArray out;
    percentEncodeAppend(bytes, component, out);
    return out;
}

bool percentDecode(QByteArrayView text, QByteArray& out, QString& error)
{
    out.clear();
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Only '%' is special: '+' and every other byte are copied as they are.
        if (p[i] != '%') {
            out.append(char(p[i]));
            continue;
        }
        // Both digits must be present and hex in either case: "%41" gives 'A', while a trailing
        // "%4" fails at the byte of its '%'.
        const int hi = i + 1 < n ? hexValue(p[i + 1]) : -1;
        const int lo = i + 2 < n ? hexValue(p[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
            error = QStringLiteral("第 %1 个字节处的 '%' 后面不是两位十六进制数").arg(i + 1);
            return false;
        }
        out.append(char(hi * 16 + lo));
        i += 2;
    }
    return true;
}

TextResult urlEncodeText(const QString& raw, bool component)
{
    return {QString::fromLatin1(percentEncode(utf8Of(raw), component)), QString()};
}

TextResult urlDecodeText(const QString& trimmed)
{
    QByteArray bytes;
    QString error;
    // Non-ASCII input passes through as its own UTF-8 bytes, so error positions count bytes; "%FF"
    // decodes but then fails the UTF-8 check.
    if (!percentDecode(utf8Of(trimmed), bytes, error)) return {QString(), error};
    return textOfUtf8(bytes);
}

// ---------------------------------------------------------------- HTML entities

QString htmlEncode(const QString& text) { return html_entities::encode(text); }

// Unlike the other decoders, the entity helpers return plain text with no error.
QString htmlDecode(const QString& text) { return html_entities::decode(text); }

}  // namespace codecs
