#pragma once
// Registration, renewal and transfer prices of one top-level domain from two
// price services: reading each source, cleaning prices, merging and sorting.
// Only prices fetched live are shown; there is no built-in list.
#include "logic/shared/net_reply.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace domain_price {

struct RegistrarPrice {
    QString name;
    QString source;  // "vvhan" or "uapis"
    std::optional<double> registerPrice;
    std::optional<double> renew;
    std::optional<double> transfer;
    QString url;     // the registrar's page, empty when none
};

// The request both sources get: GET with the query key "domain".
inline QString vvhanPath() { return QStringLiteral("/api/domainPrice"); }
inline QString uapisPath() { return QStringLiteral("/api/domain"); }
inline constexpr int kConnectTimeoutMs = 10000;
inline constexpr int kReceiveTimeoutMs = 15000;
extern const char* const kUserAgent;
extern const char* const kAccept;

// The trimmed input in lower case with a leading "."; empty for a blank input.
QString normaliseSuffix(const QString& input);
// The query value: the suffix without its leading dot ("com").
QString queryValue(const QString& suffix);
// "请输入域名后缀".
QString inputErrorText();

// A price as the services give it: a number, or text from which every
// character other than digits and "." is removed before it is read ("¥55/年"
// reads 55, "¥1,299.00" 1299, "55-69" 5569); nothing for an empty remainder,
// unreadable text or any other JSON value.
std::optional<double> cleanPrice(const nlohmann::ordered_json& value);

struct SourceData {
    QList<RegistrarPrice> entries;
    bool delivered = false;  // the source's list was not empty: it counts as a data source
};
// The vvhan answer: an object whose "success" is true, entries in "data".
SourceData readVvhan(const NetReply& reply);
// The uapis answer: "data", else "list" of an object, or the array itself.
SourceData readUapis(const NetReply& reply);

struct Merged {
    QList<RegistrarPrice> results;  // cheapest register price first, unpriced last, stable
    QStringList sources;            // tags of the sources that delivered
    QString error;                  // set when there is no price at all
};
// Merges the sources (nothing for a source that failed or was skipped); a
// registrar already listed keeps its first (vvhan) prices.
Merged merge(const QString& suffix, const std::optional<SourceData>& vvhan, const std::optional<SourceData>& uapis);

// "当前数据源: vvhan / uapis", or the sentence saying only live prices are shown.
QString sourcesLine(const QStringList& sources);
// "¥55" (no decimals) or "-".
QString priceText(const std::optional<double>& price);

}  // namespace domain_price
