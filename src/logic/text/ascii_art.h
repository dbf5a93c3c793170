#pragma once
// Large letters five rows high from two built-in bitmap fonts: "Banner" (drawn
// with "#", 5 columns) and "Block" (drawn with U+2588, 4 columns).
#include <QString>
#include <QStringList>

namespace ascii_art {

enum class Style { Banner, Block };

// The five rows of a character's glyph; a character the font lacks (or a
// user-perceived character of more than one unit) gets the space glyph.
QStringList glyph(Style style, const QString& character);
// The characters the font has, in table order.
QString characters(Style style);

// The text upper-cased, walked by user-perceived characters; each glyph row
// and one space are appended to its row, and the rows are joined with line
// feeds. An empty text gives an empty result.
QString render(const QString& text, Style style);

}  // namespace ascii_art
