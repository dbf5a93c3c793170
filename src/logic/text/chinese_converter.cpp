#include "logic/text/chinese_converter.h"
#include <QHash>
#include <QTextBoundaryFinder>

namespace chinese_converter {

namespace {
#include "logic/text/chinese_converter_table.inc"

using Lookup = QHash<char16_t, char16_t>;

// Pairs entered in order, so a later pair with the same key replaces an earlier one.
Lookup buildLookup(Direction direction)
{
    const QStringView s = simplifiedTable(), t = traditionalTable();
    Lookup map;
    for (qsizetype i = 0; i < std::min(s.size(), t.size()); ++i) {
        if (direction == Direction::ToTraditional)
            map.insert(s[i].unicode(), t[i].unicode());
        else
            map.insert(t[i].unicode(), s[i].unicode());
    }
    return map;
}

const Lookup& lookup(Direction direction)
{
    static const Lookup toTraditional = buildLookup(Direction::ToTraditional);
    static const Lookup toSimplified = buildLookup(Direction::ToSimplified);
    return direction == Direction::ToTraditional ? toTraditional : toSimplified;
}
}  // namespace

QStringView simplifiedTable() { return QStringView(kSimplified, qsizetype(std::size(kSimplified)) - 1); }
QStringView traditionalTable() { return QStringView(kTraditional, qsizetype(std::size(kTraditional)) - 1); }

QString convert(const QString& text, Direction direction, const std::function<bool()>& cancelled)
{
    const Lookup& map = lookup(direction);
    QString out;
    out.reserve(text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    int steps = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        if (end < 0) end = text.size();
        if (end - start == 1) {
            const auto it = map.constFind(text[start].unicode());
            out += it != map.constEnd() ? QChar(*it) : text[start];
        } else {
            out += QStringView(text).mid(start, end - start);
        }
        start = end;
        if (cancelled && (++steps & 0xFFFF) == 0 && cancelled()) return {};
    }
    return out;
}

}  // namespace chinese_converter
