/*
 * Wraps reply bodies for the kernels. fromFile builds a 200 reply with its JSON parsed up front,
 * and decodedBody reuses that parse or parses the body on demand. memberText reads one object
 * member as text.
 */
#include "logic/shared/net_reply.h"
#include "logic/shared/safe_json.h"
#include <QString>
#include <nlohmann/json.hpp>

namespace net_reply {

namespace {
std::shared_ptr<const nlohmann::ordered_json> parse(const QByteArray& bytes) { return safe_json::parseShared(bytes); }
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
    // Parsed anew on each call; the result is not stored in the reply.
    return parse(reply.body);
}

std::optional<QString> memberText(const nlohmann::ordered_json& holder, const char* key)
{
    if (!holder.is_object()) return std::nullopt;
    auto it = holder.find(key);
    if (it == holder.end()) return std::nullopt;
    return safe_json::scalarText(*it);
}

}  // namespace net_reply
