#pragma once
// DNS records over the resolver's JSON interface: the query and the reading of
// its answer, shared by the DNS screen and `tovik dns`.
#include "logic/shared/net_reply.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace dns_query {

// The record types offered, in order: A, AAAA, MX, TXT, CNAME, NS.
const QStringList& recordTypes();

// The resolver's path and query for a domain (trimmed) and type.
inline QString resolvePath() { return QStringLiteral("/resolve"); }
QVariantMap queryParams(const QString& domain, const QString& type);

struct Record {
    QString data;                // "-" when missing
    QString name;                // "-" when missing
    std::optional<QString> ttl;  // when the record has a TTL
};

struct Outcome {
    QString error;  // "查询失败", "未找到 <type> 记录", "数据格式错误", "请求异常: ..."; records then empty
    QList<Record> records;
};

// "请输入域名" for a blank domain, else empty.
QString inputError(const QString& domain);

// Reads the resolver's answer (none when the call failed). The body is decoded
// as JSON even when the resolver declared another type; an "Answer" that is
// not an array gives no records, elements that are not objects give rows of "-";
// an object or array as a record's data, name or TTL is "数据格式错误".
Outcome interpret(const QString& type, const std::optional<NetReply>& reply);

}  // namespace dns_query
