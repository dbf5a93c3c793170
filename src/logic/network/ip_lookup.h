#pragma once
// IP address and domain lookups on the IP-information service: the request
// path and the reading of its reply, shared by the two screens and `tovik ip`.
#include "logic/shared/net_reply.h"
#include <QList>
#include <QString>
#include <optional>

namespace ip_lookup {

// The full lookup screen and the embedded detail panel read the same reply
// into different rows and word a failed call differently.
enum class Panel { Lookup, Info };

struct Field {
    QString label;  // "城市"
    const char* key;  // the reply member, "city"
};
// The rows of a panel, in display order.
const QList<Field>& fields(Panel panel);

struct Row {
    QString label;
    QString key;
    QString value;  // the member's text, or "-"
};

struct Outcome {
    QString error;  // set on failure; then rows is empty
    QList<Row> rows;
};

// The service path for a query: "/json" for the caller's own address, else
// "/" + the trimmed query as one percent-encoded path segment + "/json", so
// "/", "?" or "#" in the query cannot change what is requested. Nothing for
// "." and "..": no address has that name, and as a segment it would climb the
// path (URLs keep encoded dots as dots), so such a query is answered with the
// failure text without a request.
std::optional<QString> requestPath(const QString& query);

// Reads a reply (none when the call failed): only status 200 counts; a member
// "error" gives its "message" or "查询失败"; a body that is not a JSON object
// gives every row "-"; an object or array where a field's text belongs fails
// with "数据格式错误".
Outcome interpret(Panel panel, const std::optional<NetReply>& reply);

// The text of a failed call in each panel.
QString failureText(Panel panel);

}  // namespace ip_lookup
