#pragma once
// A delivered HTTP reply as the kernels read it: the screen hands in what the
// HTTP layer delivered, the command line the same or a file read with
// --from-file. The kernels never see the network.
#include <QByteArray>
#include <nlohmann/json_fwd.hpp>
#include <memory>
#include <optional>

struct NetReply {
    std::optional<int> status;
    QByteArray body;
    // The body decoded, when the server declared JSON (or the file parsed).
    std::shared_ptr<const nlohmann::ordered_json> json;
    // The Content-Type header as sent (its charset read by the page kernels);
    // empty for a file.
    QByteArray contentType;
};

namespace net_reply {

// A 200 reply carrying the bytes; decoded as JSON when they parse (within
// safe_json's bounds), else text
// (a page's charset then comes from its meta tag, else UTF-8).
NetReply fromFile(const QByteArray& bytes);

// The decoded body, or the text body parsed as JSON when the server declared
// something else (a resolver that says "application/x-javascript"); null when
// neither gives a document.
std::shared_ptr<const nlohmann::ordered_json> decodedBody(const NetReply& reply);

// A member as text the way the screens print it: strings as they are, numbers
// and booleans in their JSON spelling; nothing for a missing or null member
// (and for a `holder` that is not an object). An object or array there throws
// safe_json::NotText, which the kernels report as the reply's format error.
std::optional<QString> memberText(const nlohmann::ordered_json& holder, const char* key);

}  // namespace net_reply
