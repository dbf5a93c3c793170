#pragma once
// Makes JavaScript harder to read without changing what it does: string
// literals become String.fromCharCode(...) calls, declared variable names
// become random names, and harmless dead statements are put between
// statements. Works on the tokens of js_lexer, so literals, comments, property
// names and object keys are told apart from code.
#include <QString>

class QRandomGenerator;

namespace js_obfuscator {

struct Options {
    bool encodeStrings = true;
    bool renameVariables = true;
    bool insertDeadCode = false;
};

// "_" followed by five characters drawn from "_abcdefghijklmnopqrstuvwxyz".
QString randomName(QRandomGenerator& random);

QString obfuscate(const QString& code, const Options& options, QRandomGenerator& random);

}  // namespace js_obfuscator
