#pragma once
// Line-based comparison of two texts: every line of both, marked unchanged,
// removed (only in the old text) or added (only in the new text), in the order
// a longest-common-subsequence table and its backtrack give.
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <stdexcept>
#include <vector>

namespace text_diff {

enum class Kind : quint8 { Unchanged, Removed, Added };

// One output row: its kind and the index of its line, in the old text for
// unchanged and removed rows, in the new text for added rows.
struct Row {
    Kind kind;
    qint32 line;
    bool operator==(const Row&) const = default;
};

// The lines of a text, split at every "\n" only (a carriage return stays part
// of its line). An empty text is one empty line; a final "\n" gives an empty
// last line. The views point into `text`.
QList<QStringView> splitLines(QStringView text);

// The comparison would need more memory or time than allowed.
class TooLarge : public std::runtime_error {
public:
    TooLarge();
};
// "对比失败: 差异过大，无法对比"
QString tooLargeMessage();

// Most edits (removed plus added lines, after the common beginning and end)
// a comparison may need; its working memory grows with the square of this.
inline constexpr int kMaxEdits = 16000;

// The rows for old lines `a` and new lines `b`. Gives exactly the rows of the
// plain table below, in O((n + m) D) time and O(D^2) memory for D edits.
// Throws TooLarge past `maxEdits` (at once when the lines found in only one of
// the texts already exceed it). When `cancelled` returns true the search stops
// and an empty list comes back.
std::vector<Row> compare(const QList<QStringView>& a, const QList<QStringView>& b,
                         const std::function<bool()>& cancelled = {}, int maxEdits = kMaxEdits);

// The plain (n+1) x (m+1) table, its backtrack (a tie moves in b) and the
// merge (removed before added). Quadratic: the reference for small inputs.
std::vector<Row> compareByTable(const QList<QStringView>& a, const QList<QStringView>& b);

// Removed and added rows.
int changeCount(const std::vector<Row>& rows);

}  // namespace text_diff
