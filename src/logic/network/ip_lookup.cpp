/*
 * Builds the request path for the IP-information service and reads its reply into labelled rows
 * for one of two panels. fields gives each panel's label and member key in display order.
 * interpret checks the status, then an "error" member, then reads one row per field. Failures
 * clear the rows and carry the panel's failure text, the reply's message, the format error or the
 * exception text.
 */
#include "logic/network/ip_lookup.h"
#include "logic/shared/safe_json.h"
#include <QUrl>
#include <nlohmann/json.hpp>
#include <exception>

namespace ip_lookup {

const QList<Field>& fields(Panel panel)
{
    static const QList<Field> lookup = {
        {QStringLiteral("IP"), "ip"},          {QStringLiteral("城市"), "city"},
        {QStringLiteral("地区"), "region"},    {QStringLiteral("国家"), "country"},
        {QStringLiteral("位置"), "loc"},       {QStringLiteral("组织/ISP"), "org"},
        {QStringLiteral("时区"), "timezone"},
    };
    static const QList<Field> info = {
        {QStringLiteral("IP"), "ip"},          {QStringLiteral("主机名"), "hostname"},
        {QStringLiteral("城市"), "city"},      {QStringLiteral("地区"), "region"},
        {QStringLiteral("国家"), "country"},   {QStringLiteral("坐标"), "loc"},
        {QStringLiteral("组织/ASN"), "org"},   {QStringLiteral("邮编"), "postal"},
        {QStringLiteral("时区"), "timezone"},
    };
    // Any panel other than Lookup gets the info list.
    return panel == Panel::Lookup ? lookup : info;
}

QString failureText(Panel panel)
{
    return panel == Panel::Lookup ? QStringLiteral("查询失败，请检查网络连接或 IP 地址是否正确")
                                  : QStringLiteral("查询失败");
}

std::optional<QString> requestPath(const QString& query)
{
    const QString q = query.trimmed();
    if (q.isEmpty()) return QStringLiteral("/json");
    // Only these two exact texts are refused; everything else is encoded as one segment, so "a/b"
    // gives "/a%2Fb/json".
    if (q == QLatin1String(".") || q == QLatin1String("..")) return std::nullopt;
    return QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(q)) + QStringLiteral("/json");
}

Outcome interpret(Panel panel, const std::optional<NetReply>& reply)
{
    Outcome out;
    if (!reply || reply->status != 200) {
        out.error = failureText(panel);
        return out;
    }
    try {
        const auto decoded = reply->json;
        static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
        // A missing or non-object body reads through an empty object, so every row becomes "-"
        // instead of failing.
        const nlohmann::ordered_json& body = decoded && decoded->is_object() ? *decoded : empty;
        // The error member is checked before any row is read, so an error reply never carries
        // rows.
        if (body.contains("error")) {
            const nlohmann::ordered_json& error = body["error"];
            out.error = net_reply::memberText(error, "message").value_or(QStringLiteral("查询失败"));
            return out;
        }
        // Each row keeps both label and key, and the value falls back to "-" when the member is
        // missing.
        for (const Field& f : fields(panel))
            out.rows.append({f.label, QString::fromLatin1(f.key),
                             net_reply::memberText(body, f.key).value_or(QStringLiteral("-"))});
    } catch (const safe_json::NotText&) {
        // A throw partway through the fields drops the rows already appended so the error stands
        // alone.
        out.rows.clear();
        out.error = QString::fromUtf8(safe_json::kFormatError);
    } catch (const std::exception& e) {
        out.rows.clear();
        out.error = QStringLiteral("请求异常: ") + QString::fromUtf8(e.what());
    }
    return out;
}

}  // namespace ip_lookup
