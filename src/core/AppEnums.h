/*
 * Theme and layout modes, plus conversion between a theme mode and its lower-case name; nameOf and
 * themeModeFromName round-trip all three modes.
 */
#pragma once
#include <QString>
#include <optional>

// Theme modes; the order is significant where code compares positions.
enum class AppThemeMode { system, light, dark };
// Layouts by window width.
enum class LayoutMode { mobile, tablet, desktop };

inline QString nameOf(AppThemeMode m)
{
    switch (m) {
    case AppThemeMode::light: return QStringLiteral("light");
    case AppThemeMode::dark: return QStringLiteral("dark");
    case AppThemeMode::system: break;
    }
    return QStringLiteral("system");
}

inline std::optional<AppThemeMode> themeModeFromName(const QString& name)
{
    if (name == QLatin1String("system")) return AppThemeMode::system;
    if (name == QLatin1String("light")) return AppThemeMode::light;
    if (name == QLatin1String("dark")) return AppThemeMode::dark;
    // Any other text, including other casing or added spaces, gives no value.
    return std::nullopt;
}
