/*
 * Builds the request paths, headers and cookie for the train ticket site, and reads its replies
 * into display rows. The left-ticket query uses station codes from parseStationTable.
 * searchMatches yields a train number that stopsPath needs, and stopRows lists that train's stops.
 * Each reply kind is mapped onto the same Row, so its columns hold different things depending on
 * the kind. A reply that does not decode, or that holds non-text values where text belongs, gives
 * the shared format error.
 */
#include "logic/life/train_query.h"
#include "logic/shared/page_text.h"
#include "logic/shared/safe_json.h"
#include <QLocale>
#include <QStringList>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

namespace train_query {

using nlohmann::ordered_json;

QList<QPair<QByteArray, QByteArray>> defaultHeaders(const QString& ticketOrigin)
{
    // Browser-like headers, with the ticket site's query page as the Referer.
    return {
        {"User-Agent", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                       "Version/17.4 Mobile/15E148 Safari/604.1"},
        {"Accept", "application/json, text/javascript, */*; q=0.01"},
        {"Accept-Language", "zh-CN,zh;q=0.9"},
        {"Referer", (ticketOrigin + QStringLiteral("/otn/leftTicket/init")).toUtf8()},
    };
}

QByteArray stationCookie(const QString& from, const QString& fromCode, const QString& to, const QString& toCode,
                         const QDate& date)
{
    // Header values are bytes; the station names go in as UTF-8, as a browser sends them.
    return (QStringLiteral("_jc_save_fromStation=") + from + QLatin1Char(',') + fromCode +
            QStringLiteral("; _jc_save_toStation=") + to + QLatin1Char(',') + toCode +
            QStringLiteral("; _jc_save_fromDate=") + date.toString(QStringLiteral("yyyy-MM-dd")) +
            QStringLiteral("; _jc_save_wfdc_flag=dc"))
        .toUtf8();
}

namespace {
QString withQuery(const QString& path, const QList<QPair<QString, QString>>& items)
{
    QUrlQuery q;
    // Each key and value is percent-encoded before it enters the query, and the query is written
    // fully encoded, so a keyword holding "&" or "=" stays one value.
    for (const auto& [k, v] : items) q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(k)), QString::fromLatin1(QUrl::toPercentEncoding(v)));
    return path + QLatin1Char('?') + q.toString(QUrl::FullyEncoded);
}
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString text(const ordered_json& obj, const char* key) { return page_text::firstText(obj, {key}, QString()); }
}  // namespace

QString stationTablePath() { return QStringLiteral("/otn/resources/js/framework/station_name.js"); }

QString leftTicketPath(const QDate& date, const QString& fromCode, const QString& toCode)
{
    return withQuery(QStringLiteral("/otn/leftTicket/queryG"), {{QStringLiteral("leftTicketDTO.train_date"), day(date)},
                                                               {QStringLiteral("leftTicketDTO.from_station"), fromCode},
                                                               {QStringLiteral("leftTicketDTO.to_station"), toCode},
                                                               {QStringLiteral("purpose_codes"), QStringLiteral("ADULT")}});
}

QString searchPath(const QString& keyword, const QDate& date)
{
    return withQuery(QStringLiteral("/search/v1/train/search"),
                     {{QStringLiteral("keyword"), keyword}, {QStringLiteral("date"), day(date)}});
}

QString stopsPath(const QString& trainNo, const QDate& date)
{
    return withQuery(QStringLiteral("/otn/queryTrainInfo/query"), {{QStringLiteral("leftTicketDTO.train_no"), trainNo},
                                                                  {QStringLiteral("leftTicketDTO.train_date"), day(date)},
                                                                  {QStringLiteral("rand_code"), QString()}});
}

QHash<QString, QString> parseStationTable(const QString& text)
{
    QHash<QString, QString> table;
    // The table is a list of '@'-separated records whose fields are split by '|'. A piece with
    // fewer than three fields, such as the text before the first '@', is skipped.
    for (const QString& piece : text.split(QLatin1Char('@'))) {
        const QStringList parts = piece.split(QLatin1Char('|'));
        if (parts.size() < 3) continue;
        // Field 1 maps to field 2, and field 2 maps to itself, so either the name or the code
        // looks up the code: "x|Name|CODE" gives Name→CODE and CODE→CODE. A later record with the
        // same name replaces the earlier one.
        table.insert(parts[1], parts[2]);
        table.insert(parts[2], parts[2]);
    }
    return table;
}

Row rowFromLeftTicket(const QString& record, const ordered_json& stationMap)
{
    const QStringList p = record.split(QLatin1Char('|'));
    // Fields are read by position, and an index past the end reads as empty.
    auto part = [&](int i) { return i < p.size() ? p[i] : QString(); };
    auto station = [&](const QString& code) {
        // A code missing from the reply's map, or a map that is not an object, shows the code
        // itself.
        return stationMap.is_object() ? page_text::firstText(stationMap, {code.toStdString().c_str()}, code) : code;
    };
    Row r;
    r.trainCode = part(3);
    r.fromStation = station(part(6));
    r.toStation = station(part(7));
    r.startTime = part(8);
    r.arriveTime = part(9);
    r.duration = part(10);
    // Seat classes in display order, each with its field index. Empty and "无" values are left out,
    // so field 30 = "有" and field 26 = "无" give just "二等:有".
    static const struct {
        int index;
        const char16_t* label;
    } seats[] = {{32, u"商务:"}, {31, u"一等:"}, {30, u"二等:"}, {29, u"硬座:"}, {28, u"硬卧:"}, {26, u"无座:"}};
    QStringList pieces;
    for (const auto& s : seats) {
        const QString v = part(s.index);
        if (!v.isEmpty() && v != QStringLiteral("无")) pieces << QString::fromUtf16(s.label) + v;
    }
    r.note = pieces.join(QStringLiteral("  "));
    return r;
}

Row rowFromStop(const ordered_json& stop)
{
    Row r;
    r.trainCode = text(stop, "station_train_code");
    r.fromStation = text(stop, "station_name");
    const QString no = text(stop, "station_no");
    // Stop rows reuse Row: toStation holds the stop's number as "第 N 站", and duration holds the
    // stopover time.
    r.toStation = no.isEmpty() ? QString() : QStringLiteral("第 ") + no + QStringLiteral(" 站");
    r.startTime = text(stop, "start_time");
    r.arriveTime = text(stop, "arrive_time");
    r.duration = text(stop, "stopover_time");
    // Only the exact text "false" marks a stop without passenger service.
    r.note = text(stop, "isEnabled") == QLatin1String("false") ? QStringLiteral("不办理客运") : QString();
    return r;
}

Row rowFromSearch(const ordered_json& match)
{
    Row r;
    r.trainCode = page_text::firstText(match, {"station_train_code", "train_code"}, QString());
    r.fromStation = text(match, "from_station_name");
    r.toStation = text(match, "to_station_name");
    r.startTime = text(match, "start_time");
    r.arriveTime = text(match, "arrive_time");
    r.duration = text(match, "lishi");
    // The note carries the train_no value, the form that stopsPath takes.
    r.note = text(match, "train_no");
    return r;
}

namespace {
const ordered_json* member(const ordered_json& obj, const char* key)
{
    // Returns null for a non-object or a missing key, so chained lookups stop at the first gap.
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
}  // namespace

Rows leftTicketRows(const QByteArray& body, const QByteArray& contentType, const QString& from, const QString& to)
{
    const std::optional<ordered_json> doc = page_text::replyJson(body, contentType);
    if (!doc) return {{}, QString::fromUtf8(kBadFormat)};
    const ordered_json* data = member(*doc, "data");
    const ordered_json* result = data ? member(*data, "result") : nullptr;
    const ordered_json* map = data ? member(*data, "map") : nullptr;
    // Used when the reply has no map, so the station columns show the codes.
    static const ordered_json emptyMap = ordered_json::object();
    Rows out;
    try {
        // Entries that are not strings are skipped.
        if (result && result->is_array())
            for (const ordered_json& item : *result)
                if (item.is_string()) out.rows << rowFromLeftTicket(QString::fromStdString(item.get<std::string>()), map ? *map : emptyMap);
    } catch (const safe_json::NotText&) {
        return {{}, QString::fromUtf8(kBadFormat)};
    }
    // An empty result, whatever its cause, gives the not-found message naming both stations.
    if (out.rows.isEmpty())
        out.error = QStringLiteral("未查询到 ") + from + QStringLiteral(" 到 ") + to + QStringLiteral(" 的列车");
    return out;
}

Search searchMatches(const QByteArray& body, const QByteArray& contentType, const QString& keyword)
{
    const std::optional<ordered_json> doc = page_text::replyJson(body, contentType);
    if (!doc) return {{}, {}, QString::fromUtf8(kBadFormat)};
    const ordered_json* data = member(*doc, "data");
    Search out;
    if (!data || !data->is_array() || data->empty()) {
        out.error = QStringLiteral("未找到车次 ") + keyword;
        return out;
    }
    try {
        // The train number comes from the first match only, while the rows list every match that
        // is an object.
        out.trainNo = text(data->front(), "train_no");
        for (const ordered_json& item : *data)
            if (item.is_object()) out.rows << rowFromSearch(item);
    } catch (const safe_json::NotText&) {
        return {{}, {}, QString::fromUtf8(kBadFormat)};
    }
    return out;
}

std::optional<QList<Row>> stopRows(const QByteArray& body, const QByteArray& contentType)
{
    const std::optional<ordered_json> doc = page_text::replyJson(body, contentType);
    // Nothing is returned only when the reply does not decode or holds non-text values. A reply
    // without the list gives an empty list, which the caller can tell apart from a failure.
    if (!doc) return std::nullopt;
    const ordered_json* outer = member(*doc, "data");
    const ordered_json* list = outer ? member(*outer, "data") : nullptr;
    QList<Row> rows;
    try {
        if (list && list->is_array())
            for (const ordered_json& item : *list)
                if (item.is_object()) rows << rowFromStop(item);
    } catch (const safe_json::NotText&) {
        return std::nullopt;
    }
    return rows;
}

QString dateChipText(const QDate& date)
{
    // The zh_CN locale makes "ddd" a short Chinese weekday, as in "(周三)".
    return QLocale(QStringLiteral("zh_CN")).toString(date, QStringLiteral("yyyy-MM-dd (ddd)"));
}

}  // namespace train_query
