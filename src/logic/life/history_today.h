#pragma once
// The events-on-history feed of one month read into the events of one day.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace history_today {

struct Event {
    QString year, title, desc, link, type;  // link: http(s) or empty; type: event, birth, death
};

struct Feed {
    QList<Event> events;  // latest year first; equal years keep feed order
    QString error;        // "数据格式错误" or "未找到当月数据"
};

inline constexpr const char* kNoEvents = "今天暂无历史事件";

QString feedPath(const QDate& day);  // "/cms/home/eventsOnHistory/MM.json"
Feed parseFeed(const QByteArray& body, const QByteArray& contentType, const QDate& day);
QString yearText(const Event& e);   // "1949年", "-" when the year is empty
QString headerText(const QDate& day, int count);  // "5月1日 · 共 N 件大事"

}  // namespace history_today
