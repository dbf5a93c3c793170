/*
 * Maps icon names to code points of the bundled icon font and draws those glyphs. The name table
 * is built from kTable into a hash on the first lookup, and the font is registered from the
 * compiled resources on the first call to font(). icon() uses both, painting the glyph into
 * pixmaps.
 */
#include "core/Icons.h"
#include "core/Resources.h"
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {
struct Entry {
    const char* name;
    char32_t code;
};
constexpr Entry kTable[] = {
#include "IconTable.inc"
};

const QHash<QString, char32_t>& table()
{
    static const QHash<QString, char32_t> hash = [] {
        QHash<QString, char32_t> h;
        h.reserve(int(std::size(kTable)));
        // If a name appears twice, insert keeps the later entry.
        for (const Entry& e : kTable) h.insert(QString::fromLatin1(e.name), e.code);
        return h;
    }();
    return hash;
}

QString family()
{
    static const QString name = [] {
        initTovikResources();
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        // Falls back to a fixed family name when the font could not be registered or reported no
        // family.
        return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    }();
    return name;
}
}  // namespace

namespace Icons {

char32_t codePoint(const QString& name) { return table().value(name, 0); }

QString glyph(const QString& name)
{
    const char32_t c = codePoint(name);
    return c ? QString::fromUcs4(&c, 1) : QString();
}

QFont font(int pixelSize)
{
    QFont f(family());
    f.setPixelSize(pixelSize);
    // Without merging, a code point the font lacks is not drawn from another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QIcon icon(const QString& name, const QColor& color, int size)
{
    QIcon result;
    // Both pixmaps go into one icon with device pixel ratios 1 and 2, e.g. 24×24 and 48×48 images
    // for size 24.
    for (int scale : {1, 2}) {
        QPixmap pm(size * scale, size * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(color);
        p.setFont(font(size * scale));
        p.drawText(pm.rect(), Qt::AlignCenter, glyph(name));
        p.end();
        pm.setDevicePixelRatio(scale);
        result.addPixmap(pm);
    }
    return result;
}

}  // namespace Icons
