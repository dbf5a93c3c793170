/*
 * Renders text as big five-row letters by looking each user-perceived character up in one of two
 * glyph tables from the included font file. render upper-cases the text, cuts it at grapheme
 * boundaries and passes each cluster to glyphOf. glyph and characters expose single lookups and
 * the table contents.
 */
#include "logic/text/ascii_art.h"
#include <QTextBoundaryFinder>
#include <array>

namespace ascii_art {

namespace {
struct Glyph {
    char16_t character;
    std::array<const char16_t*, 5> rows;
};
#include "logic/text/ascii_art_fonts.inc"

template <size_t N>
const Glyph* find(const Glyph (&font)[N], char16_t c)
{
    for (const Glyph& g : font)
        if (g.character == c) return &g;
    return nullptr;
}

const Glyph& glyphOf(Style style, QStringView cluster)
{
    const Glyph* g = nullptr;
    // A cluster of more than one UTF-16 unit, such as a surrogate pair or a letter with a
    // combining mark, is never looked up and falls through to the space glyph.
    if (cluster.size() == 1) g = style == Style::Banner ? find(kBanner, cluster[0].unicode()) : find(kBlock, cluster[0].unicode());
    // The result is dereferenced, so each table must contain a glyph for u' '.
    if (!g) g = style == Style::Banner ? find(kBanner, u' ') : find(kBlock, u' ');
    return *g;
}
}  // namespace

QStringList glyph(Style style, const QString& character)
{
    QStringList rows;
    for (const char16_t* row : glyphOf(style, character).rows) rows << QString::fromUtf16(row);
    return rows;
}

QString characters(Style style)
{
    QString out;
    if (style == Style::Banner)
        for (const Glyph& g : kBanner) out += QChar(g.character);
    else
        for (const Glyph& g : kBlock) out += QChar(g.character);
    return out;
}

QString render(const QString& text, Style style)
{
    const QString upper = text.toUpper();
    if (upper.isEmpty()) return {};
    std::array<QString, 5> rows;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, upper);
    qsizetype start = 0;
    while (start < upper.size()) {
        qsizetype end = finder.toNextBoundary();
        // When no boundary is left, toNextBoundary gives -1; taking the text's end instead lets
        // the loop finish.
        if (end < 0) end = upper.size();
        const Glyph& g = glyphOf(style, QStringView(upper).mid(start, end - start));
        for (int r = 0; r < 5; ++r) {
            rows[size_t(r)] += QStringView(g.rows[size_t(r)]);
            rows[size_t(r)] += QLatin1Char(' ');
        }
        start = end;
    }
    return rows[0] + QLatin1Char('\n') + rows[1] + QLatin1Char('\n') + rows[2] + QLatin1Char('\n') + rows[3] +
           QLatin1Char('\n') + rows[4];
}

}  // namespace ascii_art
