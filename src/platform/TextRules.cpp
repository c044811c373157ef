#include "platform/TextRules.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace platform {

namespace textrules {

int compare(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

namespace {

// Counts of records placed so far, by key rank, with sums over the ranks below a given one.
class RankCounts
{
public:
    explicit RankCounts(int ranks) : m_tree(size_t(ranks) + 1, 0) {}
    void add(int rank)
    {
        for (size_t i = size_t(rank) + 1; i < m_tree.size(); i += i & (~i + 1))
            ++m_tree[i];
    }
    int below(int rank) const
    {
        int sum = 0;
        for (size_t i = size_t(rank); i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

private:
    std::vector<int> m_tree;
};

} // namespace

// How the exchange sort moves the records. Its first round (i = 0) carries the largest key to the
// front: each record that beats every key before it takes the place of the next one that does.
// Every later round i inserts record i into the sorted front part: it goes behind the keys equal
// to its own, and in each run of equal keys larger than it the first record moves to the end of
// its run. So the records of one key keep the order in which they arrived, turned once for every
// smaller key that arrived after them. That turning is counted per run and done at the end.
std::vector<int> sortedOrder(const std::vector<QString>& keys)
{
    const int n = int(keys.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (n < 2)
        return order;

    // The first round.
    std::vector<int> arrival = order;
    int held = 0;
    for (int j = 1; j < n; ++j)
        if (compare(keys[size_t(arrival[size_t(j)])], keys[size_t(held)]) > 0)
            std::swap(arrival[size_t(j)], held);
    arrival[0] = held;

    // Rank of each record's key among the distinct keys.
    std::vector<int> byKey = order;
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&](int a, int b) { return compare(keys[size_t(a)], keys[size_t(b)]) < 0; });
    std::vector<int> rank(static_cast<size_t>(n));
    int ranks = 0;
    for (int k = 0; k < n; ++k) {
        if (k > 0 && compare(keys[size_t(byKey[size_t(k - 1)])], keys[size_t(byKey[size_t(k)])]) != 0)
            ++ranks;
        rank[size_t(byKey[size_t(k)])] = ranks;
    }
    ++ranks;

    // The later rounds. A run is kept as a ring: `head` is where it starts, and records join the
    // ring just before the head, which is the end of the run.
    RankCounts placed(ranks);
    std::vector<std::vector<int>> runs(static_cast<size_t>(ranks));
    std::vector<size_t> head(size_t(ranks), 0);
    std::vector<int> turnsCounted(size_t(ranks), 0);
    const auto turn = [&](int r) {
        const int smaller = placed.below(r);
        auto& run = runs[size_t(r)];
        if (!run.empty())
            head[size_t(r)] = (head[size_t(r)] + size_t(smaller - turnsCounted[size_t(r)])) % run.size();
        turnsCounted[size_t(r)] = smaller;
    };
    for (const int record : arrival) {
        const int r = rank[size_t(record)];
        turn(r);
        auto& run = runs[size_t(r)];
        run.insert(run.begin() + ptrdiff_t(head[size_t(r)]), record);
        head[size_t(r)] = (head[size_t(r)] + 1) % run.size();
        placed.add(r);
    }

    order.clear();
    for (int r = 0; r < ranks; ++r) {
        turn(r);
        const auto& run = runs[size_t(r)];
        const auto start = run.begin() + ptrdiff_t(head[size_t(r)]);
        order.insert(order.end(), start, run.end());
        order.insert(order.end(), run.begin(), start);
    }
    return order;
}

int RecordMoves::newIndexOf(int old) const
{
    const auto at = std::find(order.begin(), order.end(), old);
    return at == order.end() ? old : int(at - order.begin());
}

RecordMoves sortRecords(TextTable2& table, int keyField, int last)
{
    last = std::min(last, table.ubound(2));
    if (last < 1)
        return {};
    std::vector<QString> keys;
    keys.reserve(size_t(last) + 1);
    for (int i = 0; i <= last; ++i)
        keys.push_back(table(keyField, i));
    RecordMoves moves{sortedOrder(keys)};
    // Whole records move, their other fields unread (a song's words and chord version stay as
    // the file stored them).
    table.reorderRecords(moves.order);
    return moves;
}

namespace {
QString capitalized(const QString& text, bool lowerTheRest)
{
    QString out = text;
    bool started = false; // the word's first letter or digit has been seen
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c.isSpace()) {
            started = false;
        } else if (c.isLetter()) {
            if (!started)
                out[i] = c.toUpper();
            else if (lowerTheRest)
                out[i] = c.toLower();
            started = true;
        } else if (c.isDigit()) {
            started = true;
        }
    }
    return out;
}
} // namespace

QString titleCase(const QString& text)
{
    return capitalized(text, true);
}

QString capitalizeWords(const QString& text)
{
    return capitalized(text, false);
}

} // namespace textrules

} // namespace platform
