/*
 * Prepares and interprets requests to a translation service. languages maps display names to
 * language codes. requestQuery builds the query parameters "q" and "langpair" from a detected
 * source language and the chosen target. parseReply and interpret turn the HTTP status and JSON
 * body into an Outcome holding either the translated text or a user-facing error message.
 */
#include "logic/text/ai_translation.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace ai_translation {

const QList<Language>& languages()
{
    static const QList<Language> list{
        {QStringLiteral("英语"), QStringLiteral("en")},   {QStringLiteral("中文"), QStringLiteral("zh")},
        {QStringLiteral("日语"), QStringLiteral("ja")},   {QStringLiteral("韩语"), QStringLiteral("ko")},
        {QStringLiteral("法语"), QStringLiteral("fr")},   {QStringLiteral("德语"), QStringLiteral("de")},
        {QStringLiteral("西班牙语"), QStringLiteral("es")}, {QStringLiteral("俄语"), QStringLiteral("ru")},
    };
    return list;
}

// An unknown display name falls back to "en".
QString langCode(const QString& name)
{
    for (const Language& l : languages())
        if (l.name == name) return l.code;
    return QStringLiteral("en");
}

// Any character in the CJK Unified Ideographs block, U+4E00 to U+9FFF, makes the source "zh"; all
// other text counts as "en". For example, "hello 世界" gives "zh".
QString detectLang(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return QStringLiteral("zh");
    return QStringLiteral("en");
}

// For example, "hi" with the target name "中文" gives langpair "en|zh".
QVariantMap requestQuery(const QString& text, const QString& targetName)
{
    return {{QStringLiteral("q"), text},
            {QStringLiteral("langpair"), detectLang(text) + QLatin1Char('|') + langCode(targetName)}};
}

Outcome parseReply(std::optional<int> status, const QByteArray& jsonBody)
{
    const QString failed = QStringLiteral("翻译失败");
    // A missing status or any status other than 200 gives the generic failure message.
    if (!status || *status != 200) return {{}, failed};
    const QJsonDocument doc = QJsonDocument::fromJson(jsonBody);
    // A body that is not a JSON object is read as an empty object, which ends in the empty-result
    // message below.
    const QJsonObject body = doc.isObject() ? doc.object() : QJsonObject();
    const QJsonValue responseStatus = body.value(QStringLiteral("responseStatus"));
    // A present status must be 200 as a number or as numeric text: " 200 " passes, "403" and "abc"
    // fail. An absent or null status skips this check.
    if (!responseStatus.isUndefined() && !responseStatus.isNull()) {
        bool ok = responseStatus.isDouble();
        double code = responseStatus.toDouble();
        if (responseStatus.isString()) code = responseStatus.toString().trimmed().toDouble(&ok);
        if (!ok || code != 200) return {{}, failed};
    }
    const QJsonValue text = body.value(QStringLiteral("responseData")).toObject().value(QStringLiteral("translatedText"));
    // A translatedText that is a number, boolean or object gets its own message; null or missing
    // falls through to the empty check.
    if (!text.isUndefined() && !text.isNull() && !text.isString())
        return {{}, QStringLiteral("请求异常: 翻译结果不是文本")};
    if (text.toString().isEmpty()) return {{}, QStringLiteral("翻译结果为空")};
    return {text.toString(), {}};
}

Outcome interpret(const std::optional<NetReply>& reply)
{
    if (!reply) return parseReply(std::nullopt, {});
    // With no reply at all, the result is the same as a missing status. A body not flagged as JSON
    // is treated as empty, so a 200 reply then ends in the empty-result message.
    return parseReply(reply->status, reply->json ? reply->body : QByteArray());
}

}  // namespace ai_translation
