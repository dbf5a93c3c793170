/*
 * Pure mappings from window width to layout values. Each function tests the widest threshold
 * first, so a width on a boundary takes the wider class.
 */
#include "core/Dimensions.h"
#include <algorithm>
#include <cmath>

namespace Dimensions {

LayoutMode layoutMode(double width)
{
    if (width >= 1200) return LayoutMode::desktop;
    if (width >= 600) return LayoutMode::tablet;
    return LayoutMode::mobile;
}

int toolGridColumns(double width)
{
    if (width >= 1600) return 5;
    if (width >= 1200) return 4;
    if (width >= 600) return 3;
    return 2;
}

double toolGridAspectRatio(double width)
{
    if (width >= 1200) return 1.8;
    if (width >= 600) return 1.5;
    return 1.35;
}

QMargins settingsPadding(double width)
{
    if (width >= 1200) {
        // Centres content: a width of 1400 gives (1400-800)/2 = 300. The floor of 32 is never
        // reached from 1200 up, and the cap of 600 starts at 2000.
        const int h = int(std::lround(std::clamp((width - 800) / 2, 32.0, 600.0)));
        return QMargins(h, 16, h, 16);
    }
    if (width >= 600) return QMargins(32, 16, 32, 16);
    return QMargins(16, 16, 16, 16);
}

QMargins toolPadding(double width)
{
    if (width >= 600) return QMargins(24, 20, 24, 20);
    return QMargins(16, 16, 16, 16);
}

}  // namespace Dimensions
