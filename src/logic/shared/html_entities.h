#pragma once
// HTML character references, the one decoder and encoder of the project (the
// entity tool and the page readers both use it).
//
// Decoding follows the HTML standard's rules for text: one pass; every named
// reference of the standard's list (the legacy ones such as "&amp" and "&copy"
// also without ";", taking the longest legacy name: "&notit;" is "¬it;");
// numeric references "&#65;", "&#x41;" and "&#X41;", the ";" optional;
// "&#128;" to "&#159;" as the Windows-1252 characters HTML reads there
// ("&#128;" is "€"); 0, surrogates and numbers past U+10FFFF as U+FFFD.
// Anything else ("&unknown;", "&#;", a lone "&") stays as written.
//
// Encoding works on each UTF-16 unit on its own, so a quote or "<" followed by
// a combining mark or a joiner is still encoded: & < > " ' always, U+00A0 as
// "&nbsp;", a few symbols by name (© ® ™ € £ ¥ ° ± × ÷); the ASCII space and
// everything else stay. decode(encode(x)) == x for every text x.
#include <QString>

namespace html_entities {

QString decode(QStringView text);
QString encode(QStringView text);

}  // namespace html_entities
