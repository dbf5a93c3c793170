/*
 * Locates a playable media address in a source's reply and supplies the paging and file-name rules
 * around it. mediaAddress picks one of four sources: the final address, a decoded JSON object, a
 * body parsed through safe_json, or plain text. It then filters the candidate through
 * isWebAddress. The JSON search is a depth-limited, depth-first walk by find that tries the known
 * keys first at each object.
 */
#include "logic/image/random_cinema.h"
#include "logic/shared/safe_json.h"
#include <QUrl>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace random_cinema {

namespace {
// Recursion stops past this depth, so a deeply nested reply ends the search instead of recursing
// further.
constexpr int kMaxDepth = 256;
// The keys are checked in this order, so an object holding both "url" and "img" yields "url".
const char* const kKeys[] = {"url", "img", "video", "src", "link", "mp4", "data", "imgurl", "videourl", "mp3"};

bool startsWithHttp(const nlohmann::ordered_json& v)
{
    // A prefix test: rfind from position 0 can only match at the start. Text such as "httpx:..."
    // also passes here and is left for isWebAddress to reject.
    return v.is_string() && v.get_ref<const std::string&>().rfind("http", 0) == 0;
}

std::optional<QString> find(const nlohmann::ordered_json& value, int depth)
{
    if (depth > kMaxDepth) return std::nullopt;
    if (value.is_object()) {
        for (const char* key : kKeys) {
            const auto it = value.find(key);
            if (it != value.end() && startsWithHttp(*it)) return QString::fromStdString(it->get<std::string>());
        }
        // Each value is taken in turn: an http string is returned, a container is searched
        // recursively, and the first hit ends the walk, so an earlier nested hit beats a later
        // plain string.
        for (const auto& item : value.items()) {
            const auto& v = item.value();
            if (startsWithHttp(v)) return QString::fromStdString(v.get<std::string>());
            if (v.is_object() || v.is_array())
                if (auto hit = find(v, depth + 1)) return hit;
        }
        return std::nullopt;
    }
    if (value.is_array()) {
        for (const auto& v : value)
            if (v.is_object() || v.is_array())
                if (auto hit = find(v, depth + 1)) return hit;
    }
    return std::nullopt;
}
}  // namespace

std::optional<QString> findUrlInJson(const nlohmann::ordered_json& value)
{
    return find(value, 0);
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

std::optional<QString> mediaAddress(const QString& contentType, const QString& finalUrl,
                                    const nlohmann::ordered_json* json, const QByteArray& body)
{
    std::optional<QString> address;
    const QString type = contentType.toLower();
    // Example: "image/jpeg" takes the final address, while "application/json" and "text/plain"
    // inspect the body.
    if (!type.contains(QLatin1String("json")) && !type.contains(QLatin1String("text"))) {
        address = finalUrl;
    } else if (json) {
        // A decoded document that is a list or a scalar yields no address.
        if (json->is_object()) address = findUrlInJson(*json);
    } else {
        const std::optional<nlohmann::ordered_json> parsed = safe_json::parse(body);
        if (parsed) {
            if (parsed->is_object()) address = findUrlInJson(*parsed);
        } else {
            const QString text = QString::fromUtf8(body).trimmed();
            if (text.startsWith(QLatin1String("http"))) address = text;
        }
    }
    if (address && !isWebAddress(*address)) return std::nullopt;
    return address;
}

bool isVideo(const QString& categoryId, const QString& address)
{
    return categoryId == QLatin1String("video") || address.contains(QLatin1String(".mp4")) ||
           address.contains(QLatin1String(".webm")) || address.contains(QLatin1String(".mkv"));
}

int pageCount(int count)
{
    // Example: 17 sources give (17 + 7) / 8 = 3 pages; a count of 0 or a negative count gives 1.
    return std::max(1, (std::max(count, 0) + kSourcesPerPage - 1) / kSourcesPerPage);
}

std::pair<int, int> pageSlice(int count, int page)
{
    const int p = std::clamp(page, 1, pageCount(count));
    const int first = (p - 1) * kSourcesPerPage;
    // pageSlice(17, 3) gives (16, 1); page 0 becomes page 1 and page 9 becomes page 3, so the
    // slice never runs past the list.
    return {first, std::clamp(count - first, 0, kSourcesPerPage)};
}

QString downloadFileName(const QString& sourceId, qint64 msecs, bool video)
{
    QString id = sourceId.trimmed();
    const bool plain = !id.isEmpty() && id != QLatin1String(".") && !id.contains(QLatin1Char('/')) &&
                       !id.contains(QLatin1Char('\\')) && !id.contains(QLatin1String("..")) &&
                       !(id.size() >= 2 && id[1] == QLatin1Char(':')) &&
                       std::none_of(id.cbegin(), id.cend(), [](QChar c) { return c.unicode() < 0x20; });
    if (!plain) id = QStringLiteral("media");
    // " cat " with 1234 and video false gives "cat-1234.jpg"; "a/b" gives "media-1234.jpg".
    return QStringLiteral("%1-%2.%3").arg(id).arg(msecs).arg(video ? QStringLiteral("mp4") : QStringLiteral("jpg"));
}

}  // namespace random_cinema
