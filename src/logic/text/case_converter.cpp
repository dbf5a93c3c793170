/*
 * Converts text between five cases. Upper and lower use Qt's full Unicode mapping. Capitalize
 * works piece by piece between single spaces. Camel and snake first break the text into words with
 * splitWords, which makes two passes: it inserts a space at each ASCII lower-to-upper boundary,
 * then collapses runs of separators, using the same white-space test as the statistics code.
 */
#include "logic/text/case_converter.h"
#include "logic/text/text_statistics.h"

namespace case_converter {

namespace {
bool isAsciiLower(QChar c) { return c >= u'a' && c <= u'z'; }
bool isAsciiUpper(QChar c) { return c >= u'A' && c <= u'Z'; }

// The first UTF-16 unit upper-cased (fully: ß gives SS), the rest lower-cased.
QString capitalised(const QString& word)
{
    if (word.isEmpty()) return word;
    return QString(word.front()).toUpper() + word.mid(1).toLower();
}

QString trimmed(const QString& s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && text_statistics::isSpace(s[begin].unicode())) ++begin;
    while (end > begin && text_statistics::isSpace(s[end - 1].unicode())) --end;
    return s.mid(begin, end - begin);
}
}  // namespace

bool fromName(const QString& name, Case& out)
{
    // The position in this list becomes the enum value, so it must keep the order Upper, Lower,
    // Capitalize, Camel, Snake.
    static const QStringList names{QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("capitalize"),
                                   QStringLiteral("camel"), QStringLiteral("snake")};
    const qsizetype i = names.indexOf(name);
    if (i < 0) return false;
    out = Case(i);
    return true;
}

QStringList splitWords(const QString& text)
{
    // "([a-z])([A-Z])" -> "$1 $2", matches taken left to right without overlap.
    QString spaced;
    spaced.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Both letters of a split pair are consumed, so "aBC" becomes "a BC": C is never compared
        // with B.
        if (i + 1 < text.size() && isAsciiLower(text[i]) && isAsciiUpper(text[i + 1])) {
            spaced += text[i];
            spaced += QLatin1Char(' ');
            spaced += text[i + 1];
            ++i;
        } else {
            spaced += text[i];
        }
    }
    // "[_\-\s]+" -> " ".
    QString joined;
    joined.reserve(spaced.size());
    bool inSeparator = false;
    for (const QChar c : spaced) {
        // Example: "fooBar__baz-qux" becomes "foo Bar__baz-qux" after the first pass and "foo Bar
        // baz qux" after this one, which gives four words.
        if (c == u'_' || c == u'-' || text_statistics::isSpace(c.unicode())) {
            if (!inSeparator) joined += QLatin1Char(' ');
            inSeparator = true;
        } else {
            joined += c;
            inSeparator = false;
        }
    }
    // Trimming first keeps a leading or trailing separator from producing an empty first or last
    // word.
    return trimmed(joined).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString convert(Case c, const QString& text)
{
    if (text.isEmpty()) return text;
    switch (c) {
    case Case::Upper: return text.toUpper();
    case Case::Lower: return text.toLower();
    case Case::Capitalize: {
        // Runs of spaces leave empty pieces, and capitalised returns them unchanged, so the join
        // restores the original spacing.
        QStringList pieces = text.split(QLatin1Char(' '));
        for (QString& piece : pieces) piece = capitalised(piece);
        return pieces.join(QLatin1Char(' '));
    }
    case Case::Camel: {
        const QStringList words = splitWords(text);
        // A text made only of separators, such as "__", has no words and comes back as it is.
        if (words.isEmpty()) return text;
        QString out = words.front().toLower();
        for (qsizetype i = 1; i < words.size(); ++i) out += capitalised(words[i]);
        return out;
    }
    case Case::Snake: {
        // Unlike Camel, a text with no words gives an empty string here.
        QStringList words = splitWords(text);
        for (QString& w : words) w = w.toLower();
        return words.join(QLatin1Char('_'));
    }
    }
    return text;
}

}  // namespace case_converter
