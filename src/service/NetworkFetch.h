#pragma once
// The requests of the network lookup tools and the translation tool, shared by
// their screens and their subcommands: which service is asked, how, and what
// is asked next when it gives no usable answer; the replies are read by the
// kernels of src/logic. Results arrive through callbacks on the UI thread
// unless `context` was destroyed first (HttpService's rule), which also aborts
// what is in flight.
#include "logic/network/domain_price.h"
#include "logic/network/wx_domain_check.h"
#include "logic/shared/net_reply.h"
#include "logic/text/ai_translation.h"
#include <QObject>
#include <functional>
#include <optional>

namespace networkfetch {

// The IP-information service's reply for a query (an address or a domain;
// blank for the caller's own address) through the "ip-info" endpoint; nothing
// when the call failed. A query that names no address ("." or "..") is
// answered with nothing on the next turn of the event loop, without a request.
void ipInfo(const QString& query, QObject* context, std::function<void(const std::optional<NetReply>&)> done);

// Whether WeChat blocks a domain: the utility API's verdict, or, when it gives
// no usable answer, the reachability test of the site. The caller checks the
// input and that the utility API has an address first.
void wxCheck(const QString& domain, QObject* context, std::function<void(const wx_domain_check::Result&)> done);

// The prices of a suffix (normalised, not empty) from both price services,
// asked at once through a private client with the user's proxy, merged; the
// second service lives on the utility API and is skipped, without a request,
// while that has no address.
void domainPrices(const QString& suffix, QObject* context, std::function<void(const domain_price::Merged&)> done);

// The translation of a text (trimmed, not empty) into the language of that
// name, through the API client.
void translate(const QString& text, const QString& targetName, QObject* context,
               std::function<void(const ai_translation::Outcome&)> done);

}  // namespace networkfetch
