#pragma once
#include "core/AppEnums.h"
#include <QMargins>

// Layout breakpoints and catalogue grid sizes as pure functions of the window
// width in logical pixels; a boundary value belongs to the wider class.
namespace Dimensions {
LayoutMode layoutMode(double width);
int toolGridColumns(double width);
// Width : height of a tool card.
double toolGridAspectRatio(double width);
// Content padding of the settings page (left, top, right, bottom).
QMargins settingsPadding(double width);
}  // namespace Dimensions
