#pragma once
#include "logic/shared/net_reply.h"
#include "service/HttpTypes.h"

// What the HTTP layer delivered, as the kernels in src/logic read it.
inline NetReply netReplyOf(const HttpResponse& response)
{
    return NetReply{response.statusCode, response.body, response.json, response.header("Content-Type")};
}
inline std::optional<NetReply> netReplyOf(const std::optional<HttpResponse>& response)
{
    if (!response) return std::nullopt;
    return netReplyOf(*response);
}
