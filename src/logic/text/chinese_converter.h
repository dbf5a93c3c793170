#pragma once
// Simplified <-> traditional Chinese, character by character, from a built-in
// table of 423 pairs.
#include <QString>
#include <QStringView>
#include <functional>

namespace chinese_converter {

enum class Direction { ToTraditional, ToSimplified };

// The two parallel 423-character strings of the table.
QStringView simplifiedTable();
QStringView traditionalTable();

// Walks the text by user-perceived characters; one that is exactly a single
// table character becomes its partner (for a key listed twice the later pair
// wins), everything else is copied. When `cancelled` returns true the walk
// stops and an empty text comes back.
QString convert(const QString& text, Direction direction, const std::function<bool()>& cancelled = {});

}  // namespace chinese_converter
