/*
 * Builds complete themes from a seed colour and keeps the one currently shown. fillScheme takes
 * only the seed's CAM16 hue and derives every colour role from tonal palettes of fixed chroma,
 * choosing a light or dark tone per role. getAppTheme then fills the theme table by compositing
 * the seed, at alphas scaled down for pitch black, over fixed base colours. current and setCurrent
 * share one function-local static theme.
 */
#include "core/AppTheme.h"
#include "core/Hct.h"
#include <cmath>

namespace AppThemes {
namespace {

// A palette of one hue and chroma; any tone 0..100 can be taken from it.
struct TonalPalette {
    double hue;
    double chroma;
    // Asks hct::solve for the RGB with this palette's hue and chroma at tone t; QColor::fromRgb
    // makes it opaque.
    QColor tone(double t) const { return QColor::fromRgb(hct::solve(hue, chroma, t)); }
};

// The tonal-spot scheme: a calm scheme whose accents all come from the seed hue.
void fillScheme(AppTheme& t, QRgb seed)
{
    // Only the seed's hue is used; each palette sets its own chroma, so a vivid and a dull seed of
    // the same hue give the same scheme.
    const hct::Cam16 cam = hct::cam16Of(seed);
    const double hue = cam.hue;
    const TonalPalette primary{hue, 36.0};
    const TonalPalette secondary{hue, 16.0};
    // The tertiary hue is turned 60 degrees and wrapped: a hue of 330 gives 30.
    const TonalPalette tertiary{std::fmod(hue + 60.0, 360.0), 24.0};
    const TonalPalette neutral{hue, 6.0};
    const TonalPalette neutralVariant{hue, 8.0};
    // The error palette is fixed and does not follow the seed.
    const TonalPalette error{25.0, 84.0};

    // Role tones: {light, dark}.
    const bool l = t.light;
    auto pick = [l](double light, double dark) { return l ? light : dark; };

    t.primary = primary.tone(pick(40, 80));
    t.onPrimary = primary.tone(pick(100, 20));
    t.primaryContainer = primary.tone(pick(90, 30));
    t.onPrimaryContainer = primary.tone(pick(10, 90));
    t.inversePrimary = primary.tone(pick(80, 40));

    t.secondary = secondary.tone(pick(40, 80));
    t.onSecondary = secondary.tone(pick(100, 20));
    t.secondaryContainer = secondary.tone(pick(90, 30));
    t.onSecondaryContainer = secondary.tone(pick(10, 90));

    t.tertiary = tertiary.tone(pick(40, 80));
    t.onTertiary = tertiary.tone(pick(100, 20));
    t.tertiaryContainer = tertiary.tone(pick(90, 30));
    t.onTertiaryContainer = tertiary.tone(pick(10, 90));

    t.error = error.tone(pick(40, 80));
    t.onError = error.tone(pick(100, 20));
    t.errorContainer = error.tone(pick(90, 30));
    t.onErrorContainer = error.tone(pick(10, 90));

    t.surface = neutral.tone(pick(98, 6));
    t.onSurface = neutral.tone(pick(10, 90));
    t.surfaceDim = neutral.tone(pick(87, 6));
    t.surfaceBright = neutral.tone(pick(98, 24));
    t.surfaceContainerLowest = neutral.tone(pick(100, 4));
    t.surfaceContainerLow = neutral.tone(pick(96, 10));
    t.surfaceContainer = neutral.tone(pick(94, 12));
    t.surfaceContainerHigh = neutral.tone(pick(92, 17));
    t.surfaceContainerHighest = neutral.tone(pick(90, 22));
    t.inverseSurface = neutral.tone(pick(20, 90));
    t.onInverseSurface = neutral.tone(pick(95, 20));

    t.surfaceVariant = neutralVariant.tone(pick(90, 30));
    t.onSurfaceVariant = neutralVariant.tone(pick(30, 80));
    t.outline = neutralVariant.tone(pick(50, 60));
    t.outlineVariant = neutralVariant.tone(pick(80, 30));

    t.shadow = neutral.tone(0);
    t.scrim = neutral.tone(0);
}

// Alpha N * f for f = f10 / 10, rounded to a whole number with halves away from zero.
int scaledAlpha(int n, int f10) { return (n * f10 + 5) / 10; }

}  // namespace

QColor withAlpha(const QColor& color, int alpha)
{
    QColor c = color;
    c.setAlpha(alpha);
    return c;
}

QColor sourceOver(const QColor& top, const QColor& base)
{
    const double ta = top.alpha() / 255.0;
    const double ba = base.alpha() / 255.0;
    const double outA = ta + ba * (1.0 - ta);
    // Two fully transparent inputs give transparent black instead of dividing by zero below.
    if (outA <= 0.0) return QColor(0, 0, 0, 0);
    auto channel = [&](int tc, int bc) {
        // Weights each channel by its layer's share of coverage, then divides by outA. Black at
        // alpha 128 over opaque white gives 255·127/255 = 127 per channel and alpha 255.
        return int(std::lround((tc * ta + bc * ba * (1.0 - ta)) / outA));
    };
    return QColor(channel(top.red(), base.red()), channel(top.green(), base.green()),
                  channel(top.blue(), base.blue()), int(std::lround(outA * 255.0)));
}

AppTheme getAppTheme(QColor seed, bool light, bool pitchBlack)
{
    AppTheme t;
    t.light = light;
    t.pitchBlack = !light && pitchBlack;  // pitch black exists only in dark mode
    // The seed is made opaque so that the alphas below alone decide how strongly it shows.
    t.seed = withAlpha(seed, 255);
    fillScheme(t, t.seed.rgb());

    // f10 is the tenths factor passed to scaledAlpha: alpha 35 becomes (35·8+5)/10 = 28 normally
    // and (35+5)/10 = 4 in pitch black. In light mode f10 is always 8.
    const int f10 = t.pitchBlack ? 1 : 8;
    const QColor white(0xFF, 0xFF, 0xFF), black(0, 0, 0);
    const QColor base = light ? white : (t.pitchBlack ? QColor(0x14, 0x14, 0x14) : QColor(0x23, 0x23, 0x23));
    // The seed with alpha N * f over a base colour.
    auto seedAt = [&](int n, const QColor& over) { return sourceOver(withAlpha(t.seed, scaledAlpha(n, f10)), over); };
    // The seed with a fixed alpha over a base colour.
    auto seedFixed = [&](int alpha, const QColor& over) { return sourceOver(withAlpha(t.seed, alpha), over); };

    // cardColor is opaque because the base is; in light mode it is the seed at alpha 28 over
    // white.
    t.cardColor = seedAt(35, base);
    t.cardShapeColor = seedAt(45, base);
    t.cardElevation = 8;
    t.cardRadius = 14;

    if (light) {
        t.pageBackground = seedFixed(60, white);
        t.highlight = QColor(0, 0, 0, 20);
        t.titleBarBackground = seedFixed(25, white);
        t.iconColor = QColor::fromRgba(0xC8282828u);
        t.dialogBackground = seedAt(60, white);
        t.listIconColor = seedAt(80, QColor::fromRgba(0xC8373737u));
        t.tooltipColor = seedAt(30, QColor(0xF2, 0xF2, 0xF2));
        // The opaque card colour at alpha 180 over white, so the menu sits closer to white than
        // the card.
        t.menuColor = sourceOver(withAlpha(t.cardColor, 180), white);
    } else {
        t.pageBackground = t.pitchBlack ? black : t.surface;
        t.highlight = QColor(0xFF, 0xFF, 0xFF, t.pitchBlack ? 25 : 10);
        t.titleBarBackground = t.pitchBlack ? black : t.surface;
        t.iconColor = QColor::fromRgba(0xC8E9E9E9u);
        t.dialogBackground = t.pitchBlack ? seedAt(20, black) : seedAt(20, QColor(0x0C, 0x0C, 0x0C));
        t.listIconColor = seedAt(80, QColor(0xE4, 0xE4, 0xE4));
        t.tooltipColor = seedAt(80, QColor(0x0C, 0x0C, 0x0C));
        t.menuColor = sourceOver(withAlpha(t.cardColor, 180), black);
    }
    t.dialogRadius = 24;
    t.tooltipRadius = 10;
    t.tooltipDelayMs = 1000;
    t.menuRadius = 16;
    t.menuElevation = 12;
    t.fontFamilies = {QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC"), QStringLiteral("Noto Sans SC"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")};
    return t;
}

namespace {
AppTheme& currentTheme()
{
    // Created on the first call of current or setCurrent, as a light, non-pitch-black theme from a
    // fixed seed.
    static AppTheme theme = getAppTheme(QColor::fromRgba(0xFF2196F3u), true, false);
    return theme;
}
}  // namespace

const AppTheme& current() { return currentTheme(); }
// Copy-assigns into the same static, so references obtained from current earlier stay valid and
// show the new theme.
void setCurrent(const AppTheme& theme) { currentTheme() = theme; }

}  // namespace AppThemes
