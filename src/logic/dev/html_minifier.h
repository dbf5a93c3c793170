#pragma once
// A light minifier for HTML, CSS and JavaScript: removes comments and needless
// white space and never changes what the code does. Literals (strings, template
// literals, regular expressions, url(...), quoted attribute values, the
// contents of pre, textarea, script and style) are copied as written. Only the
// white space of HTML and CSS (space, tab, LF, FF, CR) collapses. In HTML and
// CSS, after an unterminated literal or comment the rest of the text stays as
// written. JavaScript that is visibly not JavaScript (an unterminated literal,
// a stray character, unpaired brackets, "a > = b") is refused instead of
// changed, and JavaScript output always reads as the same tokens as its input.
#include <QString>

namespace html_minifier {

enum class Mode { Html, Css, Js };

// The minified text, or why there is none.
struct Result {
    QString text;
    QString error;
    bool ok() const { return error.isNull(); }
};

// The refusal of code that is not valid JavaScript.
extern const QString kSyntaxError;

QString html(const QString& text);
QString css(const QString& text);
Result js(const QString& text);
Result run(Mode mode, const QString& text);

}  // namespace html_minifier
