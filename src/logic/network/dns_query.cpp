/*
 * Builds the resolver query for a domain and record type and reads its JSON answer into records or
 * a message. interpret needs a reply with status 200, decodes the body, and walks its "Answer"
 * array into Record rows. Any failure clears the rows, and an answer with no rows is worded with
 * the requested type.
 */
#include "logic/network/dns_query.h"
#include "logic/shared/safe_json.h"
#include <nlohmann/json.hpp>
#include <exception>

namespace dns_query {

const QStringList& recordTypes()
{
    static const QStringList types = {QStringLiteral("A"),   QStringLiteral("AAAA"),  QStringLiteral("MX"),
                                      QStringLiteral("TXT"), QStringLiteral("CNAME"), QStringLiteral("NS")};
    return types;
}

QVariantMap queryParams(const QString& domain, const QString& type)
{
    // Only the domain is trimmed; the type is passed as given and is not checked against
    // recordTypes.
    return {{QStringLiteral("name"), domain.trimmed()}, {QStringLiteral("type"), type}};
}

QString inputError(const QString& domain)
{
    return domain.trimmed().isEmpty() ? QStringLiteral("请输入域名") : QString();
}

Outcome interpret(const QString& type, const std::optional<NetReply>& reply)
{
    Outcome out;
    if (!reply || reply->status != 200) {
        out.error = QStringLiteral("查询失败");
        return out;
    }
    try {
        const auto body = net_reply::decodedBody(*reply);
        if (body && body->is_object()) {
            auto answer = body->find("Answer");
            if (answer != body->end() && answer->is_array()) {
                // Elements that are not objects are read through this empty object, so their data
                // and name come out as "-" and their TTL as absent.
                static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
                for (const auto& element : *answer) {
                    const nlohmann::ordered_json& r = element.is_object() ? element : empty;
                    out.records.append({net_reply::memberText(r, "data").value_or(QStringLiteral("-")),
                                        net_reply::memberText(r, "name").value_or(QStringLiteral("-")),
                                        net_reply::memberText(r, "TTL")});
                }
            }
        }
    } catch (const safe_json::NotText&) {
        // The rows gathered before the throw are dropped so an error never comes with a partial
        // list.
        out.records.clear();
        out.error = QString::fromUtf8(safe_json::kFormatError);
        return out;
    } catch (const std::exception& e) {
        out.records.clear();
        out.error = QStringLiteral("请求异常: ") + QString::fromUtf8(e.what());
        return out;
    }
    // This also covers a body that is not an object and one without an "Answer" array, which leave
    // no records.
    if (out.records.isEmpty()) out.error = QStringLiteral("未找到 ") + type + QStringLiteral(" 记录");
    return out;
}

}  // namespace dns_query
