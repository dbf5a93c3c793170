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
// Margins around a tool screen's content: 16 on narrow windows, 24 x 20 otherwise.
QMargins toolPadding(double width);
// Spacing between the panes and rows of a tool screen.
inline constexpr int kToolSpacing = 12;
// From this width on, a two-pane tool screen puts input and result side by side.
inline constexpr int kToolTwoPaneWidth = 900;
}  // namespace Dimensions
