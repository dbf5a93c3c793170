#pragma once
// Whether WeChat blocks a domain: the utility API's verdict, or, when it gives
// no usable answer, a plain reachability test that is reported as unknown
// (reaching a site says nothing about WeChat).
#include "logic/shared/net_reply.h"
#include <QString>
#include <QVariantMap>
#include <optional>

namespace wx_domain_check {

enum class Verdict { Blocked, Normal, Unknown };

struct Result {
    QString status;   // the service's status text ("accessible"/"blocked" after the reachability test)
    QString message;  // shown under the title
    Verdict verdict = Verdict::Unknown;
};

inline QString checkPath() { return QStringLiteral("/api/wx/check"); }
QVariantMap queryParams(const QString& domain);
// "请输入域名" for a blank domain, else empty.
QString inputError(const QString& domain);
// Said instead of checking while the utility API has no address.
QString unconfiguredText();
// The address of the reachability test: "https://" + the trimmed domain.
QString fallbackUrl(const QString& domain);

// The service's answer; nothing when there is no reply or its status is not
// 200 or it has an object or array where the status or message belongs (then
// the reachability test runs). status = "status", else "code", else
// "unknown"; message = "msg", else "message", else "检测完成".
std::optional<Result> fromService(const std::optional<NetReply>& reply);
// The reachability test's outcome, always with the unknown verdict.
Result fromReachability(bool reachable);

// blocked for "blocked" or "1"; normal for "accessible", "0" or "200"; else unknown.
Verdict classify(const QString& status);
// "域名已被拦截", "域名正常", "状态未知".
QString title(Verdict verdict);

}  // namespace wx_domain_check
