#pragma once
// Counts of a text for the statistics screen: characters, words, lines,
// paragraphs and three character classes, in one pass.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

namespace text_statistics {

// White space as regular expressions and trimming in scripts know it: tab,
// LF, VT, FF, CR, space, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000 and U+FEFF.
bool isSpace(char16_t c);

struct Counts {
    qint64 characters = 0;         // UTF-16 units
    qint64 nonSpaceCharacters = 0; // without white space
    qint64 words = 0;              // runs of non-space characters
    qint64 lines = 0;              // 0 for an empty text, else line feeds + 1
    qint64 paragraphs = 0;         // blocks of the trimmed text apart at a line feed, white space, a line feed
    qint64 chinese = 0;            // U+4E00 .. U+9FFF
    qint64 latinLetters = 0;       // a-z, A-Z
    qint64 digits = 0;             // 0-9
};

Counts count(QStringView text);

// The eight (label, value) pairs in display order: "字符数（含空格）", ...
QList<QPair<QString, QString>> labelled(const Counts& counts);

}  // namespace text_statistics
