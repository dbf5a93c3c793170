#pragma once
// The earthquake feed (GeoJSON) read into list items, and how an item is shown.
#include <QByteArray>
#include <QList>
#include <QString>

namespace earthquake_info {

struct Item {
    double magnitude = 0;
    QString place;
    qint64 timeMs = 0;  // milliseconds since 1970 UTC
    double depthKm = 0;
};

struct Feed {
    QList<Item> items;
    QString error;  // "数据格式错误" or "无数据"
};

QString feedPath();  // path and query of the 30 latest events
inline constexpr int kRefreshSeconds = 300;

Feed parseFeed(const QByteArray& body, const QByteArray& contentType);

// "刚刚", "N分钟前", "N小时前", "N天前", truncated to whole units.
QString timeAgo(qint64 timeMs, qint64 nowMs);

enum class MagColor { Red, Orange, Amber, Green };
MagColor magColor(double magnitude);
QString colorName(MagColor color);
bool pulses(double magnitude);  // 4 and above
QString magnitudeText(double magnitude);  // one decimal
QString depthText(double depthKm);        // "35.2km", empty when not above 0

}  // namespace earthquake_info
