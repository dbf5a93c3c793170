/*
 * Turns the events-on-history feed, one JSON file per month, into the events of one day sorted by
 * year. feedPath names the month file, and parseFeed must be given the same day, because it first
 * picks the month object and then that day's list inside it. The two text helpers build the labels
 * shown with the list.
 */
#include "logic/life/history_today.h"
#include "logic/shared/page_text.h"
#include "logic/shared/safe_json.h"
#include <QRegularExpression>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace history_today {

using nlohmann::ordered_json;

QString feedPath(const QDate& day)
{
    return QStringLiteral("/cms/home/eventsOnHistory/") + day.toString(QStringLiteral("MM")) + QStringLiteral(".json");
}

Feed parseFeed(const QByteArray& body, const QByteArray& contentType, const QDate& day)
{
    const std::optional<ordered_json> doc = page_text::replyJson(body, contentType);
    if (!doc || !doc->is_object()) return {{}, QStringLiteral("数据格式错误")};
    const std::string mm = day.toString(QStringLiteral("MM")).toStdString();
    auto month = doc->find(mm);
    if (month == doc->end() || !month->is_object()) return {{}, QStringLiteral("未找到当月数据")};
    // The day key repeats the month, so month "05" holds its days under keys like "0501". A
    // missing or non-array list gives an empty feed with no error.
    auto list = month->find(mm + day.toString(QStringLiteral("dd")).toStdString());
    Feed feed;
    if (list == month->end() || !list->is_array()) return feed;
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"), QRegularExpression::UseUnicodePropertiesOption);
    QList<std::pair<int, Event>> keyed;
    try {
        for (const ordered_json& item : *list) {
            if (!item.is_object()) continue;
            Event e;
            e.title = page_text::firstText(item, {"title"}, QString()).remove(tag);
            e.desc = page_text::firstText(item, {"desc"}, QString()).remove(tag);
            e.year = page_text::firstText(item, {"year"}, QString());
            const QString link = page_text::firstText(item, {"link"}, QString());
            e.link = page_text::isWebAddress(link) ? link : QString();
            e.type = page_text::firstText(item, {"type"}, QStringLiteral("event"));
            bool ok = false;
            const int year = e.year.trimmed().toInt(&ok);
            // A year that is not an integer counts as 0, so it sorts after every positive year.
            keyed.append({ok ? year : 0, e});
        }
    } catch (const safe_json::NotText&) {
        // A non-text value in any one item discards the whole feed, not only that item.
        return {{}, QString::fromUtf8(safe_json::kFormatError)};
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& k : keyed) feed.events << k.second;
    return feed;
}

QString yearText(const Event& e) { return e.year.isEmpty() ? QStringLiteral("-") : e.year + QStringLiteral("年"); }

QString headerText(const QDate& day, int count)
{
    return day.toString(QStringLiteral("M月d日")) + QStringLiteral(" · 共 ") + QString::number(count) +
           QStringLiteral(" 件大事");
}

}  // namespace history_today
