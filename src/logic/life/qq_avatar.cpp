/*
 * Builds the profile lookup address and turns its JSON reply into either a profile or an error
 * message. fromReply decodes the body and rejects anything that is not an object. It then hands
 * the object to outcomeOf, which checks "code" and reads the avatar, nickname, signature and
 * labelled fields. formatValue renders each field's value for display.
 */
#include "logic/life/qq_avatar.h"
#include "logic/shared/page_text.h"
#include "logic/shared/safe_json.h"
#include <QUrl>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

namespace qq_avatar {

using nlohmann::ordered_json;

QString requestUrl(const QString& origin, const QString& number)
{
    QUrl url(origin + QStringLiteral("/api/v1/social/qq/userinfo"));
    // Every character outside the unreserved set is escaped, so the number
    // stays one value whatever it holds.
    const QString value = QString::fromLatin1(QUrl::toPercentEncoding(number.trimmed()));
    // StrictMode takes the already-encoded value as it is; for "12&a=1" the query becomes
    // "qq=12%26a%3D1", still a single item.
    url.setQuery(QStringLiteral("qq=") + value, QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

QString formatValue(const QString& key, const QString& text, bool isBoolTrue)
{
    if (key == QLatin1String("sex")) {
        if (text == QLatin1String("male")) return QStringLiteral("男");
        if (text == QLatin1String("female")) return QStringLiteral("女");
        if (text == QLatin1String("unknown")) return QStringLiteral("未知");
        return text;
    }
    // Decided by the JSON flag, not the text, so any value that is not boolean true shows 否.
    if (key == QLatin1String("is_vip")) return isBoolTrue ? QStringLiteral("是") : QStringLiteral("否");
    if (key == QLatin1String("reg_time")) {
        const qsizetype t = text.indexOf(QLatin1Char('T'));
        // Keeps only the text before the first 'T', dropping an ISO time part.
        return t >= 0 ? text.left(t) : text;
    }
    return text;
}

namespace {
// The profile of a decoded reply object.
Outcome outcomeOf(const ordered_json& doc)
{
    // A reply with no "code" member counts as success.
    auto code = doc.find("code");
    if (code != doc.end()) {
        // Numbers compare as doubles, so 200.0 passes; as a string only "200" passes, not "0".
        const bool ok = (code->is_number() && (code->get<double>() == 200 || code->get<double>() == 0)) ||
                        (code->is_string() && code->get<std::string>() == "200");
        if (!ok) return {std::nullopt, page_text::firstText(doc, {"msg", "message"}, QStringLiteral("查询失败"))};
    }
    // The order of this table is the order of Profile::fields.
    static const struct {
        const char* key;
        const char16_t* label;
    } table[] = {{"qq", u"QQ号"},         {"nickname", u"昵称"}, {"long_nick", u"个性签名"}, {"age", u"年龄"},
                 {"sex", u"性别"},        {"qid", u"QID"},       {"qq_level", u"QQ等级"},    {"location", u"所在地"},
                 {"email", u"邮箱"},      {"is_vip", u"会员"},   {"vip_level", u"会员等级"}, {"reg_time", u"注册时间"}};
    Profile p;
    const QString avatar = page_text::firstText(doc, {"avatar_url", "avatar", "imgurl"}, QString());
    p.avatar = page_text::isWebAddress(avatar) ? avatar : QString();
    p.nickname = page_text::firstText(doc, {"nickname", "name"}, QStringLiteral("-"));
    p.signature = page_text::firstText(doc, {"long_nick"}, QString());
    for (const auto& row : table) {
        auto it = doc.find(row.key);
        if (it == doc.end()) continue;
        const QString text = page_text::jsonText(*it).value_or(QString());
        // A value whose text is empty adds no field.
        if (text.isEmpty()) continue;
        p.fields << Field{QString::fromLatin1(row.key), QString::fromUtf16(row.label),
                          formatValue(QString::fromLatin1(row.key), text, it->is_boolean() && it->get<bool>())};
    }
    return {p, QString()};
}
}  // namespace

Outcome fromReply(const QByteArray& body, const QByteArray& contentType)
{
    const std::optional<ordered_json> doc = page_text::replyJson(body, contentType);
    if (!doc || !doc->is_object()) return {std::nullopt, QString::fromUtf8(kBadFormat)};
    try {
        return outcomeOf(*doc);
    } catch (const safe_json::NotText&) {
        // Raised by the text helpers when a member holds an object or array where text belongs.
        return {std::nullopt, QString::fromUtf8(kBadFormat)};
    }
}

}  // namespace qq_avatar
