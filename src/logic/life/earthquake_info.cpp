/*
 * Reads a GeoJSON earthquake feed into items of magnitude, place, time and depth, and gives each
 * item's display texts and colour band. parseFeed looks members up through member() and reads them
 * with defaults, so missing or mistyped parts yield defaults instead of errors; only a non-object
 * document or a NotText thrown while reading a place fails the whole feed. timeAgo takes the
 * current time from the caller, which keeps it free of the clock.
 */
#include "logic/life/earthquake_info.h"
#include "logic/shared/page_text.h"
#include "logic/shared/safe_json.h"
#include <QtNumeric>
#include <limits>
#include <nlohmann/json.hpp>

namespace earthquake_info {

using nlohmann::ordered_json;

// A path and query with no host: GeoJSON, at most 30 events, newest first.
QString feedPath() { return QStringLiteral("/fdsnws/event/1/query?format=geojson&limit=30&orderby=time"); }

namespace {
// Null for a non-object or an absent key, so a lookup chain stops without throwing.
const ordered_json* member(const ordered_json& obj, const char* key)
{
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
// A missing or non-number value reads as 0.
double number(const ordered_json* v) { return v && v->is_number() ? v->get<double>() : 0.0; }

// Milliseconds since 1970; a time outside ±100 000 000 days (the range a
// date in the feed's own format can hold) or no number at all counts as none.
qint64 timeOf(const ordered_json* v)
{
    // 100 000 000 days × 86 400 000 ms a day.
    constexpr qint64 range = 8'640'000'000'000'000;
    const std::optional<qint64> ms = v ? safe_json::wholeNumber(*v) : std::nullopt;
    // An out-of-range time becomes 0, the same as no time.
    return ms && *ms >= -range && *ms <= range ? *ms : 0;
}
}  // namespace

Feed parseFeed(const QByteArray& body, const QByteArray& contentType)
{
    const std::optional<ordered_json> doc = page_text::replyJson(body, contentType);
    // A non-JSON or non-object body is a format error, while a missing "features" array is "no
    // data": two different messages.
    if (!doc || !doc->is_object()) return {{}, QStringLiteral("数据格式错误")};
    const ordered_json* features = member(*doc, "features");
    if (!features || !features->is_array()) return {{}, QStringLiteral("无数据")};
    Feed feed;
    try {
        for (const ordered_json& f : *features) {
            // A feature that is not an object yields no item.
            if (!f.is_object()) continue;
            // A missing or non-object "properties" is read as {}, so every property takes its
            // default.
            static const ordered_json none = ordered_json::object();
            const ordered_json* p = member(f, "properties");
            const ordered_json& props = p && p->is_object() ? *p : none;
            const ordered_json* geometry = member(f, "geometry");
            const ordered_json* coords = geometry ? member(*geometry, "coordinates") : nullptr;
            Item item;
            item.magnitude = number(member(props, "mag"));
            item.place = page_text::firstText(props, {"place", "title"}, QStringLiteral("-"));
            item.timeMs = timeOf(member(props, "time"));
            // In GeoJSON order the third coordinate is the depth; with fewer than three, depthKm
            // keeps Item's default.
            if (coords && coords->is_array() && coords->size() >= 3) item.depthKm = number(&(*coords)[2]);
            feed.items << item;
        }
    } catch (const safe_json::NotText&) {
        return {{}, QString::fromUtf8(safe_json::kFormatError)};
    }
    return feed;
}

QString timeAgo(qint64 timeMs, qint64 nowMs)
{
    qint64 elapsed = 0;
    // On overflow the gap is pinned to the largest value when now is later, else to 0.
    if (qSubOverflow(nowMs, timeMs, &elapsed)) elapsed = nowMs > timeMs ? std::numeric_limits<qint64>::max() : 0;
    // Truncating division: 59 999 ms gives 0 minutes, "just now", and 90 minutes give "1 hour
    // ago". A time in the future gives a negative gap and also reads as "just now".
    const qint64 minutes = elapsed / 60000;
    if (minutes < 1) return QStringLiteral("刚刚");
    if (minutes < 60) return QString::number(minutes) + QStringLiteral("分钟前");
    const qint64 hours = minutes / 60;
    if (hours < 24) return QString::number(hours) + QStringLiteral("小时前");
    return QString::number(hours / 24) + QStringLiteral("天前");
}

MagColor magColor(double m)
{
    // Thresholds are inclusive: 5.0 is orange, 4.99 amber.
    if (m >= 7) return MagColor::Red;
    if (m >= 5) return MagColor::Orange;
    if (m >= 3) return MagColor::Amber;
    return MagColor::Green;
}

QString colorName(MagColor c)
{
    switch (c) {
    case MagColor::Red: return QStringLiteral("red");
    case MagColor::Orange: return QStringLiteral("orange");
    case MagColor::Amber: return QStringLiteral("amber");
    // Green breaks out to the shared return below.
    case MagColor::Green: break;
    }
    return QStringLiteral("green");
}

// The pulse threshold lies inside the amber band, so 4.2 pulses and 3.5 does not.
bool pulses(double m) { return m >= 4; }
QString magnitudeText(double m) { return QString::number(m, 'f', 1); }
// A depth of 0 or less, including a missing one read as 0, gives an empty text rather than
// "0.0km".
QString depthText(double d) { return d > 0 ? QString::number(d, 'f', 1) + QStringLiteral("km") : QString(); }

}  // namespace earthquake_info
