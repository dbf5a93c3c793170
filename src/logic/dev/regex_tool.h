#pragma once
// JavaScript regular expressions over UTF-16 text, on PCRE2 (16-bit). A small
// translator turns the JavaScript pattern into PCRE2 syntax (line terminators,
// JavaScript's white-space set, ASCII \d \w \b, the legacy literals of
// non-Unicode patterns, JavaScript's case folding), and the match loop follows
// String.prototype.matchAll. Matching is bounded: a wall-clock budget for the
// whole run, checked by a callout inside each match as well as between
// matches, a match limit and a heap limit per call, and a cap on the stored
// matches, so neither a backtracking pattern nor a flood of matches can hang
// the caller or exhaust its memory. Known differences: captures in a repeated
// group keep the value of their last participating iteration (JavaScript
// clears them), and with u a lone surrogate in the text matches nothing.
#include <QString>
#include <functional>
#include <vector>

namespace regex_tool {

struct Flags {
    bool global = true;
    bool ignoreCase = false;
    bool multiline = false;
    bool dotAll = false;
    bool unicode = false;
    bool sticky = false;
};

// Flags from letters "gimsuy"; false for any other letter or a repeat.
bool parseFlags(QStringView letters, Flags& flags);

struct Result {
    // Empty unless the pattern did not compile ("正则表达式错误: ...") or the
    // run took too long ("匹配超时: ...").
    QString error;
    bool timedOut = false;
    // More matches were found than are stored (see kMaxMatches).
    bool truncated = false;
    int groupCount = 0;
    // Per match: start, end, then start and end of each group (-1 when the
    // group took no part). UTF-16 offsets, end exclusive.
    std::vector<int> offsets;

    qsizetype matchCount() const { return qsizetype(offsets.size()) / (2 + 2 * groupCount); }
    int start(qsizetype match) const { return offsets[size_t(match * (2 + 2 * groupCount))]; }
    int end(qsizetype match) const { return offsets[size_t(match * (2 + 2 * groupCount) + 1)]; }
    // Group numbers count from 1.
    int groupStart(qsizetype match, int group) const { return offsets[size_t(match * (2 + 2 * groupCount) + 2 * group)]; }
    int groupEnd(qsizetype match, int group) const { return offsets[size_t(match * (2 + 2 * groupCount) + 2 * group + 1)]; }
};

inline constexpr int kDefaultBudgetMs = 1000;
// A run stores at most this many matches, and at most kMaxStoredOffsets
// offsets (fewer matches when a pattern has many groups).
inline constexpr qsizetype kMaxMatches = 100000;
inline constexpr qsizetype kMaxStoredOffsets = 8 * 1024 * 1024;

// The PCRE2 form of a JavaScript pattern; false with a message when the
// JavaScript syntax is wrong in a way PCRE2 would accept.
bool translate(QStringView pattern, const Flags& flags, QString& out, QString& error);

// All matches (one, without the g flag) of pattern in text. `cancelled`, when
// given, is asked between matches and stops the run early (the result is then
// incomplete).
Result match(QStringView pattern, QStringView text, const Flags& flags, int budgetMs = kDefaultBudgetMs,
             const std::function<bool()>& cancelled = {});

QString timeoutMessage();
// "已显示前 N 个匹配": the note under a truncated result.
QString truncatedNote(qsizetype shown);

}  // namespace regex_tool
