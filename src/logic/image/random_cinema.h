#pragma once
// Random cinema rules that need no network or widgets: where a source's reply
// keeps the media address, whether it plays as video, source pages and the
// download file name.
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace random_cinema {

// The first http(s) address in a JSON document: on an object the keys "url",
// "img", "video", "src", "link", "mp4", "data", "imgurl", "videourl", "mp3"
// first (text values only), then every value in order (texts, then nested
// objects and lists); on a list each element in order, its texts not taken.
// Nesting deeper than 256 levels is not searched.
std::optional<QString> findUrlInJson(const nlohmann::ordered_json& value);

// The media address of a reply. A content type with neither "json" nor "text"
// means the reply is the item itself: its final address. Otherwise a JSON body
// (already decoded in `json`, or parsed from `body`) is searched; a body that is
// not JSON counts when its trimmed text starts with "http". Only http and https
// addresses count.
std::optional<QString> mediaAddress(const QString& contentType, const QString& finalUrl,
                                    const nlohmann::ordered_json* json, const QByteArray& body);

// True for an http or https address with a host.
bool isWebAddress(const QString& address);

// Video when the category is "video" or the address holds ".mp4", ".webm" or ".mkv".
bool isVideo(const QString& categoryId, const QString& address);

inline constexpr int kSourcesPerPage = 8;
// ceil(count / 8), at least 1.
int pageCount(int count);
// First index and count of page p (from 1), clamped into the list.
std::pair<int, int> pageSlice(int count, int page);

// "<id>-<msecs>.<mp4|jpg>", the id reduced to one plain component (no "/",
// "\", "..", drive letter or control characters; "media" otherwise).
QString downloadFileName(const QString& sourceId, qint64 msecs, bool video);

}  // namespace random_cinema
