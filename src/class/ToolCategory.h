#pragma once
#include <QString>
#include <array>
#include <optional>

// The catalogue's categories; the order is the order of the category chips.
enum class ToolCategory { all, dev, network, security, data, calculator, text, image, design, life, system };

inline constexpr std::array<ToolCategory, 11> kAllToolCategories = {
    ToolCategory::all,        ToolCategory::dev,  ToolCategory::network, ToolCategory::security,
    ToolCategory::data,       ToolCategory::calculator, ToolCategory::text, ToolCategory::image,
    ToolCategory::design,     ToolCategory::life, ToolCategory::system};

QString label(ToolCategory c);
// Icon glyph name (icon font) of the category.
QString icon(ToolCategory c);
// Lower-case identifier ("dev", "network", ...), used by the CLI and in logs.
QString idOf(ToolCategory c);
std::optional<ToolCategory> categoryFromId(const QString& id);
