#pragma once
// Chinese script conversion phrase by phrase (头发 → 頭髮, while 小丑 stays
// 小丑), on the system's conversion engine and its dictionaries.
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace chinese_converter {

// Simplified to traditional, traditional to simplified, and simplified to the
// standard forms used in Taiwan and in Hong Kong.
enum class Direction { ToTraditional, ToSimplified, ToTaiwan, ToHongKong };

// The engine's name of a direction: "s2t", "t2s", "s2tw", "s2hk".
QString directionName(Direction direction);
std::optional<Direction> directionFromName(QStringView name);

struct Result {
    QString text;
    QString error;  // the engine or its dictionaries are missing
    bool ok() const { return error.isEmpty(); }
};

// Converts the text in blocks of whole lines (no phrase spans a line break);
// `cancelled` is asked between blocks, and a cancelled conversion comes back
// empty without an error.
Result convert(const QString& text, Direction direction, const std::function<bool()>& cancelled = {});

}  // namespace chinese_converter
