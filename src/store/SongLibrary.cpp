#include "store/SongLibrary.h"

#include "store/SVmodule.h"

#include <QStringView>
#include <algorithm>

namespace SVmodule {

int lastSong()
{
    return std::min(recordCount(songs) - 1, lyrics.ubound(2));
}

bool isSongIndex(int index)
{
    return index >= 0 && index <= lastSong();
}

QString songRow(int index, const QString& title)
{
    // Made in one piece: the song window makes one for every song of the library at start-up.
    QString row = QString::number(index);
    row.reserve(row.size() + 1 + title.size());
    row += QLatin1Char(' ');
    row += title;
    return row;
}

namespace {
std::optional<QStringList>& offeredRows()
{
    static std::optional<QStringList> rows;
    return rows;
}
} // namespace

QStringList songRows()
{
    if (offeredRows() && offeredRows()->size() == lastSong() + 1)
        return *offeredRows();
    QStringList rows;
    rows.reserve(lastSong() + 1);
    for (int i = 0; i <= lastSong(); ++i)
        rows.append(songRow(i, lyrics.peek(fTitle, i)));
    return rows;
}

void offerSongRows(std::optional<QStringList> rows)
{
    offeredRows() = std::move(rows);
}

namespace {
template <class Take> QStringList rowsWhere(Take take)
{
    QStringList rows;
    const int last = lastSong();
    for (int i = 0; i <= last; ++i)
        if (take(i))
            rows.append(songRow(i, lyrics.peek(fTitle, i)));
    return rows;
}

bool startsWith(const QString& text, const QString& typed)
{
    return QStringView(text).left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0;
}
} // namespace

QStringList titlesBeginningWith(const QString& typed)
{
    return rowsWhere([&](int i) { return startsWith(lyrics.peek(fTitle, i), typed); });
}

QStringList keysBeginningWith(const QString& typed)
{
    return rowsWhere([&](int i) { return startsWith(lyrics.peek(fKey, i), typed); });
}

std::optional<TitleList> searchFor(const QString& typed, const QString& titleHeading)
{
    const int code = typed.isEmpty() ? 0 : typed.at(0).unicode();
    // A capital "A" to "G" would run the title search too, but the key search's rows and heading
    // replace it at once.
    if (code >= 'A' && code <= 'G')
        return TitleList{QStringLiteral("Songs in: ") + typed, keysBeginningWith(typed)};
    if (code >= 'A' && code <= 'z')
        return TitleList{titleHeading + typed, titlesBeginningWith(typed)};
    if (typed == QLatin1String(" "))
        return TitleList{QStringLiteral("Library"), songRows()};
    return std::nullopt;
}

int addSong()
{
    const int index = lastSong() + 1;
    songs = float(index);
    lyrics.redim(kSongFields - 1, index);
    for (int f = 0; f < kSongFields; ++f)
        lyrics(f, index).clear();
    lyrics(fCopyright, index) = kNewSongCopyright;
    lyrics(fChords, index) = kNewSongChords;
    lyrics(fCcli, index) = kNewSongCcli;
    lyrics(fSung, index) = kNewSongSung;
    lyrics(fOhpSplit, index) = kNewSongOhpSplit;
    for (int i = 0; i < 3; ++i) {
        lyrics(fChordSize + i, index) = QLatin1String(kNewSongChordPrint[size_t(i)]);
        lyrics(fTextSize + i, index) = QLatin1String(kNewSongWordsPrint[size_t(i)]);
    }
    lyrics(fChordFont, index) = QLatin1String(kNewSongPrintFont);
    lyrics(fTextFont, index) = QLatin1String(kNewSongPrintFont);
    SongHasChanged = true;
    return index;
}

void removeSong(int index)
{
    lyrics.removeRecord(index);
    songs = songs - 1;
    SongHasChanged = true;
}

} // namespace SVmodule
