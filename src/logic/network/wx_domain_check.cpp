/*
 * Turns the utility API's reply, or a plain reachability test, into a result with a status text, a
 * message and a verdict for the domain check. fromService reads the reply's decoded body, falls
 * back through alternative member names, and lets classify map the status text to a verdict.
 * fromReachability builds a result whose verdict is always unknown, and title turns any verdict
 * into its heading.
 */
#include "logic/network/wx_domain_check.h"
#include "logic/shared/safe_json.h"
#include <nlohmann/json.hpp>

namespace wx_domain_check {

// The domain is trimmed here as in inputError and fallbackUrl, so surrounding blanks never reach
// the service.
QVariantMap queryParams(const QString& domain) { return {{QStringLiteral("url"), domain.trimmed()}}; }

QString inputError(const QString& domain)
{
    return domain.trimmed().isEmpty() ? QStringLiteral("请输入域名") : QString();
}

QString unconfiguredText()
{
    return QStringLiteral("微信域名检测服务未配置服务器地址，请在设置的“服务地址”中填写实用接口地址。");
}

QString fallbackUrl(const QString& domain) { return QStringLiteral("https://") + domain.trimmed(); }

std::optional<Result> fromService(const std::optional<NetReply>& reply)
{
    if (!reply || reply->status != 200) return std::nullopt;
    const auto decoded = net_reply::decodedBody(*reply);
    // A body that did not decode, or decoded to something other than an object, is read as this
    // empty object. Every lookup then falls to its default, so a 200 reply with such a body gives
    // status "unknown" and the unknown verdict rather than nothing.
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    const nlohmann::ordered_json& body = decoded && decoded->is_object() ? *decoded : empty;
    Result r;
    try {
        // Both lookups run before value_or chooses, so a non-text "code" ends in nullopt even when
        // "status" is text; the same holds for "message" beside "msg".
        r.status = net_reply::memberText(body, "status")
                       .value_or(net_reply::memberText(body, "code").value_or(QStringLiteral("unknown")));
        r.message = net_reply::memberText(body, "msg")
                        .value_or(net_reply::memberText(body, "message").value_or(QStringLiteral("检测完成")));
    } catch (const safe_json::NotText&) {
        return std::nullopt;  // no usable answer: as when the service fails
    }
    r.verdict = classify(r.status);
    return r;
}

Result fromReachability(bool reachable)
{
    Result r;
    r.status = reachable ? QStringLiteral("accessible") : QStringLiteral("blocked");
    r.message = reachable ? QStringLiteral("域名可正常访问") : QStringLiteral("域名可能被拦截或无法访问");
    r.verdict = Verdict::Unknown;
    return r;
}

Verdict classify(const QString& status)
{
    // Codes are compared as text: "1" blocks, "0" and "200" are normal, while "2" or "Blocked"
    // stays unknown.
    if (status == QLatin1String("blocked") || status == QLatin1String("1")) return Verdict::Blocked;
    if (status == QLatin1String("accessible") || status == QLatin1String("0") || status == QLatin1String("200"))
        return Verdict::Normal;
    return Verdict::Unknown;
}

QString title(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Blocked: return QStringLiteral("域名已被拦截");
    case Verdict::Normal: return QStringLiteral("域名正常");
    case Verdict::Unknown: break;
    }
    return QStringLiteral("状态未知");
}

}  // namespace wx_domain_check
