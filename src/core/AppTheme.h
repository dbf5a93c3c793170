#pragma once
#include <QColor>
#include <QStringList>

// One complete visual theme: the colour roles generated from the seed colour
// plus every colour and radius of the application's theme table. A plain value.
struct AppTheme {
    bool light = true;
    bool pitchBlack = false;
    QColor seed;

    // Generated colour scheme (tonal-spot roles).
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor outline, outlineVariant, inverseSurface, onInverseSurface, inversePrimary, shadow, scrim;

    // The theme table.
    QColor pageBackground;
    QColor cardColor;
    QColor cardShapeColor;
    int cardElevation = 8;
    int cardRadius = 14;
    QColor highlight;
    QColor titleBarBackground;
    QColor iconColor;
    QColor dialogBackground;
    int dialogRadius = 24;
    QColor listIconColor;
    QColor tooltipColor;
    int tooltipRadius = 10;
    int tooltipDelayMs = 1000;
    QColor menuColor;
    int menuRadius = 16;
    int menuElevation = 12;
    QStringList fontFamilies;

    // Fixed status colours used by indicators (health dots, badges).
    QColor success() const { return light ? QColor(0x2E7D32) : QColor(0x66BB6A); }
    QColor warning() const { return light ? QColor(0xEF6C00) : QColor(0xFFA726); }
    QColor amber() const { return light ? QColor(0xFFB300) : QColor(0xFFCA28); }
    QColor neutral() const { return light ? QColor(0x9E9E9E) : QColor(0x9E9E9E); }
};

namespace AppThemes {
// Builds the theme for a seed colour (ARGB), brightness and pitch-black switch.
AppTheme getAppTheme(QColor seed, bool light, bool pitchBlack);
// The theme the application shows now (set by the root application on every rebuild).
const AppTheme& current();
void setCurrent(const AppTheme& theme);
}  // namespace AppThemes
