#pragma once
// One opaque colour as unrounded RGB (0–255) and HSL (0–360, 0–100, 0–100)
// doubles. Only the shown texts round (half away from zero), so moving one
// representation never drifts the other through rounded feedback.
#include <QString>
#include <optional>

namespace color_picker {

struct Rgb {
    double r = 0, g = 0, b = 0;
};
struct Hsl {
    double h = 0, s = 0, l = 0;
};

// Half away from zero, as shown: 14.5 → 15, -0.5 → -1.
int roundHalfAway(double v);

Hsl hslFromRgb(const Rgb& rgb);
// Channels clamped to 0..255; hue 360 gives the same channels as hue 0.
Rgb rgbFromHsl(const Hsl& hsl);

// The rounded channels as six lower-case hex digits: "ff5722".
QString hex(const Rgb& rgb);
// "rgb(255, 87, 34)"
QString rgbString(const Rgb& rgb);
// "hsl(14, 100%, 57%)"
QString hslString(const Hsl& hsl);

// The hex field's text: every "#" removed, blanks around trimmed; exactly six hex
// digits give the colour, anything else nothing.
std::optional<Rgb> parseHexField(const QString& text);

// `tovik color`: "#RRGGBB", "RRGGBB" or "rgb(r, g, b)" with integers 0–255.
std::optional<Rgb> parseColor(const QString& text);

}  // namespace color_picker
