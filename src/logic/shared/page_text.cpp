/*
 * Turns downloaded page bytes into text and JSON. The charset comes from the Content-Type header,
 * else from a meta tag near the page start, else UTF-8. pageText decodes non-UTF-8 names through
 * an ICU converter. Otherwise, or when ICU refuses the name, it reads UTF-8 without a byte-order
 * mark. The JSON helpers parse that text and pick scalar members.
 */
#include "logic/shared/page_text.h"
#include "logic/shared/safe_json.h"
#include <QRegularExpression>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <unicode/ucnv.h>
#include <memory>

namespace page_text {

namespace {

QByteArray charsetIn(const QString& text)
{
    // Captures the name after "charset=", past optional spaces and a quote; e.g. text/html;
    // charset="GBK" gives "gbk".
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:\\-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

QByteArray charsetOfMeta(const QByteArray& bytes)
{
    // Only the meta tags of the head's start count, so a charset mentioned in
    // the body text is not taken for the page's.
    const QString head = QString::fromLatin1(bytes.left(1024));
    // Latin-1 maps each byte to one character, so ASCII meta tags are found whatever the real
    // encoding is.
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    auto it = meta.globalMatch(head);
    while (it.hasNext()) {
        const QByteArray name = charsetIn(it.next().captured(0));
        if (!name.isEmpty()) return name;
    }
    return {};
}

QString decodeWithIcu(const char* converterName, const QByteArray& bytes, bool* ok)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> conv(ucnv_open(converterName, &status), ucnv_close);
    if (U_FAILURE(status) || !conv) {
        *ok = false;
        return {};
    }
    // Bytes that are invalid in the charset become substitution characters instead of failing the
    // conversion.
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    // Each input byte gives at most two UTF-16 units.
    QString out(bytes.size() * 2 + 1, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status)) {
        *ok = false;
        return {};
    }
    *ok = true;
    // n counts the units written; the spare tail of the buffer is dropped.
    out.truncate(n);
    return out;
}

}  // namespace

QByteArray sniffCharset(const QByteArray& bytes, const QByteArray& contentType)
{
    QByteArray name = charsetIn(QString::fromLatin1(contentType));
    if (name.isEmpty()) name = charsetOfMeta(bytes);
    if (name.isEmpty()) name = "utf-8";
    if (name == "utf8") name = "utf-8";
    return name;
}

QString pageText(const QByteArray& bytes, const QByteArray& contentType)
{
    QByteArray name = sniffCharset(bytes, contentType);
    // These GBK-family names are all read with the gb18030 converter.
    if (name == "gbk" || name == "gb2312" || name == "gb_2312-80" || name == "x-gbk" || name == "cp936")
        name = "gb18030";
    if (name != "utf-8") {
        bool ok = false;
        const QString text = decodeWithIcu(name.constData(), bytes, &ok);
        // An unknown name or a failed conversion falls through to UTF-8.
        if (ok) return text;
    }
    QByteArray body = bytes;
    // The UTF-8 byte-order mark is dropped so that it does not lead the text.
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    return QString::fromUtf8(body);
}

std::optional<QString> jsonText(const nlohmann::ordered_json& value) { return safe_json::scalarText(value); }

std::optional<QString> firstText(const nlohmann::ordered_json& object, std::initializer_list<const char*> keys)
{
    if (!object.is_object()) return std::nullopt;
    for (const char* key : keys) {
        auto it = object.find(key);
        // A missing key, or one whose value gives no text, moves on to the next key.
        if (it == object.end()) continue;
        if (std::optional<QString> text = jsonText(*it)) return text;
    }
    return std::nullopt;
}

QString firstText(const nlohmann::ordered_json& object, std::initializer_list<const char*> keys, const QString& fallback)
{
    return firstText(object, keys).value_or(fallback);
}

std::optional<nlohmann::ordered_json> parseJson(const QString& text)
{
    return safe_json::parse(text.toUtf8());
}

std::optional<nlohmann::ordered_json> replyJson(const QByteArray& bytes, const QByteArray& contentType)
{
    // The page text is re-encoded as UTF-8 for the parser, whatever the original charset.
    return parseJson(pageText(bytes, contentType));
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // StrictMode rejects loosely written addresses. The scheme is compared case-insensitively, and
    // an address with no host, such as "http:foo", fails.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

}  // namespace page_text
