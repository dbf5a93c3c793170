#pragma once
// Shared reading of remote replies for the everyday-information tools: page
// bytes to text by their declared or embedded charset, JSON values as display
// text, first-present-key lookups and JSON out of text bodies.
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace page_text {

// The text of a page. The charset comes from the Content-Type header, else
// from a <meta charset> or http-equiv tag in the first 1024 bytes, else UTF-8.
// GBK and GB2312 are read as their superset GB18030. Undecodable bytes become
// U+FFFD; a leading UTF-8 byte-order mark is dropped.
QString pageText(const QByteArray& bytes, const QByteArray& contentType);

// The charset name that pageText uses, lower case ("utf-8" when none is found).
QByteArray sniffCharset(const QByteArray& bytes, const QByteArray& contentType);

// A JSON value as display text: strings as they are, 25 -> "25", 25.5 ->
// "25.5", true -> "true". Null is absent. An object or array throws
// safe_json::NotText: the kernels report it as the reply's format error.
std::optional<QString> jsonText(const nlohmann::ordered_json& value);

// The text of the first key of an object that is present and not null
// (throws as jsonText does).
std::optional<QString> firstText(const nlohmann::ordered_json& object, std::initializer_list<const char*> keys);
// Same, with a default.
QString firstText(const nlohmann::ordered_json& object, std::initializer_list<const char*> keys, const QString& fallback);

// The JSON document in a text; nothing when it is not valid JSON or passes
// one of safe_json's bounds.
std::optional<nlohmann::ordered_json> parseJson(const QString& text);
// The JSON document of a reply body read as pageText.
std::optional<nlohmann::ordered_json> replyJson(const QByteArray& bytes, const QByteArray& contentType);

// Whether a remote address may be opened or fetched: http or https with a host.
bool isWebAddress(const QString& address);

}  // namespace page_text
