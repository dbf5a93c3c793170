#pragma once
// Pinyin readings of Chinese text, for finding a name by its sound: the full
// syllables ("haxi"), their initials ("hx") or a mix ("hxjs" in 哈希计算).
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace pinyin {

// The readings of one character in lower-case pinyin without tones, the
// common one first (a character with several readings gives each); empty
// for a character that is not Chinese.
QStringList readings(char32_t c);

// The text as a run of syllables: each Chinese character gives its readings;
// a run of Latin letters and digits is one syllable (lower-cased); anything
// else (blanks, punctuation) separates and gives nothing.
using Syllables = QList<QStringList>;
Syllables syllables(const QString& text);

// Whether `query` (lower-case letters and digits) reads as consecutive
// syllables, each given in full or by a prefix of at least one letter, the
// last possibly cut short. With `fromStart` the run must begin at the first
// syllable.
bool matches(const Syllables& syllables, QStringView query, bool fromStart = false);

}  // namespace pinyin
