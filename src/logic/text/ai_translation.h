#pragma once
// The translation service's request and reply as pure functions.
#include "logic/shared/net_reply.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace ai_translation {

struct Language {
    QString name;  // "英语"
    QString code;  // "en"
};
// The eight target languages in menu order.
const QList<Language>& languages();
// The code of a language name; "en" for any other name.
QString langCode(const QString& name);
// "zh" when the text holds a character from U+4E00 to U+9FFF, else "en".
QString detectLang(const QString& text);

// Query of GET /get: "q" (the text) and "langpair" (source "|" target).
QVariantMap requestQuery(const QString& text, const QString& targetName);

// The reply made into what the screen shows: the translation or an error.
struct Outcome {
    QString translation;
    QString error;
};
// `status` is the HTTP status of a delivered reply (nothing when the request
// failed); `jsonBody` the body when the server declared JSON (else empty).
// No reply or status other than 200: "翻译失败". A body whose responseStatus
// is present and not 200 (number or numeric text): "翻译失败" as well (the
// service reports its own errors with HTTP 200 and an error text in place of
// the translation). No object or no text: "翻译结果为空".
Outcome parseReply(std::optional<int> status, const QByteArray& jsonBody);
// The same for a delivered reply (nothing when the request failed); its body
// counts when it was declared JSON (or, from a file, parsed).
Outcome interpret(const std::optional<NetReply>& reply);

}  // namespace ai_translation
