#pragma once
// A built-in list of twenty Chinese insults: which occur in a text, how often,
// and the text with them masked.
#include <QList>
#include <QString>
#include <QStringList>

namespace profanity_check {

// The list, in the order of the hit list and of masking.
const QStringList& words();

struct Hit {
    QString word;
    int count = 0;
    QString label() const;  // "傻逼 (×2)"
};

struct Result {
    QList<Hit> hits;
    int total = 0;
    QString filtered;
    // "检测到 N 处敏感词" or "未检测到敏感词".
    QString summary() const;
};

// Counts each word's non-overlapping occurrences in the unmasked text, and
// masks them in list order on the progressively masked text, each character by
// one "*" (so in 他妈的 both 妈的 and 他妈 count, and it becomes 他**).
Result check(const QString& text);

}  // namespace profanity_check
