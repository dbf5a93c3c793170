/*
 * Turns the weather endpoint's reply into either a Reading for the card or a message to show, and
 * maps a conditions text to an icon and its two text forms. fromReply checks the HTTP status
 * first, decodes the body, and passes a JSON object (or an empty one) to outcomeOf. outcomeOf
 * rejects a "code" other than 200, then fills each field from the first key present, with "-" when
 * none is. The icon is derived from the conditions text last. A NotText thrown by any field read
 * ends in the shared format error instead of a card.
 */
#include "logic/life/weather.h"
#include "logic/shared/page_text.h"
#include "logic/shared/safe_json.h"
#include <nlohmann/json.hpp>

namespace weather {

using nlohmann::ordered_json;

// Rules are tried in table order and the first contained character wins, so "晴转多云" gives Sun
// because 晴 is checked before 云. Text with none of the characters, including the "-" of a missing
// field, falls back to PartlyCloudy.
Icon iconFor(const QString& c)
{
    static const struct {
        const char16_t* ch;
        Icon icon;
    } rules[] = {{u"晴", Icon::Sun},  {u"云", Icon::Cloud}, {u"阴", Icon::Cloud}, {u"雨", Icon::Rain},   {u"雪", Icon::Snow},
                 {u"雾", Icon::Haze}, {u"霾", Icon::Haze},  {u"风", Icon::Wind},  {u"雷", Icon::Thunder}};
    for (const auto& r : rules)
        if (c.contains(QString::fromUtf16(r.ch))) return r.icon;
    return Icon::PartlyCloudy;
}

QString iconName(Icon icon)
{
    switch (icon) {
    case Icon::Sun: return QStringLiteral("sun");
    case Icon::Cloud: return QStringLiteral("cloud");
    case Icon::Rain: return QStringLiteral("rain");
    case Icon::Snow: return QStringLiteral("snow");
    case Icon::Haze: return QStringLiteral("haze");
    case Icon::Wind: return QStringLiteral("wind");
    case Icon::Thunder: return QStringLiteral("thunder");
    // PartlyCloudy breaks out to the shared return below, which also answers for any value outside
    // the listed enumerators.
    case Icon::PartlyCloudy: break;
    }
    return QStringLiteral("partly_cloudy");
}

QString iconGlyph(Icon icon)
{
    switch (icon) {
    case Icon::Sun: return QStringLiteral("wb_sunny");
    case Icon::Cloud: return QStringLiteral("cloud");
    case Icon::Rain: return QStringLiteral("water_drop");
    case Icon::Snow: return QStringLiteral("ac_unit");
    case Icon::Haze: return QStringLiteral("blur_on");
    case Icon::Wind: return QStringLiteral("air");
    case Icon::Thunder: return QStringLiteral("flash_on");
    case Icon::PartlyCloudy: break;
    }
    return QStringLiteral("wb_cloudy");
}

QString Reading::copyText() const
{
    // The units are appended here and not taken from the reply, so a missing temperature shows as
    // "-°C" and a missing humidity as "-%".
    return QStringLiteral("城市: ") + city + QStringLiteral("\n天气: ") + conditions + QStringLiteral("\n温度: ") +
           temperature + QStringLiteral("°C\n湿度: ") + humidity + QStringLiteral("%\n风力: ") + wind;
}

namespace {
// The reading of a decoded reply object (an empty one when the body was none).
Outcome outcomeOf(const ordered_json& data)
{
    auto code = data.find("code");
    if (code != data.end()) {
        // A numeric 200 (also 200.0) or the text "200" passes. A reply without "code" is treated
        // as success and read as a reading.
        const bool ok = (code->is_number() && code->get<double>() == 200) || (code->is_string() && code->get<std::string>() == "200");
        if (!ok) return {std::nullopt, page_text::firstText(data, {"msg"}, QStringLiteral("查询失败"))};
    }
    const QString dash = QStringLiteral("-");
    Reading r;
    r.city = page_text::firstText(data, {"city", "name"}, dash);
    r.conditions = page_text::firstText(data, {"weather", "text"}, dash);
    r.temperature = page_text::firstText(data, {"temperature", "temp"}, dash);
    r.humidity = page_text::firstText(data, {"humidity"}, dash);
    r.wind = page_text::firstText(data, {"wind", "windDir"}, dash);
    // An empty default is used, unlike the "-" of the other fields, so the wind text gains a
    // suffix only when a power is present: "东北风" with "3级" gives "东北风 3级".
    const QString power = page_text::firstText(data, {"windPower", "windScale"}, QString());
    if (!power.isEmpty()) r.wind += QLatin1Char(' ') + power;
    r.icon = iconFor(r.conditions);
    return {r, QString()};
}
}  // namespace

Outcome fromReply(std::optional<int> status, const QByteArray& body, const QByteArray& contentType)
{
    if (!status || *status != 200) return {std::nullopt, QString::fromUtf8(kQueryFailed)};
    std::optional<ordered_json> doc = page_text::replyJson(body, contentType);
    // A missing, non-JSON or non-object body becomes an empty object, so outcomeOf yields a card
    // of "-" rather than an error.
    const ordered_json data = doc && doc->is_object() ? std::move(*doc) : ordered_json::object();
    // Only NotText from the field reads is caught here; the status check above has already
    // returned for a failed call.
    try {
        return outcomeOf(data);
    } catch (const safe_json::NotText&) {
        return {std::nullopt, QString::fromUtf8(safe_json::kFormatError)};
    }
}

}  // namespace weather
