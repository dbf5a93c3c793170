#include "logic/text/text_diff.h"
#include <QHash>
#include <algorithm>
#include <cstdint>

namespace text_diff {

namespace {
constexpr char kTooLarge[] = "对比失败: 差异过大，无法对比";

// Lines as integer ids: equal strings get equal ids.
struct Interned {
    std::vector<int32_t> a, b;
    int32_t distinct = 0;
};

Interned intern(const QList<QStringView>& a, const QList<QStringView>& b)
{
    Interned out;
    QHash<QStringView, int32_t> ids;
    ids.reserve(a.size() + b.size());
    auto idOf = [&](QStringView line) {
        auto it = ids.find(line);
        if (it == ids.end()) it = ids.insert(line, out.distinct++);
        return *it;
    };
    out.a.reserve(size_t(a.size()));
    out.b.reserve(size_t(b.size()));
    for (QStringView line : a) out.a.push_back(idOf(line));
    for (QStringView line : b) out.b.push_back(idOf(line));
    return out;
}

// Emits every line of a and b once, walking the common lines S: a line equal
// to the next common line on both sides is unchanged; otherwise removed lines
// go first, then added ones.
std::vector<Row> merge(const std::vector<int32_t>& a, const std::vector<int32_t>& b, const std::vector<int32_t>& common)
{
    std::vector<Row> rows;
    rows.reserve(a.size() + b.size() - common.size());
    const size_t n = a.size(), m = b.size(), c = common.size();
    size_t p = 0, q = 0, s = 0;
    while (p < n || q < m) {
        if (s < c && p < n && q < m && a[p] == common[s] && b[q] == common[s]) {
            rows.push_back({Kind::Unchanged, qint32(p)});
            ++p, ++q, ++s;
        } else if (p < n && (s >= c || a[p] != common[s])) {
            rows.push_back({Kind::Removed, qint32(p++)});
        } else if (q < m && (s >= c || b[q] != common[s])) {
            rows.push_back({Kind::Added, qint32(q++)});
        } else {
            // Only reachable if `common` were not a subsequence of both.
            while (p < n) rows.push_back({Kind::Removed, qint32(p++)});
            while (q < m) rows.push_back({Kind::Added, qint32(q++)});
        }
    }
    return rows;
}

// Furthest-reaching frontiers of an O(ND) search over A[0..N) and B[0..M):
// round d holds, for each diagonal k = x - y in -d, -d+2, ..., d, the largest x
// whose cell is at most d edits from the start (or -1). Along a diagonal the
// edit distance never falls, so a cell is within d edits exactly when it lies
// at or before that point.
class Frontiers {
public:
    bool within(int d, int k, int x) const
    {
        if (d < 0 || k < -d || k > d) return false;
        return rounds_[size_t(d)][size_t((k + d) / 2)] >= x;
    }
    std::vector<std::vector<int32_t>> rounds_;
};

// The common lines of the middle part (both ends already differ), as the
// table's backtrack picks them, from the last line to the first.
std::vector<int32_t> middleCommon(const int32_t* A, int N, const int32_t* B, int M, int maxEdits,
                                  const std::function<bool()>& cancelled, bool& stopped)
{
    std::vector<int32_t> common;
    if (N == 0 || M == 0) return common;
    Frontiers f;
    int D = -1;
    for (int d = 0; D < 0; ++d) {
        if (d > maxEdits) throw TooLarge();
        if (cancelled && cancelled()) {
            stopped = true;
            return {};
        }
        std::vector<int32_t> row(size_t(d) + 1, -1);
        const std::vector<int32_t>* prev = d > 0 ? &f.rounds_[size_t(d) - 1] : nullptr;
        const std::vector<int32_t>* prev2 = d > 1 ? &f.rounds_[size_t(d) - 2] : nullptr;
        for (int k = -d; k <= d; k += 2) {
            if (k < -M || k > N) continue;
            int x = -1;
            if (d == 0) {
                x = 0;
            } else {
                // One insertion from diagonal k + 1 (a step down in b).
                if (k + 1 <= d - 1) {
                    const int from = (*prev)[size_t((k + 1 + d - 1) / 2)];
                    if (from >= 0 && from - k <= M) x = std::max(x, from);
                }
                // One deletion from diagonal k - 1 (a step along a).
                if (k - 1 >= -(d - 1)) {
                    const int from = (*prev)[size_t((k - 1 + d - 1) / 2)];
                    if (from >= 0 && from + 1 <= N) x = std::max(x, from + 1);
                }
                // Whatever two rounds ago reached stays reached.
                if (prev2 && k >= -(d - 2) && k <= d - 2) x = std::max(x, (*prev2)[size_t((k + d - 2) / 2)]);
            }
            if (x < 0) continue;
            int y = x - k;
            while (x < N && y < M && A[x] == B[y]) ++x, ++y;
            row[size_t((k + d) / 2)] = x;
            if (x == N && y == M) D = d;
        }
        f.rounds_.push_back(std::move(row));
    }
    // The table's backtrack from (N, M): a match moves diagonally; otherwise
    // the move goes to the neighbour with the longer common subsequence, which
    // is the one one edit nearer the start, and on a tie (both nearer) to j - 1.
    int x = N, y = M, cur = D;
    while (x > 0 && y > 0) {
        if (A[x - 1] == B[y - 1]) {
            common.push_back(A[x - 1]);
            --x, --y;
        } else {
            if (f.within(cur - 1, x - (y - 1), x))
                --y;
            else
                --x;
            --cur;
        }
    }
    return common;
}
}  // namespace

TooLarge::TooLarge() : std::runtime_error(kTooLarge) {}

QString tooLargeMessage() { return QString::fromUtf8(kTooLarge); }

QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) break;
        lines.append(text.mid(start, lf - start));
        start = lf + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

std::vector<Row> compare(const QList<QStringView>& a, const QList<QStringView>& b,
                         const std::function<bool()>& cancelled, int maxEdits)
{
    const Interned in = intern(a, b);
    const int n = int(in.a.size()), m = int(in.b.size());
    // Every longest common subsequence holds the common beginning and end.
    int prefix = 0;
    while (prefix < n && prefix < m && in.a[size_t(prefix)] == in.b[size_t(prefix)]) ++prefix;
    int suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && in.a[size_t(n - 1 - suffix)] == in.b[size_t(m - 1 - suffix)])
        ++suffix;
    const int32_t* A = in.a.data() + prefix;
    const int32_t* B = in.b.data() + prefix;
    const int N = n - prefix - suffix, M = m - prefix - suffix;

    // Lines found in only one text are edits in every case: too many of them
    // fail before any memory is spent on the search.
    {
        std::vector<uint8_t> where(size_t(in.distinct), 0);
        for (int i = 0; i < N; ++i) where[size_t(A[i])] |= 1;
        for (int j = 0; j < M; ++j) where[size_t(B[j])] |= 2;
        qint64 alone = 0;
        for (int i = 0; i < N; ++i) alone += where[size_t(A[i])] == 1;
        for (int j = 0; j < M; ++j) alone += where[size_t(B[j])] == 2;
        if (alone > maxEdits) throw TooLarge();
    }

    bool stopped = false;
    std::vector<int32_t> middle = middleCommon(A, N, B, M, maxEdits, cancelled, stopped);
    if (stopped) return {};
    std::vector<int32_t> common;
    common.reserve(size_t(prefix + suffix) + middle.size());
    common.insert(common.end(), in.a.begin(), in.a.begin() + prefix);
    common.insert(common.end(), middle.rbegin(), middle.rend());
    common.insert(common.end(), in.a.end() - suffix, in.a.end());
    return merge(in.a, in.b, common);
}

std::vector<Row> compareByTable(const QList<QStringView>& a, const QList<QStringView>& b)
{
    const Interned in = intern(a, b);
    const size_t n = in.a.size(), m = in.b.size();
    std::vector<int32_t> L((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> int32_t& { return L[i * (m + 1) + j]; };
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j)
            at(i, j) = in.a[i - 1] == in.b[j - 1] ? at(i - 1, j - 1) + 1 : std::max(at(i - 1, j), at(i, j - 1));
    std::vector<int32_t> common;
    size_t i = n, j = m;
    while (i > 0 && j > 0) {
        if (in.a[i - 1] == in.b[j - 1]) {
            common.push_back(in.a[i - 1]);
            --i, --j;
        } else if (at(i, j - 1) < at(i - 1, j)) {
            --i;
        } else {
            --j;
        }
    }
    std::reverse(common.begin(), common.end());
    return merge(in.a, in.b, common);
}

int changeCount(const std::vector<Row>& rows)
{
    return int(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.kind != Kind::Unchanged; }));
}

}  // namespace text_diff
