#pragma once
// The QQ profile lookup: the request address and the reply read into a profile.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace qq_avatar {

inline constexpr const char* kEmptyNumber = "请输入QQ号";
inline constexpr const char* kBadFormat = "数据格式错误";

// The profile address on an origin: the number (trimmed) is one
// percent-encoded query value, so "&", "#", "+" or blanks cannot add or cut
// query items.
QString requestUrl(const QString& origin, const QString& number);

struct Field {
    QString key, label, value;
};

struct Profile {
    QString avatar;     // http(s) address, or empty for the placeholder
    QString nickname;   // "nickname", else "name", else "-"
    QString signature;  // "long_nick", may be empty
    QList<Field> fields;  // the shown fields, in table order
};

struct Outcome {
    std::optional<Profile> profile;
    QString error;
};

// A value of a profile field as shown ("sex" and "is_vip" in words, "reg_time"
// without its time part).
QString formatValue(const QString& key, const QString& text, bool isBoolTrue);

// The decoded reply: not a JSON object, or one with an object or array where
// text belongs, fails with kBadFormat; a "code" other
// than 200, "200" or 0 fails with "msg", else "message", else "查询失败".
Outcome fromReply(const QByteArray& body, const QByteArray& contentType);

}  // namespace qq_avatar
