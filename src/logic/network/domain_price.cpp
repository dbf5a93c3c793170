/*
 * Reads registrar prices for one domain suffix from two price services and merges them into one
 * sorted list. The input passes through normaliseSuffix, and queryValue gives the dotless value
 * that both requests send. readVvhan and readUapis read each reply into SourceData via
 * readEntries, where names and addresses come from memberText and prices from cleanPrice. merge
 * then drops repeated registrar names, keeping vvhan's first. It sorts by register price and
 * records which sources delivered. sourcesLine and priceText turn the result into display text.
 */
#include "logic/network/domain_price.h"
#include "logic/shared/safe_json.h"
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace domain_price {

const char* const kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/125.0.0.0 Safari/537.36";
const char* const kAccept = "application/json,*/*";

QString normaliseSuffix(const QString& input)
{
    // " COM " becomes ".com", and ".CN" becomes ".cn"; a blank input stays empty and gets no dot.
    QString s = input.trimmed().toLower();
    if (s.isEmpty()) return s;
    if (!s.startsWith(QLatin1Char('.'))) s.prepend(QLatin1Char('.'));
    return s;
}

// ".com" gives "com"; a suffix without a leading dot is returned unchanged.
QString queryValue(const QString& suffix) { return suffix.startsWith(QLatin1Char('.')) ? suffix.mid(1) : suffix; }

QString inputErrorText() { return QStringLiteral("请输入域名后缀"); }

std::optional<double> cleanPrice(const nlohmann::ordered_json& value)
{
    if (value.is_number()) {
        const double d = value.get<double>();
        // NaN and infinity are rejected, so every price kept can be compared in the sort.
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const QString text = QString::fromStdString(value.get<std::string>());
    QString kept;
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) kept.append(c);
    if (kept.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = kept.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

namespace {

std::optional<double> priceOf(const nlohmann::ordered_json& entry, const char* key)
{
    auto it = entry.find(key);
    return it == entry.end() ? std::nullopt : cleanPrice(*it);
}

SourceData readEntries(const nlohmann::ordered_json* list, const QString& tag)
{
    SourceData out;
    if (!list || !list->is_array()) return out;
    // delivered is set from the raw list before entries are filtered, so a list whose entries all
    // lack a name still counts as a source while adding no rows.
    out.delivered = !list->empty();
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        // Both members are read before value_or chooses, so an object or array in "name" throws
        // even when "platform" holds text.
        const QString name = net_reply::memberText(entry, "platform").value_or(net_reply::memberText(entry, "name").value_or(QString()));
        if (name.isEmpty()) continue;
        RegistrarPrice p;
        p.name = name;
        p.source = tag;
        p.registerPrice = priceOf(entry, "new");
        // "new" is preferred, and "register" is read only when "new" is missing or gives no price.
        if (!p.registerPrice) p.registerPrice = priceOf(entry, "register");
        p.renew = priceOf(entry, "renew");
        p.transfer = priceOf(entry, "transfer");
        p.url = net_reply::memberText(entry, "url").value_or(QString());
        out.entries.append(p);
    }
    return out;
}

// A list with an object or array where a name or address belongs delivers nothing.
SourceData readEntriesOrNothing(const nlohmann::ordered_json* list, const QString& tag)
{
    try {
        return readEntries(list, tag);
    } catch (const safe_json::NotText&) {
        // The whole source is discarded, its delivered flag included, so it neither adds rows nor
        // counts as a source.
        return {};
    }
}

const nlohmann::ordered_json* member(const nlohmann::ordered_json& object, const char* key)
{
    auto it = object.find(key);
    // A null member counts as missing, so a uapis "data" of null falls through to "list".
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

SourceData readVvhan(const NetReply& reply)
{
    const auto body = net_reply::decodedBody(reply);
    if (!body || !body->is_object()) return {};
    auto success = body->find("success");
    // Only a JSON boolean true passes; the text "true" or the number 1 gives nothing.
    if (success == body->end() || !success->is_boolean() || !success->get<bool>()) return {};
    return readEntriesOrNothing(member(*body, "data"), QStringLiteral("vvhan"));
}

SourceData readUapis(const NetReply& reply)
{
    const auto body = net_reply::decodedBody(reply);
    if (!body) return {};
    // A top-level array is the list itself.
    if (body->is_array()) return readEntriesOrNothing(body.get(), QStringLiteral("uapis"));
    if (!body->is_object()) return {};
    const nlohmann::ordered_json* list = member(*body, "data");
    if (!list) list = member(*body, "list");
    return readEntriesOrNothing(list, QStringLiteral("uapis"));
}

Merged merge(const QString& suffix, const std::optional<SourceData>& vvhan, const std::optional<SourceData>& uapis)
{
    Merged out;
    QSet<QString> names;
    // vvhan is walked first, so on a repeated registrar name (compared exactly, case included) its
    // prices are the ones kept.
    for (const auto* source : {&vvhan, &uapis}) {
        if (!*source) continue;
        for (const RegistrarPrice& p : (*source)->entries) {
            if (names.contains(p.name)) continue;
            names.insert(p.name);
            out.results.append(p);
        }
        if ((*source)->delivered) {
            const QString tag = source == &vvhan ? QStringLiteral("vvhan") : QStringLiteral("uapis");
            if (!out.sources.contains(tag)) out.sources.append(tag);
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    // Missing register prices sort as infinity, placing them last. The stable sort keeps
    // vvhan-then-uapis order among equal prices: 55, none, 30 becomes 30, 55, none.
    std::stable_sort(out.results.begin(), out.results.end(), [inf](const RegistrarPrice& a, const RegistrarPrice& b) {
        return a.registerPrice.value_or(inf) < b.registerPrice.value_or(inf);
    });
    // Set only when no rows remain; sources may still list a tag whose entries were all filtered
    // out.
    if (out.results.isEmpty())
        out.error = QStringLiteral("当前没有可用的 ") + suffix + QStringLiteral(" 实时报价。该工具不再补充硬编码价格，请稍后重试。");
    return out;
}

QString sourcesLine(const QStringList& sources)
{
    if (sources.isEmpty()) return QStringLiteral("仅展示实时可抓取报价，不补充硬编码价格。");
    return QStringLiteral("当前数据源: ") + sources.join(QStringLiteral(" / "));
}

QString priceText(const std::optional<double>& price)
{
    if (!price) return QStringLiteral("-");
    // Zero decimals round rather than truncate: 55.6 shows as "¥56".
    return QStringLiteral("¥") + QString::number(*price, 'f', 0);
}

}  // namespace domain_price
