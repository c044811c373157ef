/*
 * Builds the song window's title-list rows for a filter, works out the page keys' steps and finds
 * the row that names a song. songsOf hands a test on the song index to rowsWhere, which walks
 * indices from 0 up to the smaller of `last` and the table's bound and turns each index taken into
 * a row through SVmodule::songRow. rowOfSong matches rows to songs by the number a row's text
 * begins with.
 */
#include "songs/SongSearch.h"

#include "platform/Numbers.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <algorithm>

namespace songs {

namespace songsearch {

namespace {

// The last song index the table really holds.
int lastOf(const platform::TextTable2& table, int last)
{
    // A `last` beyond the table is cut back so that table(field, i) stays in bounds; a negative
    // `last` gives no rows at all.
    return std::min(last, table.ubound(2));
}

template <class Take> QStringList rowsWhere(const platform::TextTable2& table, int last, Take take)
{
    QStringList rows;
    const int end = lastOf(table, last);
    for (int i = 0; i <= end; ++i)
        if (take(i))
            rows.append(SVmodule::songRow(i, table(SVmodule::fTitle, i)));
    return rows;
}

} // namespace

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isEverySong(const QString& listName)
{
    return sameText(listName, kEverySong);
}

bool isAnyType(const QString& songType)
{
    return sameText(songType, kAnyType);
}

QStringList songsOf(const platform::TextTable2& table, int last, const QString& listName,
                    const QString& songType)
{
    // Decided once here rather than for every song the test looks at.
    const bool everyType = isAnyType(songType);
    return rowsWhere(table, last, [&](int i) {
        return sameText(table(SVmodule::fList, i), listName) &&
               (everyType || sameText(table(SVmodule::fType, i), songType));
    });
}

int pageStep(PageKey key, int current, float songs)
{
    // In 64 bits, so that no step overflows.
    switch (key) {
    case PageKey::Up: {
        const qint64 next = qint64(current) + 1;
        // Compared as doubles because `songs` is a float: with songs = 12 and current = 12, next
        // is 13, which is greater than 12, so the step wraps to song 0.
        return double(next) > double(songs) ? 0 : int(next);
    }
    case PageKey::Down: {
        const qint64 next = qint64(current) - 1;
        // From song 0, next is -1, so the step wraps round to the last song, int(songs).
        return next < 0 ? int(songs) : int(next);
    }
    case PageKey::Home:
        return 0;
    case PageKey::End:
        return int(songs);
    }
    return current;
}

int rowOfSong(int rowCount, const std::function<QString(int)>& rowText, int song)
{
    if (song >= 0 && song < rowCount && platform::numbers::leadingInt(rowText(song)) == song)
        return song;
    // In a filtered list row and song differ, so every row is scanned: with rows "3 A" and "7 B",
    // song 7 gives row 1.
    for (int row = 0; row < rowCount; ++row)
        if (platform::numbers::leadingInt(rowText(row)) == song)
            return row;
    return -1;
}

} // namespace songsearch

} // namespace songs
