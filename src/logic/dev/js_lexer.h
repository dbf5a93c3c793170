#pragma once
// A small JavaScript tokenizer for the minifier and the obfuscator: enough to
// tell code from strings, template literals (with nested ${...}), regular
// expression literals and comments, so text transformations never touch the
// inside of a literal. It does not parse; it never fails: what it cannot end
// (an unterminated literal or comment) becomes one Unterminated token running
// to the end of the text.
#include <QString>
#include <vector>

namespace js_lexer {

enum class Kind {
    Space,         // white space, with or without line terminators
    LineComment,   // "//..." without its line terminator
    BlockComment,  // "/*...*/"
    Identifier,    // names and keywords
    Number,
    String,        // '...' or "..."
    Template,      // a piece of a template literal: "`...`", "`...${", "}...${" or "}...`"
    Regex,         // "/.../flags"
    Punctuator,
    Unterminated,  // an unterminated literal or comment, to the end of the text
};

struct Token {
    Kind kind;
    qsizetype start;
    qsizetype length;
    bool newline = false;  // Space or BlockComment holding a line terminator

    qsizetype end() const { return start + length; }
};

bool isLineTerminator(char16_t c);
bool isIdentifierPart(char16_t c);

std::vector<Token> tokenize(QStringView code);

inline bool isSignificant(Kind k) { return k != Kind::Space && k != Kind::LineComment && k != Kind::BlockComment; }

}  // namespace js_lexer
