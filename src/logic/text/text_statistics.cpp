/*
 * Counts characters, words, lines, paragraphs and character classes of a text in one pass over its
 * UTF-16 units, and turns the counts into labelled rows for display. isSpace is the shared
 * white-space test, which the case converter also uses.
 */
#include "logic/text/text_statistics.h"

namespace text_statistics {

bool isSpace(char16_t c)
{
    // Below U+0021 only the space and the tab to carriage-return controls count; above U+009F,
    // U+FEFF counts as well.
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0xA0) return false;
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

Counts count(QStringView text)
{
    Counts c;
    // This counts UTF-16 units, so a character outside the Basic Multilingual Plane counts twice;
    // an empty text leaves every other count at zero.
    c.characters = text.size();
    if (text.isEmpty()) return c;
    c.lines = 1;
    bool seenContent = false;  // a non-space character before the current position
    bool inWord = false;
    int lineFeedsInGap = 0;    // line feeds in the white space since the last non-space character
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        // Every line feed adds a line, so "a\n" has two lines.
        if (ch == u'\n') ++c.lines;
        if (isSpace(ch)) {
            inWord = false;
            if (ch == u'\n') ++lineFeedsInGap;
            continue;
        }
        ++c.nonSpaceCharacters;
        if (!inWord) {
            ++c.words;
            inWord = true;
        }
        // A gap of white space with two line feeds or more separates paragraphs.
        if (!seenContent)
            c.paragraphs = 1;
        else if (lineFeedsInGap >= 2)
            ++c.paragraphs;
        seenContent = true;
        lineFeedsInGap = 0;
        // Only this range counts as Chinese; letters such as é fall into none of the three
        // classes.
        if (ch >= 0x4E00 && ch <= 0x9FFF)
            ++c.chinese;
        else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'))
            ++c.latinLetters;
        else if (ch >= u'0' && ch <= u'9')
            ++c.digits;
    }
    return c;
}

QList<QPair<QString, QString>> labelled(const Counts& c)
{
    auto n = [](qint64 v) { return QString::number(v); };
    return {
        {QStringLiteral("字符数（含空格）"), n(c.characters)},
        {QStringLiteral("字符数（不含空格）"), n(c.nonSpaceCharacters)},
        {QStringLiteral("单词数"), n(c.words)},
        {QStringLiteral("行数"), n(c.lines)},
        {QStringLiteral("段落数"), n(c.paragraphs)},
        {QStringLiteral("中文字符"), n(c.chinese)},
        {QStringLiteral("英文字符"), n(c.latinLetters)},
        {QStringLiteral("数字字符"), n(c.digits)},
    };
}

}  // namespace text_statistics
