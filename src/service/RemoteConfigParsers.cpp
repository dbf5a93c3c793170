/*
 * Turns the three remote JSON documents into typed structs and rejects any document with a wrongly
 * typed member. Every helper looks a member up through member(), so missing and null mean the
 * same, and on a type mismatch fail() throws with a dotted path such as
 * "media-types.categories[2].name: expected a text". Many members are read only to check their
 * type and the result is thrown away, so a malformed unused field still rejects the whole
 * document. parseToolStatus alone tolerates entries of the wrong shape, skipping them.
 */
#include "service/RemoteConfigParsers.h"
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
[[noreturn]] void fail(const std::string& where, const char* expected)
{
    // where accumulates the path from the document name down, with array indices in brackets.
    throw RemoteConfigFormatError(where + ": expected " + expected);
}

void requireObject(const json& value, const std::string& where)
{
    if (!value.is_object()) fail(where, "an object");
}

// The member, or nullptr when it is missing or null.
const json* member(const json& object, const char* key)
{
    auto it = object.find(key);
    // A JSON null is treated exactly like an absent key, so callers see one case.
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Returns the fallback, an empty QString by default, when the member is absent, and throws on
// numbers, booleans, arrays or objects.
QString text(const json& object, const char* key, const std::string& where, const QString& fallback = {})
{
    const json* v = member(object, key);
    if (!v) return fallback;
    if (!v->is_string()) fail(where + "." + key, "a text");
    return QString::fromStdString(v->get<std::string>());
}

// Unlike text, this keeps absence apart from an empty string: "" gives a present, empty value,
// while missing or null gives nullopt.
std::optional<QString> optionalText(const json& object, const char* key, const std::string& where)
{
    const json* v = member(object, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) fail(where + "." + key, "a text");
    return QString::fromStdString(v->get<std::string>());
}

bool boolean(const json& object, const char* key, const std::string& where, bool fallback)
{
    const json* v = member(object, key);
    if (!v) return fallback;
    // Strict: 1 or "true" are rejected, not converted.
    if (!v->is_boolean()) fail(where + "." + key, "a boolean");
    return v->get<bool>();
}

// Only the container type is checked here; element types are left to the caller, and nullptr means
// absent.
const json* array(const json& object, const char* key, const std::string& where)
{
    const json* v = member(object, key);
    if (v && !v->is_array()) fail(where + "." + key, "an array");
    return v;
}

const json* objectMember(const json& object, const char* key, const std::string& where)
{
    const json* v = member(object, key);
    if (v && !v->is_object()) fail(where + "." + key, "an object");
    return v;
}

void checkWholeNumber(const json& object, const char* key, const std::string& where)
{
    const json* v = member(object, key);
    // is_number_integer accepts signed and unsigned integers but rejects 5.0, even though its
    // value is whole.
    if (v && !v->is_number_integer()) fail(where + "." + key, "a whole number");
}

QList<QPair<QString, QString>> textMap(const json& object, const char* key, const std::string& where)
{
    QList<QPair<QString, QString>> out;
    const json* v = objectMember(object, key, where);
    if (!v) return out;
    for (auto it = v->begin(); it != v->end(); ++it) {
        // The error path names the offending key, for example "update-info.update_notes.en:
        // expected a text".
        if (!it->is_string()) fail(where + "." + key + "." + it.key(), "a text");
        // Pairs come out in document order, because ordered_json keeps insertion order.
        out.append({QString::fromStdString(it.key()), QString::fromStdString(it->get<std::string>())});
    }
    return out;
}

// Each element of the array member must be an object; calls f(element, where).
template <typename F>
void eachObject(const json& object, const char* key, const std::string& where, F f)
{
    const json* list = array(object, key, where);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
        // Checked before f runs, so f can read members without testing the element type, and
        // elements are visited in index order.
        requireObject((*list)[i], at);
        f((*list)[i], at);
    }
}
}  // namespace

namespace RemoteConfigParsers {

UpdateInfo parseUpdateInfo(const json& document)
{
    const std::string w = "update-info";
    requireObject(document, w);
    UpdateInfo info;
    info.appVersion = text(document, "app_version", w);
    info.downloadUrl = text(document, "download_url", w);
    // Mirrors keep their array order; id and type are checked for type only and then dropped.
    eachObject(document, "download_mirrors", w, [&](const json& m, const std::string& at) {
        DownloadMirror mirror;
        mirror.name = text(m, "name", at);
        mirror.url = text(m, "url", at);
        mirror.sha256 = text(m, "sha256", at);
        mirror.enabled = boolean(m, "enabled", at, true);
        text(m, "id", at);
        text(m, "type", at);
        info.downloadMirrors.append(mirror);
    });
    info.homeNotes = text(document, "home_notes", w);
    info.updateNotes = textMap(document, "update_notes", w);
    info.lastUpdateNotes = textMap(document, "last_update_notes", w);
    // Validated, not used.
    text(document, "last_updated", w);
    if (const json* meta = objectMember(document, "tool_metadata", w)) {
        for (auto it = meta->begin(); it != meta->end(); ++it) {
            const std::string at = w + ".tool_metadata." + it.key();
            requireObject(*it, at);
            text(*it, "category", at);
            // Only the keywords member's array type is checked; its elements may be anything.
            array(*it, "keywords", at);
        }
    }
    eachObject(document, "category_list", w, [](const json& c, const std::string& at) {
        text(c, "id", at);
        text(c, "name", at);
        text(c, "icon", at);
    });
    // api_keys must be an object of texts, but the result is discarded.
    textMap(document, "api_keys", w);
    return info;
}

MediaTypes parseMediaTypes(const json& document)
{
    const std::string w = "media-types";
    requireObject(document, w);
    MediaTypes types;
    text(document, "layout_version", w);
    eachObject(document, "categories", w, [&](const json& c, const std::string& at) {
        MediaCategory category;
        category.id = text(c, "id", at);
        category.name = text(c, "name", at);
        category.enabled = boolean(c, "enabled", at, true);
        // Nested paths extend the category's own path, for example
        // "media-types.categories[0].subcategories[1]".
        eachObject(c, "subcategories", at, [&](const json& s, const std::string& sat) {
            MediaSubcategory sub;
            sub.id = text(s, "id", sat);
            sub.name = text(s, "name", sat);
            sub.description = text(s, "description", sat);
            sub.apiUrl = text(s, "api_url", sat);
            sub.thumbnailUrl = text(s, "thumbnail_url", sat);
            array(s, "supported_formats", sat);
            checkWholeNumber(s, "refresh_interval", sat);
            boolean(s, "downloadable", sat, false);
            category.subcategories.append(sub);
        });
        types.categories.append(category);
    });
    return types;
}

ToolHealthStatus healthStatusFromName(const QString& name)
{
    // The match is exact and case-sensitive, so "Healthy", an empty text or an absent member all
    // give unknown.
    if (name == QLatin1String("healthy")) return ToolHealthStatus::healthy;
    if (name == QLatin1String("degraded")) return ToolHealthStatus::degraded;
    if (name == QLatin1String("down")) return ToolHealthStatus::down;
    return ToolHealthStatus::unknown;
}

QMap<QString, ToolStatusInfo> parseToolStatus(const json& document)
{
    const std::string w = "tool-status";
    requireObject(document, w);
    QMap<QString, ToolStatusInfo> out;
    for (auto it = document.begin(); it != document.end(); ++it) {
        // A non-object value, such as a number or text at the top level, is skipped rather than
        // rejected, unlike everywhere else in these readers.
        if (!it->is_object()) continue;
        const std::string at = w + "." + it.key();
        ToolStatusInfo info;
        info.enabled = boolean(*it, "enabled", at, true);
        info.message = text(*it, "message", at);
        info.healthStatus = healthStatusFromName(text(*it, "healthStatus", at));
        text(*it, "lastHealthCheck", at);
        info.lockReason = optionalText(*it, "lockReason", at);
        // QMap orders the entries by tool id, not by document order; duplicate keys cannot occur
        // in a parsed ordered_json object.
        out.insert(QString::fromStdString(it.key()), info);
    }
    return out;
}

}  // namespace RemoteConfigParsers
