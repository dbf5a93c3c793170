// `tovik regex PATTERN [--flags gimsuy] [FILE]`: one JSON line per match of a
// JavaScript regular expression, with UTF-16 indexes (the first
// regex_tool::kMaxMatches of them, with a note on standard error past that).
#include "cli/frame/Commands.h"
#include "cli/frame/CliText.h"
#include "cli/frame/TextInput.h"
#include "logic/dev/codecs.h"
#include "logic/dev/regex_tool.h"
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

namespace {
// flags defaults to "g"; --flags replaces the whole string, so leaving g out of it drops that
// flag.
struct RegexOptions {
    std::string pattern;
    std::string flags = "g";
    std::string file;
};

// Appends s as a JSON string: UTF-8, with a lone surrogate as a \uXXXX escape.
void appendJsonString(std::string& out, QStringView s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    auto escape = [&](char16_t u) {
        out += "\\u";
        out += kHex[(u >> 12) & 15];
        out += kHex[(u >> 8) & 15];
        out += kHex[(u >> 4) & 15];
        out += kHex[u & 15];
    };
    out += '"';
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            switch (u) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (u < 0x20) escape(u);
                else out += char(u);
            }
        } else if (u < 0x800) {
            // Code units from 0x80 to 0x7FF take two UTF-8 bytes; for example, U+00E9 gives C3 A9.
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 63));
        } else if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            // A high surrogate followed by a low one forms one code point above U+FFFF, written as
            // four bytes, and i skips the low half. For example, U+1F600 gives F0 9F 98 80.
            const char32_t cp = QChar::surrogateToUcs4(u, s[i + 1].unicode());
            ++i;
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 63));
            out += char(0x80 | ((cp >> 6) & 63));
            out += char(0x80 | (cp & 63));
        } else if (QChar::isSurrogate(u)) {
            escape(u);
        } else {
            // The rest of the basic plane, U+0800 to U+FFFF outside the surrogates, takes three
            // bytes.
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 63));
            out += char(0x80 | (u & 63));
        }
    }
    out += '"';
}

int runRegex(const RegexOptions& o)
{
    regex_tool::Flags flags;
    // The flag letters are checked before any input is read, so a bad --flags is a usage error
    // without waiting on stdin.
    if (!regex_tool::parseFlags(QString::fromStdString(o.flags), flags)) {
        std::cerr << "tovik: 无效的标志 '" << o.flags << "'（可用: g i m s u y，各一次）\n";
        return kUsageExitCode;
    }
    int code = 0;
    const std::optional<QString> text = readUtf8Input(o.file, code);
    if (!text) return code;
    // The screen's budget of one second, plus time in proportion to the text.
    const int budget = regex_tool::kDefaultBudgetMs + int(text->size() / (1 << 20)) * 250;
    // The budget above grows by 250 ms per whole 2^20 UTF-16 units of text, so a text of 3.5 *
    // 2^20 units adds 750 ms.
    const regex_tool::Result r = regex_tool::match(QString::fromStdString(o.pattern), *text, flags, budget);
    // A non-empty error from match exits 1 before anything is printed.
    if (!r.error.isEmpty()) {
        std::cerr << "tovik: " << r.error.toStdString() << "\n";
        return 1;
    }
    const QStringView all(*text);
    std::string out;
    // Lines are gathered in one string and written whenever it passes 1 MiB, so the buffer stays
    // near that size however many matches there are.
    out.reserve(1 << 20);
    bool ok = true;
    // Each line holds the UTF-16 start index, the matched text and one entry per capture group
    // from 1 to groupCount; a group with a negative start did not take part and is written as
    // null.
    for (qsizetype m = 0; m < r.matchCount(); ++m) {
        out += "{\"index\": ";
        out += std::to_string(r.start(m));
        out += ", \"match\": ";
        appendJsonString(out, all.mid(r.start(m), r.end(m) - r.start(m)));
        out += ", \"groups\": [";
        for (int g = 1; g <= r.groupCount; ++g) {
            if (g > 1) out += ", ";
            if (r.groupStart(m, g) < 0)
                out += "null";
            else
                appendJsonString(out, all.mid(r.groupStart(m, g), r.groupEnd(m, g) - r.groupStart(m, g)));
        }
        out += "]}\n";
        if (out.size() > (1 << 20)) {
            ok = ok && std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
            out.clear();
        }
    }
    // Writes what is left; ok records a short write from any pass.
    ok = ok && std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    // Only the first matches are stored: standard output holds them, the note goes to standard error.
    if (r.truncated) std::cerr << "tovik: " << regex_tool::truncatedNote(r.matchCount()).toStdString() << "\n";
    return finishOutput(ok);
}
}  // namespace

void addRegexCommand(CLI::App& app, CommandAction& run)
{
    auto o = std::make_shared<RegexOptions>();
    CLI::App* cmd = app.add_subcommand(
        "regex", "Print every match of a JavaScript regular expression as one JSON line (a PATTERN starting with '-' follows --)");
    cmd->add_option("PATTERN", o->pattern, "The expression, without delimiters")->required();
    cmd->add_option("FILE", o->file, "The text; '-' or nothing reads standard input");
    cmd->add_option("--flags", o->flags, "Letters of g i m s u y (default g)");
    cmd->callback([o, &run] { run = [o] { return runRegex(*o); }; });
}
TOVIK_COMMAND(addRegexCommand, regex_tool)
