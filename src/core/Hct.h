#pragma once
#include <QRgb>

// Colour science behind the seed-colour themes.
//
// HCT: hue and chroma of the CAM16 colour appearance model under the standard
// viewing conditions (D65 white, adapting luminance of a 50 L* grey background,
// average surround), tone = CIE L*. Tone is perceptual lightness that maps
// directly to contrast, hue and chroma stay constant when the tone changes, which
// is what makes tonal palettes possible.
namespace hct {

// CIE L* (0..100) of an sRGB colour (alpha ignored).
double lstarOf(QRgb rgb);
// Relative luminance Y (0..100) of an L* value, and back.
double yFromLstar(double lstar);
double lstarFromY(double y);

// CAM16 appearance correlates of an sRGB colour.
struct Cam16 {
    double hue = 0;     // degrees 0..360
    double chroma = 0;  // CAM16 C
    double j = 0;       // lightness J
};
Cam16 cam16Of(QRgb rgb);

// The sRGB colour with the given hue and tone and the chroma closest to `chroma`
// that the sRGB gamut allows at that hue and tone (chroma is reduced, never the
// tone). The result is opaque.
QRgb solve(double hue, double chroma, double tone);

// Hue, chroma and tone of an sRGB colour.
struct Hct {
    double hue = 0;
    double chroma = 0;
    double tone = 0;
};
Hct fromRgb(QRgb rgb);

}  // namespace hct
