/*
 * Converts between 8-bit sRGB and hue, chroma and tone. Hue and chroma come from CAM16 (linearize,
 * XYZ matrix, cone matrix, adaptation and compression, then opponent axes), while tone is CIE L*
 * of the luminance. Every CAM16 step reads one Viewing record that is computed on first use. The
 * reverse, solve(), fixes hue and chroma and searches for the CAM16 lightness J whose colour has
 * the target tone. When that colour falls outside the sRGB cube, it bisects chroma downwards at
 * the same tone.
 */
#include "core/Hct.h"
#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace hct {
namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 mul(const Mat3& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Adjugate over determinant; it is only applied to the two constant matrices in viewing().
Mat3 inverse(const Mat3& m)
{
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return {{{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
             {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
             {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}}};
}

// Linear sRGB (0..1) to CIE XYZ (Y 0..1), D65.
constexpr Mat3 kSrgbToXyz{{{0.41233895, 0.35762064, 0.18051042},
                           {0.2126, 0.7152, 0.0722},
                           {0.01932141, 0.11916382, 0.95034478}}};
// CAM16 cone space from XYZ.
constexpr Mat3 kXyzToCam16{{{0.401288, 0.650173, -0.051461},
                            {-0.250268, 1.204414, 0.045854},
                            {-0.002079, 0.048952, 0.953127}}};
// White point scaled to Y = 100, the same scale cam16Of gives XYZ by multiplying by 100.
constexpr Vec3 kWhiteD65{95.047, 100.0, 108.883};

double linearize(int channel)
{
    const double c = channel / 255.0;
    // sRGB transfer curve from an 8-bit channel: a linear segment near black, a power curve above
    // it.
    return c <= 0.040449936 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int delinearize(double linear)
{
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    // The clamp absorbs values slightly past the cube, e.g. a linear 1.00002 that would round to
    // 256.
    return std::clamp(int(std::lround(c * 255.0)), 0, 255);
}

double labF(double t)
{
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    // CIE Lab f function: cube root above e, and the linear segment below it so that L* stays
    // finite near black.
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double labInvF(double ft)
{
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    const double ft3 = ft * ft * ft;
    return ft3 > e ? ft3 : (116.0 * ft - 16.0) / k;
}

// The standard viewing conditions, derived once.
struct Viewing {
    double n, aw, nbb, ncb, c, nc, fl, z, chromaFactor;
    Vec3 rgbD;
    Mat3 xyzFromSrgbInverse;  // XYZ (0..1) -> linear sRGB
    Mat3 cam16ToXyz;
};

const Viewing& viewing()
{
    // The lambda runs once at the first call (a function-local static), so every later conversion
    // reuses these derived values.
    static const Viewing v = [] {
        Viewing w{};
        // The adapting luminance comes from the L* 50 grey: Y is about 18.42, so la is about 63.66
        // × 0.1842 ≈ 11.73.
        const double la = (200.0 / std::numbers::pi) * yFromLstar(50.0) / 100.0;
        const double yb = yFromLstar(50.0);  // background: a mid-grey of L* 50
        const double f = 1.0;                // average surround
        w.c = 0.69;
        w.nc = f;
        const Vec3 rgbW = mul(kXyzToCam16, kWhiteD65);
        // Degree of adaptation, clamped to 0..1 so that rgbD never overshoots full adaptation.
        const double d = std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-la - 42.0) / 92.0)), 0.0, 1.0);
        // Per-channel gain: with d = 1 each white cone response is scaled to 100.
        for (int i = 0; i < 3; ++i) w.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
        const double k = 1.0 / (5.0 * la + 1.0);
        const double k4 = k * k * k * k;
        w.fl = k4 * la + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * la);
        w.n = yb / kWhiteD65[1];
        w.z = 1.48 + std::sqrt(w.n);
        w.nbb = 0.725 / std::pow(w.n, 0.2);
        w.ncb = w.nbb;
        Vec3 rgbA;
        for (int i = 0; i < 3; ++i) {
            const double p = std::pow(w.fl * w.rgbD[i] * rgbW[i] / 100.0, 0.42);
            rgbA[i] = 400.0 * p / (p + 27.13);
        }
        // Achromatic response of the white, built with the same offset-free compression as
        // compress(), so a colour whose ac equals aw gets J = 100.
        w.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * w.nbb;
        w.chromaFactor = std::pow(1.64 - std::pow(0.29, w.n), 0.73);
        w.xyzFromSrgbInverse = inverse(kSrgbToXyz);
        w.cam16ToXyz = inverse(kXyzToCam16);
        return w;
    }();
    return v;
}

// Post-adaptation compression (the published model's +0.1 offset is left out
// here and compensated in A and t, which keeps the correlates identical).
double compress(double x, double fl)
{
    // The absolute value and copysign keep negative cone responses (out-of-gamut or saturated
    // inputs) negative instead of letting pow fail.
    const double p = std::pow(fl * std::abs(x) / 100.0, 0.42);
    return std::copysign(400.0 * p / (p + 27.13), x);
}

double decompress(double x, double fl)
{
    // The forward curve approaches 400 but never reaches it, so the input is held just below 400
    // to keep the denominator non-zero.
    const double ax = std::min(std::abs(x), 399.999);
    const double base = std::max(0.0, 27.13 * ax / (400.0 - ax));
    return std::copysign(100.0 / fl * std::pow(base, 1.0 / 0.42), x);
}

Cam16 cam16FromXyz(const Vec3& xyz)
{
    const Viewing& v = viewing();
    const Vec3 rgb = mul(kXyzToCam16, xyz);
    Vec3 ra;
    for (int i = 0; i < 3; ++i) ra[i] = compress(v.rgbD[i] * rgb[i], v.fl);
    const double a = (11.0 * ra[0] - 12.0 * ra[1] + ra[2]) / 11.0;
    const double b = (ra[0] + ra[1] - 2.0 * ra[2]) / 9.0;
    const double u = ra[0] + ra[1] + 1.05 * ra[2];
    const double p2 = 2.0 * ra[0] + ra[1] + 0.05 * ra[2];
    double hue = std::atan2(b, a) * 180.0 / std::numbers::pi;
    if (hue < 0) hue += 360.0;
    // atan2 gives -180..180, so the hue is folded into 0 ≤ h < 360.
    if (hue >= 360.0) hue -= 360.0;
    const double ac = p2 * v.nbb;
    Cam16 out;
    out.hue = hue;
    // A zero or negative achromatic response gives J = 0 rather than a pow of a negative base.
    out.j = ac <= 0 ? 0.0 : 100.0 * std::pow(ac / v.aw, v.c * v.z);
    const double eHue = 0.25 * (std::cos(hue * std::numbers::pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * v.nc * v.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    out.chroma = std::pow(t, 0.9) * std::sqrt(out.j / 100.0) * v.chromaFactor;
    return out;
}

// Linear sRGB (0..1 when in gamut) of the CAM16 correlates J, C, h.
Vec3 linearRgbFromCam16(double j, double chroma, double hueDegrees)
{
    const Viewing& v = viewing();
    // Chroma 0 or J ≤ 0 gives alpha 0, which avoids dividing by sqrt(0).
    const double alpha = (chroma == 0.0 || j <= 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / v.chromaFactor, 1.0 / 0.9);
    const double h = hueDegrees * std::numbers::pi / 180.0;
    const double eHue = 0.25 * (std::cos(h + 2.0) + 3.8);
    // Negative J is treated as 0 so that the fractional power stays real.
    const double ac = v.aw * std::pow(std::max(j, 0.0) / 100.0, 1.0 / (v.c * v.z));
    const double p1 = eHue * (50000.0 / 13.0) * v.nc * v.ncb;
    const double p2 = ac / v.nbb;
    const double hSin = std::sin(h), hCos = std::cos(h);
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos, b = gamma * hSin;
    // Solves the forward model's p2, a, b equations back for the three compressed cone responses.
    const Vec3 ra{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0, (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                  (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    Vec3 rgb;
    for (int i = 0; i < 3; ++i) rgb[i] = decompress(ra[i], v.fl) / v.rgbD[i];
    Vec3 xyz = mul(v.cam16ToXyz, rgb);
    // The model works on Y = 100; the sRGB matrix expects 0..1.
    for (double& c : xyz) c /= 100.0;
    return mul(v.xyzFromSrgbInverse, xyz);
}

double luminanceOf(const Vec3& linear)
{
    // The Y row of the sRGB matrix gives relative luminance, scaled to 0..100 to match lstarFromY.
    return 100.0 * (kSrgbToXyz[1][0] * linear[0] + kSrgbToXyz[1][1] * linear[1] + kSrgbToXyz[1][2] * linear[2]);
}

bool inGamut(const Vec3& linear)
{
    // The small tolerance lets colours that sit on the cube's faces after rounding count as
    // inside.
    constexpr double eps = 1e-4;
    for (double c : linear)
        if (!(c >= -eps && c <= 1.0 + eps)) return false;
    return true;
}

QRgb toRgb(const Vec3& linear)
{
    // Each channel is clamped to 0..1 before encoding, so slightly out-of-cube values become the
    // nearest sRGB value.
    return qRgb(delinearize(std::clamp(linear[0], 0.0, 1.0)), delinearize(std::clamp(linear[1], 0.0, 1.0)),
                delinearize(std::clamp(linear[2], 0.0, 1.0)));
}

QRgb grey(double tone)
{
    // The Y row sums to 1 (0.2126 + 0.7152 + 0.0722), so a neutral with every linear channel equal
    // to Y/100 has exactly that luminance.
    const int c = delinearize(yFromLstar(tone) / 100.0);
    return qRgb(c, c, c);
}

// Finds the CAM16 lightness J whose colour at (chroma, hue) has luminance y.
// Y grows monotonically with J at fixed chroma and hue; a secant search on L*
// converges in a few steps, with bisection as the safety net.
double solveJ(double chroma, double hue, double targetTone, Vec3* linearOut)
{
    auto toneAt = [&](double j, Vec3* lin) {
        *lin = linearRgbFromCam16(j, chroma, hue);
        return lstarFromY(luminanceOf(*lin));
    };
    // The bracket for J; it narrows from the sign of each tone error.
    double lo = 0.0, hi = 120.0;
    double j0 = std::clamp(targetTone, 1.0, 100.0);
    Vec3 lin;
    double f0 = toneAt(j0, &lin) - targetTone;
    // The first secant step assumes a slope of 1 (tone roughly equal to J), e.g. target 50 with
    // tone 48 at J 50 tries J 52.
    double j1 = j0 - f0;
    for (int i = 0; i < 40; ++i) {
        if (std::abs(f0) < 1e-4) break;
        // A tone below the target makes this J a lower bound, and a tone above it makes J an upper
        // bound.
        if (f0 < 0)
            lo = std::max(lo, j0);
        else
            hi = std::min(hi, j0);
        // A step outside the bracket is replaced by its midpoint, so the search cannot leave
        // lo..hi.
        if (!(j1 > lo && j1 < hi)) j1 = (lo + hi) / 2.0;
        const double f1 = toneAt(j1, &lin) - targetTone;
        const double slope = (f1 - f0) / (j1 - j0);
        j0 = j1;
        f0 = f1;
        // When the slope is not finite or not clearly positive, the next guess is the bracket
        // midpoint.
        j1 = (std::isfinite(slope) && slope > 1e-6) ? j1 - f1 / slope : (lo + hi) / 2.0;
    }
    *linearOut = lin;
    return j0;
}

}  // namespace

double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }
double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }

double lstarOf(QRgb rgb)
{
    const double y = kSrgbToXyz[1][0] * linearize(qRed(rgb)) + kSrgbToXyz[1][1] * linearize(qGreen(rgb)) +
                     kSrgbToXyz[1][2] * linearize(qBlue(rgb));
    return lstarFromY(100.0 * y);
}

Cam16 cam16Of(QRgb rgb)
{
    const Vec3 lin{linearize(qRed(rgb)), linearize(qGreen(rgb)), linearize(qBlue(rgb))};
    Vec3 xyz = mul(kSrgbToXyz, lin);
    for (double& c : xyz) c *= 100.0;
    return cam16FromXyz(xyz);
}

Hct fromRgb(QRgb rgb)
{
    const Cam16 cam = cam16Of(rgb);
    // Tone is L* of the luminance, not the CAM16 J that cam16Of also computes.
    return {cam.hue, cam.chroma, lstarOf(rgb)};
}

QRgb solve(double hue, double chroma, double tone)
{
    // Near the ends of the tone range only black or white exist, whatever the hue and chroma.
    if (tone <= 0.0001) return qRgb(0, 0, 0);
    if (tone >= 99.9999) return qRgb(255, 255, 255);
    if (chroma < 0.0001) return grey(tone);
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below.
    hue = std::fmod(hue, 360.0);
    if (hue < 0) hue += 360.0;

    Vec3 lin;
    solveJ(chroma, hue, tone, &lin);
    if (inGamut(lin)) return toRgb(lin);

    // Out of gamut: the largest chroma that fits, by bisection (the in-gamut
    // chromas at one hue and tone form an interval starting at grey).
    double lo = 0.0, hi = chroma;
    // Starts as the grey at this tone, so a colour is returned even if no tested chroma fits.
    Vec3 best{yFromLstar(tone) / 100.0, yFromLstar(tone) / 100.0, yFromLstar(tone) / 100.0};
    // Stops when the interval is under 0.01 chroma; starting from chroma 80 that takes 13
    // halvings, each with its own solveJ search.
    while (hi - lo > 0.01) {
        const double mid = (lo + hi) / 2.0;
        solveJ(mid, hue, tone, &lin);
        if (inGamut(lin)) {
            lo = mid;
            best = lin;
        } else {
            hi = mid;
        }
    }
    return toRgb(best);
}

}  // namespace hct
