#pragma once
#include <QColor>
#include <QStringList>

class QPalette;
class QString;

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
    QColor surfaceDim, surfaceBright;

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

// Building the theme and turning it into the look of every standard widget.
//
// The application style sheet reacts to these dynamic properties (set them
// before the widget is first shown, or call style()->unpolish/polish after):
//
//   QPushButton  variant = "filled" (default, primary), "tonal" (secondary
//                container), "outlined", "text", "danger" (error colour)
//   QToolButton  variant = "icon" (default: round, transparent), "tonal",
//                "filled"; round = true for a 36 px circle
//   QCheckBox    switch = true          drawn as a switch (track and thumb)
//   QLineEdit    variant = "search"     rounded, filled search field (no outline)
//                compact = true         filled field for tight spots (title bar),
//                                       no vertical padding, any fixed height
//                error = true           outline in the error colour (invalid input)
//   QLabel       textStyle = "display", "headline", "title", "subtitle",
//                "body", "secondary" (muted colour), "caption" (small, muted),
//                "error"; muted = true is the same as "secondary"
//   QFrame and plain widgets with WA_StyledBackground:
//                surface = "card" (card colour, radius 14), "dialog" (dialog
//                colour, radius 24), "tooltip" (radius 10), "panel" (surface
//                container, radius 12), "page" (page background),
//                "surface" (the surface colour, for side panels)
//   QProgressBar variant = "labeled" (20 px with the percentage; the default is
//                a slim 6 px bar without text)
//
// Item views, tab bars, sliders, combo boxes, spin boxes, scroll bars, menus,
// tooltips and dialogs follow the theme without any property.
namespace AppThemes {
// Builds the theme for a seed colour (ARGB), brightness and pitch-black switch.
// The seed-derived scheme uses the baseline role tones at standard contrast:
// the 0.05 contrast level asked for by the design moves no role tone by a
// visible amount (well under one tone step), so it is not applied.
AppTheme getAppTheme(QColor seed, bool light, bool pitchBlack);
// The theme the application shows now (set by the root application on every rebuild).
const AppTheme& current();
void setCurrent(const AppTheme& theme);

// Source-over compositing of `top` (with its alpha) over `base`; channels and
// alpha are rounded to the nearest 8-bit value.
QColor sourceOver(const QColor& top, const QColor& base);
// `color` with its alpha replaced by `alpha` (0..255).
QColor withAlpha(const QColor& color, int alpha);

// The palette and application style sheet of a theme.
QPalette palette(const AppTheme& theme);
QString styleSheet(const AppTheme& theme, double fontScale = 1.0);
// Installs the base style (once), then palette, font and style sheet of the
// theme on the whole application at once, and makes it current(). `fontScale`
// multiplies the base text size of 14 px.
void apply(const AppTheme& theme, double fontScale = 1.0);
}  // namespace AppThemes
