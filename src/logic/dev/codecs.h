#pragma once
// Text and byte codecs of the developer tools: Base64 (RFC 4648), percent
// encoding, HTML entities. Byte functions serve the command line (any bytes);
// the *Text functions serve the screens (UTF-8 text in and out).
#include <QByteArray>
#include <QString>

namespace codecs {

// A result for the screens: the text, or the failure's description (without
// the screen's "编码失败: "/"解码失败: " prefix).
struct TextResult {
    QString text;
    QString error;
    bool ok() const { return error.isNull(); }
};

// UTF-8 of a text; an unpaired surrogate becomes U+FFFD.
QByteArray utf8Of(QStringView text);
// Strict UTF-8: a malformed sequence fails; a byte order mark is kept.
TextResult textOfUtf8(QByteArrayView bytes);

// --- Base64 ---
// Standard alphabet with "=" padding; urlSafe writes "-" and "_" instead of
// "+" and "/" (still padded).
QByteArray base64Encode(QByteArrayView bytes, bool urlSafe = false);

// Incremental strict decoder. White space around the text is allowed (leading
// and trailing), nowhere else. Standard: length a multiple of 4 and "=" only as
// the last one or two characters. urlSafe: "-" and "_" instead, padding optional.
class Base64Decoder {
public:
    explicit Base64Decoder(bool urlSafe = false) : urlSafe_(urlSafe) {}
    // Appends the decoded bytes of this piece to out; false on an error
    // (see error()), after which the decoder stays failed.
    bool feed(QByteArrayView piece, QByteArray& out);
    // Ends the input: checks length and padding and flushes the last group.
    bool finish(QByteArray& out);
    QString error() const { return error_; }

private:
    bool fail(const QString& message);
    bool urlSafe_;
    bool started_ = false;     // a non-space character was seen
    bool trailingSpace_ = false;
    int padding_ = 0;          // "=" seen so far
    quint32 group_ = 0;
    int inGroup_ = 0;
    qint64 position_ = 0;      // characters consumed (for messages)
    qint64 symbols_ = 0;       // alphabet characters and padding
    QString error_;
};

// One-shot decode of a whole text (already trimmed or not).
bool base64Decode(QByteArrayView text, QByteArray& out, QString& error, bool urlSafe = false);

TextResult base64EncodeText(const QString& raw);
TextResult base64DecodeText(const QString& trimmed);

// --- percent encoding ---
// component=false keeps A-Z a-z 0-9 and !#$&'()*+,-./:;=?@_~ as they are
// (a whole URL); component=true keeps only A-Z a-z 0-9 and !'()*-._~.
// Every other byte becomes %XX with upper-case digits.
QByteArray percentEncode(QByteArrayView bytes, bool component);
// Appends the encoding of `bytes` to out (for streaming).
void percentEncodeAppend(QByteArrayView bytes, bool component, QByteArray& out);
// Replaces each "%" and two hexadecimal digits by that byte; "+" stays. A "%"
// without two hexadecimal digits after it fails.
bool percentDecode(QByteArrayView text, QByteArray& out, QString& error);

TextResult urlEncodeText(const QString& raw, bool component);
TextResult urlDecodeText(const QString& trimmed);

// --- HTML entities ---
// The project's one HTML entity codec (logic/shared/html_entities.h): encoding
// per UTF-16 unit (& < > " ' always, U+00A0 as &nbsp;, the ASCII space kept),
// decoding in one pass as HTML reads text.
QString htmlEncode(const QString& text);
QString htmlDecode(const QString& text);

}  // namespace codecs
