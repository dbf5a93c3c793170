#pragma once
// The one way JSON from outside (server replies, configuration documents,
// files given to the command line) is read. nlohmann's parser is iterative,
// but much of what is done with a document afterwards is not (copying,
// comparing, writing it out recurse once per level), and its ordered objects
// find every new key by a linear scan. So the bounds are checked while the
// document is parsed, and a document that passes one is refused at once, as
// if it were not JSON:
//  - at most kMaxDepth arrays and objects inside each other;
//  - at most kMaxBytes of text;
//  - at most kMaxMembers members in one object, and at most kMaxKeyWork key
//    comparisons for the whole document (the sum, over its objects, of the
//    keys each new key is compared with), so no document costs more than a
//    fraction of a second however its members are spread.
// Fixed caps and refusal rather than a hashed container: every kernel shares
// the one ordered document type, the replies read here have objects of tens
// of members, and a refusal is the reply's ordinary format error.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace safe_json {

inline constexpr int kMaxDepth = 128;
inline constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxMembers = 5000;
inline constexpr std::size_t kMaxKeyWork = 25'000'000;

// Keeps (true) or drops one member while the document is parsed, before its
// value is built; `depth` is 1 for the keys of the top-level object. Dropped
// members are not built and count towards no member bound; their nesting
// still counts towards kMaxDepth.
using KeyFilter = std::function<bool(int depth, const std::string& key)>;

// The document in `bytes` (a leading UTF-8 byte-order mark is skipped), or
// nothing when it is not JSON or passes one of the bounds.
std::optional<nlohmann::ordered_json> parse(QByteArrayView bytes, const KeyFilter& keep = {});
// The same, shared; null when nothing.
std::shared_ptr<const nlohmann::ordered_json> parseShared(QByteArrayView bytes);

// The wording of a reply's format error where the screen has no other.
inline constexpr const char* kFormatError = "数据格式错误";

// Thrown by the readers below when an object or array stands where the
// reply should have text; the kernels turn it into their format error.
struct NotText : std::exception {
    const char* what() const noexcept override;
};

// A value where text is expected: strings as they are, numbers in their JSON
// spelling (25, 25.5, 1e+300), true and false; nothing for null. Objects and
// arrays are never written out: they throw NotText.
std::optional<QString> scalarText(const nlohmann::ordered_json& value);

// A JSON number as a whole number: integers as they are when they fit,
// finite doubles truncated towards zero when they lie inside qint64's range;
// nothing otherwise (1e300, NaN, a string).
std::optional<qint64> wholeNumber(const nlohmann::ordered_json& value);
// The same for a double from anywhere.
std::optional<qint64> wholeNumber(double value);

}  // namespace safe_json
