#pragma once
// The railway lookups: station table, trains between stations, train search
// and stops, read into result rows; the headers and Cookie the requests carry.
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace train_query {

struct Row {
    QString trainCode, fromStation, toStation, startTime, arriveTime, duration, note;
};

inline constexpr const char* kEmptyStations = "请输入出发站和到达站";
inline constexpr const char* kUnknownStation = "站名未识别，请输入 12306 标准站名，例如 北京南、上海虹桥";
inline constexpr const char* kEmptyNumber = "请输入车次号，例如 G1、D2、K101";
inline constexpr const char* kBadFormat = "数据格式错误";

inline constexpr int kConnectTimeoutMs = 15000;
inline constexpr int kReceiveTimeoutMs = 20000;
inline constexpr int kPickerDays = 30;

// The headers of every request; the Referer is on the ticket host's origin.
QList<QPair<QByteArray, QByteArray>> defaultHeaders(const QString& ticketOrigin);
QByteArray stationCookie(const QString& from, const QString& fromCode, const QString& to, const QString& toCode,
                         const QDate& date);

// Paths and query items of the four requests.
QString stationTablePath();
QString leftTicketPath(const QDate& date, const QString& fromCode, const QString& toCode);
QString searchPath(const QString& keyword, const QDate& date);
QString stopsPath(const QString& trainNo, const QDate& date);

// Station name (and code) to telegraph code. Empty when the text holds no station.
QHash<QString, QString> parseStationTable(const QString& text);

// One row of a reply. An object or array where text belongs throws
// safe_json::NotText; the reply readers below turn that into kBadFormat.
Row rowFromLeftTicket(const QString& record, const nlohmann::ordered_json& stationMap);
Row rowFromStop(const nlohmann::ordered_json& stop);
Row rowFromSearch(const nlohmann::ordered_json& match);

struct Rows {
    QList<Row> rows;
    QString error;
};

// Trains between stations from the left-ticket reply; kBadFormat when it is
// not JSON or holds an object or array where text belongs.
Rows leftTicketRows(const QByteArray& body, const QByteArray& contentType, const QString& from, const QString& to);

// The search reply: the matches (objects), or the error "未找到车次 X" /
// kBadFormat. `trainNo` gets the first match's internal number.
struct Search {
    QList<Row> rows;
    QString trainNo;
    QString error;
};
Search searchMatches(const QByteArray& body, const QByteArray& contentType, const QString& keyword);
// The stops of a stop reply; empty when it has none (the caller keeps the matches).
// nullopt when the body is not JSON or holds an object or array where text belongs.
std::optional<QList<Row>> stopRows(const QByteArray& body, const QByteArray& contentType);

// The chip text "2024-05-01 (周三)".
QString dateChipText(const QDate& date);

}  // namespace train_query
