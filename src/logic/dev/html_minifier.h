#pragma once
// A light minifier for HTML, CSS and JavaScript: removes comments and needless
// white space and never changes what the code does. Literals (strings, template
// literals, regular expressions, url(...), quoted attribute values, the
// contents of pre, textarea, script and style) are copied as written; after an
// unterminated literal or comment the rest of the text stays as written.
#include <QString>

namespace html_minifier {

enum class Mode { Html, Css, Js };

QString html(const QString& text);
QString css(const QString& text);
QString js(const QString& text);
QString run(Mode mode, const QString& text);

}  // namespace html_minifier
