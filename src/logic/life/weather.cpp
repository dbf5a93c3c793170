#include "logic/life/weather.h"
#include "logic/shared/page_text.h"
#include <nlohmann/json.hpp>

namespace weather {

using nlohmann::ordered_json;

Icon iconFor(const QString& c)
{
    static const struct {
        const char16_t* ch;
        Icon icon;
    } rules[] = {{u"晴", Icon::sun},  {u"云", Icon::cloud}, {u"阴", Icon::cloud}, {u"雨", Icon::rain},   {u"雪", Icon::snow},
                 {u"雾", Icon::haze}, {u"霾", Icon::haze},  {u"风", Icon::wind},  {u"雷", Icon::thunder}};
    for (const auto& r : rules)
        if (c.contains(QString::fromUtf16(r.ch))) return r.icon;
    return Icon::partlyCloudy;
}

QString iconName(Icon icon)
{
    switch (icon) {
    case Icon::sun: return QStringLiteral("sun");
    case Icon::cloud: return QStringLiteral("cloud");
    case Icon::rain: return QStringLiteral("rain");
    case Icon::snow: return QStringLiteral("snow");
    case Icon::haze: return QStringLiteral("haze");
    case Icon::wind: return QStringLiteral("wind");
    case Icon::thunder: return QStringLiteral("thunder");
    case Icon::partlyCloudy: break;
    }
    return QStringLiteral("partly_cloudy");
}

QString iconGlyph(Icon icon)
{
    switch (icon) {
    case Icon::sun: return QStringLiteral("wb_sunny");
    case Icon::cloud: return QStringLiteral("cloud");
    case Icon::rain: return QStringLiteral("water_drop");
    case Icon::snow: return QStringLiteral("ac_unit");
    case Icon::haze: return QStringLiteral("blur_on");
    case Icon::wind: return QStringLiteral("air");
    case Icon::thunder: return QStringLiteral("flash_on");
    case Icon::partlyCloudy: break;
    }
    return QStringLiteral("wb_cloudy");
}

QString Reading::copyText() const
{
    return QStringLiteral("城市: ") + city + QStringLiteral("\n天气: ") + conditions + QStringLiteral("\n温度: ") +
           temperature + QStringLiteral("°C\n湿度: ") + humidity + QStringLiteral("%\n风力: ") + wind;
}

Outcome fromReply(std::optional<int> status, const QByteArray& body, const QByteArray& contentType)
{
    if (!status || *status != 200) return {std::nullopt, QString::fromUtf8(kQueryFailed)};
    std::optional<ordered_json> doc = pagetext::replyJson(body, contentType);
    const ordered_json data = doc && doc->is_object() ? std::move(*doc) : ordered_json::object();
    auto code = data.find("code");
    if (code != data.end()) {
        const bool ok = (code->is_number() && code->get<double>() == 200) || (code->is_string() && code->get<std::string>() == "200");
        if (!ok) return {std::nullopt, pagetext::firstText(data, {"msg"}, QStringLiteral("查询失败"))};
    }
    const QString dash = QStringLiteral("-");
    Reading r;
    r.city = pagetext::firstText(data, {"city", "name"}, dash);
    r.conditions = pagetext::firstText(data, {"weather", "text"}, dash);
    r.temperature = pagetext::firstText(data, {"temperature", "temp"}, dash);
    r.humidity = pagetext::firstText(data, {"humidity"}, dash);
    r.wind = pagetext::firstText(data, {"wind", "windDir"}, dash);
    const QString power = pagetext::firstText(data, {"windPower", "windScale"}, QString());
    if (!power.isEmpty()) r.wind += QLatin1Char(' ') + power;
    r.icon = iconFor(r.conditions);
    return {r, QString()};
}

}  // namespace weather
