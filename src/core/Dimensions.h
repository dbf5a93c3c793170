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
// The other gaps inside a screen's pieces, from tight to a section's.
inline constexpr int kGapTight = 4;
inline constexpr int kGap = 8;
inline constexpr int kGapLoose = 16;
inline constexpr int kSectionGap = 24;

// Named paddings: every layout margin inside a tool screen is one of these
// (or flush, QMargins()), so pieces of one kind are padded alike everywhere.
// Content of a card: text rows, notes, a list entry.
inline constexpr QMargins kCardPadding{16, 12, 16, 12};
// A large card: a panel with a heading, a result block, a section of a form.
inline constexpr QMargins kPanelPadding{20, 16, 20, 16};
// A list row ending in an icon button: less room on the button's side.
inline constexpr QMargins kRowPadding{16, 8, 8, 8};
// A one-line row ending in a small button (a playlist entry, a browser tab).
inline constexpr QMargins kLinePadding{12, 2, 4, 2};
// A small tile or badge: a value over its caption.
inline constexpr QMargins kTilePadding{8, 10, 8, 10};
// A chip or tag: a line of text in a rounded strip.
inline constexpr QMargins kChipPadding{8, 2, 8, 2};
// A tool bar inside a screen (the browser's address bar).
inline constexpr QMargins kBarPadding{8, 6, 8, 6};
// The row of tabs at the top of a screen, flush with the content below.
inline constexpr QMargins kTabRowPadding{12, 4, 12, 0};
// The pages of a state view (loading, empty, failure).
inline constexpr QMargins kStatePadding{24, 24, 24, 24};
// Horizontal insets that line a row up with a card's content.
inline constexpr QMargins kCardInset{16, 0, 16, 0};
// One-sided and symmetric gaps around a piece inside a column or row.
constexpr QMargins above(int gap) { return {0, gap, 0, 0}; }
constexpr QMargins below(int gap) { return {0, 0, 0, gap}; }
constexpr QMargins vertical(int gap) { return {0, gap, 0, gap}; }
constexpr QMargins horizontal(int gap) { return {gap, 0, gap, 0}; }
constexpr QMargins leading(int gap) { return {gap, 0, 0, 0}; }
constexpr QMargins trailing(int gap) { return {0, 0, gap, 0}; }
}  // namespace Dimensions
