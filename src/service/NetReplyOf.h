#pragma once
#include "logic/shared/net_reply.h"
#include "service/HttpTypes.h"

// What the HTTP layer delivered, as the lookup kernels in src/logic read it.
inline std::optional<NetReply> netReplyOf(const std::optional<HttpResponse>& response)
{
    if (!response) return std::nullopt;
    return NetReply{response->statusCode, response->body, response->json};
}
