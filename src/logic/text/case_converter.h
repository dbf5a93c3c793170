#pragma once
// The five cases of the case converter.
#include <QString>
#include <QStringList>

namespace case_converter {

enum class Case { Upper, Lower, Capitalize, Camel, Snake };

// "upper", "lower", "capitalize", "camel", "snake"; false for another name.
bool fromName(const QString& name, Case& out);

// The text in that case (an empty text stays empty):
//  Upper/Lower: full Unicode mapping (ß -> SS);
//  Capitalize: each piece between single spaces gets its first UTF-16 unit in
//    upper case and the rest in lower case; line breaks and runs of spaces stay;
//  Camel: the first word in lower case, the others capitalised, no separators
//    (the text itself when it has no words);
//  Snake: the words in lower case joined with "_".
QString convert(Case c, const QString& text);

// Words of a text: a space between a lower-case and an upper-case ASCII
// letter, runs of "_", "-" and white space as one separator.
QStringList splitWords(const QString& text);

}  // namespace case_converter
