#pragma once
// The search launcher's engines and the address it opens: keywords encoded as
// one URI component and appended to the engine's search address.
#include <QList>
#include <QString>
#include <optional>

namespace smart_search {

struct Engine {
    QString name;   // "百度"
    QString badge;  // the tile's short text, "B"
    QString host;   // the service-host name of its origin, "baidu_search"
    QString pathAndQuery;  // up to the keywords: "/s?wd="
};

// The eight engines in tile order; the first is the one Enter uses.
const QList<Engine>& engines();

// Percent-encoding as for a URI component: everything but A-Z a-z 0-9 - _ . ! ~ * ' ( )
// is encoded, a blank becomes %20.
QString encodeKeywords(const QString& keywords);

// origin + the engine's path + the encoded trimmed keywords; nothing for blank keywords.
std::optional<QString> searchAddress(const QString& origin, const Engine& engine, const QString& keywords);

}  // namespace smart_search
