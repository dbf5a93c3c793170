#pragma once
// A small JavaScript tokenizer for the minifier and the obfuscator: enough to
// tell code from strings, template literals (with nested ${...}), regular
// expression literals and comments, so text transformations never touch the
// inside of a literal. It does not parse; it never fails: what it cannot end
// (an unterminated literal or comment) becomes one Unterminated token running
// to the end of the text, and what starts no token (a backslash outside a
// \uXXXX escape, "@", a number run into a name) becomes an Invalid token, so a
// caller can refuse the code instead of changing it.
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
    Invalid,       // text that is no JavaScript token: "\x", "@", "#" before no name, "3in"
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
// Length of the punctuator at the start of s (the longest one: ">>>=" before
// ">>"), 0 when s does not start with one.
qsizetype punctuatorLength(QStringView s);

std::vector<Token> tokenize(QStringView code);

inline bool isSignificant(Kind k) { return k != Kind::Space && k != Kind::LineComment && k != Kind::BlockComment; }

}  // namespace js_lexer
