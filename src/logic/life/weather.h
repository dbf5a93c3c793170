#pragma once
// The weather lookup: the reply of the weather endpoint read into a card.
#include <QByteArray>
#include <QString>
#include <optional>

namespace weather {

inline constexpr const char* kEmptyCity = "请输入城市名称";
inline constexpr const char* kQueryFailed = "查询失败，请检查网络连接或城市名称是否正确";

// The icon for conditions; the first rule that matches wins (雷阵雨 has rain).
enum class Icon { Sun, Cloud, Rain, Snow, Haze, Wind, Thunder, PartlyCloudy };
Icon iconFor(const QString& conditions);
QString iconName(Icon icon);   // "sun", ..., "partly_cloudy"
QString iconGlyph(Icon icon);  // icon-font glyph

struct Reading {
    QString city, conditions, temperature, humidity, wind;  // "-" when absent
    Icon icon = Icon::PartlyCloudy;
    // The five lines the copy button puts on the clipboard.
    QString copyText() const;
};

// Either a reading or the message to show.
struct Outcome {
    std::optional<Reading> reading;
    QString error;
};

// A reply: nothing or a status other than 200 fails with kQueryFailed; a body
// that is not a JSON object reads as {} (a card of "-"); a "code" other than
// 200 or "200" fails with the reply's "msg" (else "查询失败"); an object or
// array where text belongs fails with "数据格式错误".
Outcome fromReply(std::optional<int> status, const QByteArray& body, const QByteArray& contentType);

}  // namespace weather
