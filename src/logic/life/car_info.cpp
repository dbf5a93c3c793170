/*
 * Reads the car endpoint's JSON reply into rows of name, price and a short detail line. fromReply
 * checks the status, finds the list in the parsed reply and builds one Row per entry through
 * rowOf. A safe_json::NotText thrown while reading any entry turns the whole reply into the format
 * error.
 */
#include "logic/life/car_info.h"
#include "logic/shared/page_text.h"
#include "logic/shared/safe_json.h"
#include <QStringList>
#include <nlohmann/json.hpp>

namespace car_info {

using nlohmann::ordered_json;

namespace {
Row rowOf(const ordered_json& item)
{
    // A non-object entry reads as {}, giving "-", "-" and an empty detail.
    const ordered_json obj = item.is_object() ? item : ordered_json::object();
    Row row;
    row.name = page_text::firstText(obj, {"name", "title"}, QStringLiteral("-"));
    row.price = page_text::firstText(obj, {"price"}, QStringLiteral("-"));
    static const char* const skipped[] = {"name", "title", "price", "img", "image", "url"};
    QStringList parts;
    // ordered_json keeps the reply's key order, so the detail shows the first two keys that are
    // not name, price, picture or link keys; the loop stops once it has two.
    for (auto it = obj.begin(); it != obj.end() && parts.size() < 2; ++it) {
        if (std::find_if(std::begin(skipped), std::end(skipped), [&](const char* k) { return it.key() == k; }) !=
            std::end(skipped))
            continue;
        parts << QString::fromStdString(it.key()) + QStringLiteral(": ") + page_text::jsonText(it.value()).value_or(QStringLiteral("null"));
    }
    row.detail = parts.join(QStringLiteral(" · "));
    return row;
}
}  // namespace

Outcome fromReply(std::optional<int> status, const QByteArray& body, const QByteArray& contentType)
{
    // A missing status or any status but 200 fails before the body is read.
    if (!status || *status != 200) return {{}, QString::fromUtf8(kQueryFailed)};
    const std::optional<ordered_json> doc = page_text::replyJson(body, contentType);
    Outcome out;
    // A body that is not JSON gives no rows and no error: an empty result, not a failure.
    if (!doc) return out;
    const ordered_json* list = nullptr;
    if (doc->is_object()) {
        auto data = doc->find("data");
        auto alt = doc->find("list");
        // A "data" member that is not an array falls through to "list"; an object with neither
        // gives no rows and no error.
        if (data != doc->end() && data->is_array()) list = &*data;
        else if (alt != doc->end() && alt->is_array()) list = &*alt;
    } else if (doc->is_array()) {
        list = &*doc;
    }
    try {
        if (list)
            for (const ordered_json& item : *list) out.rows << rowOf(item);
    } catch (const safe_json::NotText&) {
        return {{}, QString::fromUtf8(safe_json::kFormatError)};
    }
    return out;
}

}  // namespace car_info
