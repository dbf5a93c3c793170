#pragma once
// The requests of the everyday-information tools, shared by their screens and
// their subcommands: which pages are fetched in which order, read through the
// kernels of src/logic. Results arrive through callbacks on the UI thread
// unless `context` was destroyed first (HttpService's rule).
//
// Parsing runs through an Offload: the screens pass one that runs the work in
// their WorkerRunner, the command line runs it in place.
#include "logic/life/car_info.h"
#include "logic/life/earthquake_info.h"
#include "logic/life/gold_price.h"
#include "logic/life/history_today.h"
#include "logic/life/oil_price.h"
#include "logic/life/qq_avatar.h"
#include "logic/life/train_query.h"
#include "logic/life/weather.h"
#include "logic/shared/net_reply.h"
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace dailyfetch {

// Runs `work` somewhere (a worker thread or in place) and then `then` on the
// UI thread. An offload may drop both when superseded.
using Offload = std::function<void(std::function<void()> work, std::function<void()> then)>;
Offload inPlace();

void weather(const QString& city, QObject* context, const Offload& offload, std::function<void(weather::Outcome)> done);
void car(const QString& keyword, QObject* context, const Offload& offload, std::function<void(car_info::Outcome)> done);
// Failures read "请求异常: " + the HTTP layer's message.
void qq(const QString& number, QObject* context, const Offload& offload, std::function<void(qq_avatar::Outcome)> done);

struct GoldResult {
    gold_price::SgeData sge;
    QList<gold_price::RecycleQuote> recycle;
    QString error;  // "加载失败: ..." (lists untouched by the caller) or "未能解析黄金价格数据"
    bool failed = false;  // the pages could not be loaded
};
void goldPrices(QObject* context, const Offload& offload, std::function<void(GoldResult)> done);
GoldResult goldFromExchangePage(const NetReply& page);  // the exchange report alone

struct OilResult {
    oil_price::Retail retail;
    std::optional<oil_price::Announcement> announcement;
    QString error;
    bool failed = false;
};
void oilPrices(QObject* context, const Offload& offload, std::function<void(OilResult)> done);
OilResult oilFromRetailPage(const NetReply& page);

// "加载失败: " + message on a failed request; else the kernel's reading.
void quakes(QObject* context, const Offload& offload, std::function<void(earthquake_info::Feed)> done);
void historyDay(const QDate& day, QObject* context, const Offload& offload, std::function<void(history_today::Feed)> done);

// The railway client: its own network access manager (the user's proxy, no
// cookie jar), fixed headers and time-outs, and the station table once loaded.
class TrainClient : public QObject {
    Q_OBJECT
public:
    explicit TrainClient(QObject* parent, Offload offload = inPlace());
    void setOffload(Offload offload) { offload_ = std::move(offload); }
    using Done = std::function<void(train_query::Rows)>;
    // Upper-cases the trimmed code.
    void byNumber(const QString& code, const QDate& date, Done done);
    void byStations(const QString& from, const QString& to, const QDate& date, Done done);
    bool hasStationTable() const { return !stations_.isEmpty(); }
    // The loaded table, to hand over to a client that replaces this one.
    QHash<QString, QString> stationTable() const { return stations_; }
    void setStationTable(QHash<QString, QString> table) { stations_ = std::move(table); }

private:
    void get(const QString& url, const QByteArray& cookie, std::function<void(const NetReply&, const QString& error)> done);
    void leftTickets(const QString& from, const QString& to, const QDate& date, Done done);
    QNetworkAccessManager* client_;
    Offload offload_;
    QHash<QString, QString> stations_;
};

}  // namespace dailyfetch
