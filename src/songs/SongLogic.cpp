#include "songs/SongLogic.h"

#include <QKeyEvent>
#include <algorithm>
#include <numeric>
#include <utility>

namespace songlogic {

int compareTitles(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

namespace {

// Counts of songs placed so far, by title rank, with sums over the ranks below a given one.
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

// How the exchange sort moves the songs. Its first round (i = 0) carries the largest title to the
// front: each song that beats every title before it takes the place of the next one that does.
// Every later round i inserts song i into the sorted front part: it goes behind the titles equal
// to its own, and in each run of equal titles larger than it the first song moves to the end of
// its run. So the songs of one title keep the order in which they arrived, turned once for every
// smaller title that arrived after them. That turning is counted per run and done at the end.
std::vector<int> sortedOrder(const std::vector<QString>& titles)
{
    const int n = int(titles.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (n < 2)
        return order;

    // The first round.
    std::vector<int> arrival = order;
    int held = 0;
    for (int j = 1; j < n; ++j)
        if (compareTitles(titles[size_t(arrival[size_t(j)])], titles[size_t(held)]) > 0)
            std::swap(arrival[size_t(j)], held);
    arrival[0] = held;

    // Rank of each song's title among the distinct titles.
    std::vector<int> byTitle = order;
    std::stable_sort(byTitle.begin(), byTitle.end(),
                     [&](int a, int b) { return compareTitles(titles[size_t(a)], titles[size_t(b)]) < 0; });
    std::vector<int> rank(static_cast<size_t>(n));
    int ranks = 0;
    for (int k = 0; k < n; ++k) {
        if (k > 0 &&
            compareTitles(titles[size_t(byTitle[size_t(k - 1)])], titles[size_t(byTitle[size_t(k)])]) != 0)
            ++ranks;
        rank[size_t(byTitle[size_t(k)])] = ranks;
    }
    ++ranks;

    // The later rounds. A run is kept as a ring: `head` is where it starts, and songs join the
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
    for (const int song : arrival) {
        const int r = rank[size_t(song)];
        turn(r);
        auto& run = runs[size_t(r)];
        run.insert(run.begin() + ptrdiff_t(head[size_t(r)]), song);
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

void sortLibrary(TextTable2& table, int last)
{
    last = std::min(last, table.ubound(2));
    if (last < 1)
        return;
    std::vector<QString> titles;
    titles.reserve(size_t(last) + 1);
    for (int i = 0; i <= last; ++i)
        titles.push_back(table(0, i));
    // Whole songs move, their words and chord versions unread.
    table.reorderRecords(sortedOrder(titles));
}

bool hasChordVersion(const QString& chordVersion)
{
    return chordVersion.size() >= 3;
}

QString newChordVersion(const QString& words, const QString& cr)
{
    QString doubled = words;
    doubled.replace(cr, cr + cr);
    return cr + doubled;
}

QString titleCase(const QString& text)
{
    QString out = text;
    bool started = false; // the word's first letter or digit has been seen
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c.isSpace()) {
            started = false;
        } else if (c.isLetter()) {
            out[i] = started ? c.toLower() : c.toUpper();
            started = true;
        } else if (c.isDigit()) {
            started = true;
        }
    }
    return out;
}

QString songRow(int index, const QString& title)
{
    return QString::number(index) + QLatin1Char(' ') + title;
}

int charCode(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
        return 28;
    case Qt::Key_Right:
        return 29;
    case Qt::Key_Up:
        return 30;
    case Qt::Key_Down:
        return 31;
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        return 4;
    case Qt::Key_PageUp:
        return 11;
    case Qt::Key_PageDown:
        return 12;
    case Qt::Key_Help:
        return 5;
    case Qt::Key_Enter:
        return 3;
    case Qt::Key_Return:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Delete:
        return 127;
    default:
        break;
    }
    const QString text = event.text();
    if (isCommandKey(event)) {
        if (!text.isEmpty() && text[0].unicode() >= 32)
            return text[0].unicode();
        if (event.key() >= 0x20 && event.key() <= 0x7e)
            return QChar(event.key()).toLower().unicode();
    }
    if (!text.isEmpty())
        return text[0].unicode();
    return 16;
}

bool isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

bool isCommandKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ControlModifier) && !(m & Qt::AltModifier);
}

bool oneLineFieldTakes(int code)
{
    return code >= 28 || code == 8 || code == 9;
}

bool lyricsFieldTakes(int code)
{
    if (code == '*')
        return false;
    return code >= 28 || code == 8 || code == 9 || code == 13;
}

} // namespace songlogic
