#include "logic/shared/net_reply.h"
#include <QString>
#include <nlohmann/json.hpp>

namespace net_reply {

namespace {
std::shared_ptr<const nlohmann::ordered_json> parse(const QByteArray& bytes)
{
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (doc.is_discarded()) return nullptr;
    return std::make_shared<const nlohmann::ordered_json>(std::move(doc));
}
}  // namespace

NetReply fromFile(const QByteArray& bytes)
{
    NetReply r;
    r.status = 200;
    r.body = bytes;
    r.json = parse(bytes);
    return r;
}

std::shared_ptr<const nlohmann::ordered_json> decodedBody(const NetReply& reply)
{
    if (reply.json) return reply.json;
    return parse(reply.body);
}

std::optional<QString> memberText(const nlohmann::ordered_json& holder, const char* key)
{
    if (!holder.is_object()) return std::nullopt;
    auto it = holder.find(key);
    if (it == holder.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace net_reply
