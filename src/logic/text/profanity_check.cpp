/*
 * Searches a text for each entry of a fixed word list, counts non-overlapping occurrences, masks
 * them with asterisks, and formats the hit labels and the summary shown to the user.
 */
#include "logic/text/profanity_check.h"

namespace profanity_check {

const QStringList& words()
{
    static const QStringList list{
        QStringLiteral("傻逼"), QStringLiteral("操你"), QStringLiteral("妈的"), QStringLiteral("他妈"),
        QStringLiteral("草泥马"), QStringLiteral("尼玛"), QStringLiteral("卧槽"), QStringLiteral("废物"),
        QStringLiteral("白痴"), QStringLiteral("蠢货"), QStringLiteral("混蛋"), QStringLiteral("王八蛋"),
        QStringLiteral("狗屎"), QStringLiteral("去死"), QStringLiteral("滚蛋"), QStringLiteral("贱人"),
        QStringLiteral("婊子"), QStringLiteral("畜生"), QStringLiteral("猪头"), QStringLiteral("脑残"),
    };
    return list;
}

// Example: a count of 2 gives "废物 (×2)".
QString Hit::label() const { return word + QStringLiteral(" (×%1)").arg(count); }

QString Result::summary() const
{
    return total > 0 ? QStringLiteral("检测到 %1 处敏感词").arg(total) : QStringLiteral("未检测到敏感词");
}

Result check(const QString& text)
{
    Result r;
    // An empty text gives no hits, a total of zero and an empty filtered text.
    if (text.isEmpty()) return r;
    r.filtered = text;
    for (const QString& w : words()) {
        // QString::count() would count overlapping matches.
        int n = 0;
        for (qsizetype at = text.indexOf(w); at >= 0; at = text.indexOf(w, at + w.size())) ++n;
        // Only words that occur get a hit entry, so the hit list keeps list order but skips words
        // that are absent.
        if (n == 0) continue;
        r.hits.append({w, n});
        r.total += n;
        r.filtered.replace(w, QString(w.size(), QLatin1Char('*')));
    }
    return r;
}

}  // namespace profanity_check
