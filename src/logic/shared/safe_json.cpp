#include "logic/shared/safe_json.h"
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace safe_json {

namespace {
using json = nlohmann::ordered_json;

// Builds the document from the parser's events, checking the bounds as it
// goes: returning false from an event ends the parse at once. (nlohmann's own
// builder with a callback looks through the whole enclosing array each time
// an object ends, which makes an array of many objects quadratic.) The
// members of a dropped key are not built; their nesting still counts.
class Builder {
public:
    Builder(json& root, const KeyFilter& keep) : root_(root), keep_(keep) {}

    bool null() { return add(json(nullptr)); }
    bool boolean(bool v) { return add(json(v)); }
    bool number_integer(json::number_integer_t v) { return add(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return add(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return add(json(v)); }
    bool string(json::string_t& v) { return add(json(std::move(v))); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

    bool key(json::string_t& name)
    {
        if (skipped_ > 0) return true;
        Frame& frame = open_.back();
        if (keep_ && !keep_(int(open_.size()), name)) {
            dropNext_ = true;
            return true;
        }
        if (frame.members >= kMaxMembers) return false;
        keyWork_ += frame.members;
        if (keyWork_ > kMaxKeyWork) return false;
        ++frame.members;
        slot_ = &(*frame.container)[name];  // a repeated key: the last value wins
        return true;
    }

private:
    struct Frame {
        json* container;
        std::size_t members = 0;
    };

    // Where a value that is not dropped goes: the root, the end of the open
    // array, or the slot of the open object's last key.
    json* place(json&& value)
    {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& container = *open_.back().container;
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }

    // Whether the value starting now belongs to a dropped member.
    bool dropping()
    {
        if (skipped_ > 0) return true;
        if (!dropNext_) return false;
        dropNext_ = false;
        return true;
    }

    bool add(json&& value)
    {
        if (!dropping()) place(std::move(value));
        return true;
    }

    bool open(json::value_t type)
    {
        if (++depth_ > kMaxDepth) return false;
        if (skipped_ > 0 || dropping()) {
            ++skipped_;
            return true;
        }
        open_.push_back({place(json(type))});
        return true;
    }

    bool close()
    {
        --depth_;
        if (skipped_ > 0)
            --skipped_;
        else
            open_.pop_back();
        return true;
    }

    json& root_;
    const KeyFilter& keep_;
    std::vector<Frame> open_;  // the built containers, outermost first
    int depth_ = 0;            // every open container, built or dropped
    int skipped_ = 0;          // open containers inside a dropped member
    bool dropNext_ = false;    // the filter dropped the key just read
    json* slot_ = nullptr;
    std::size_t keyWork_ = 0;
};
}  // namespace

std::optional<json> parse(QByteArrayView bytes, const KeyFilter& keep)
{
    if (bytes.size() > kMaxBytes) return std::nullopt;
    json doc;
    Builder builder(doc, keep);
    if (!json::sax_parse(bytes.begin(), bytes.end(), &builder)) return std::nullopt;
    return doc;
}

std::shared_ptr<const json> parseShared(QByteArrayView bytes)
{
    std::optional<json> doc = parse(bytes);
    if (!doc) return nullptr;
    return std::make_shared<const json>(std::move(*doc));
}

const char* NotText::what() const noexcept { return "object or array where text was expected"; }

std::optional<QString> scalarText(const json& value)
{
    if (value.is_null() || value.is_discarded()) return std::nullopt;
    if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
    if (value.is_structured()) throw NotText{};
    // A number or a boolean: writing it out does not recurse.
    return QString::fromStdString(value.dump());
}

std::optional<qint64> wholeNumber(double value)
{
    // 2^63 is exact as a double; every double below it in magnitude truncates
    // to a value qint64 holds.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || value >= limit || value < -limit) return std::nullopt;
    return qint64(value);
}

std::optional<qint64> wholeNumber(const json& value)
{
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return wholeNumber(value.get<double>());
    return std::nullopt;
}

}  // namespace safe_json
