#pragma once
#include <QString>

class QFont;
class QIcon;
class QColor;

// Glyphs of the bundled icon font, looked up by the names the catalogue uses.
namespace Icons {
// Code point of the named glyph, or 0 when the font has no such name.
char32_t codePoint(const QString& name);
// The glyph as a one-character string (empty for an unknown name).
QString glyph(const QString& name);
// The icon font at the given pixel size (loads the font on first use).
QFont font(int pixelSize);
// A QIcon rendering the glyph in the given colour.
QIcon icon(const QString& name, const QColor& color, int size = 24);
}  // namespace Icons
