#include "store/SongLibrary.h"

#include "platform/Numbers.h"
#include "store/SVmodule.h"
#include "store/StoreHooks.h"

#include <QHash>
#include <QStringView>
#include <algorithm>
#include <numeric>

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

} // namespace

bool searchesByLetter(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    const QChar first = typed.at(0);
    // The capitals, the small letters and the six characters between them, as ever; and a letter
    // of any other language, also one written with two UTF-16 units.
    if (first >= QLatin1Char('A') && first <= QLatin1Char('z'))
        return true;
    if (first.isHighSurrogate() && typed.size() > 1 && typed.at(1).isLowSurrogate())
        return QChar::isLetter(QChar::surrogateToUcs4(first, typed.at(1)));
    return first.isLetter();
}

bool beginsWith(const QString& text, const QString& typed)
{
    // The comparison of textrules: case folded in every language, no accent taken away.
    return QStringView(text).left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0;
}

QStringList titlesBeginningWith(const QString& typed)
{
    return rowsWhere([&](int i) { return beginsWith(lyrics.peek(fTitle, i), typed); });
}

QStringList keysBeginningWith(const QString& typed)
{
    return rowsWhere([&](int i) { return beginsWith(lyrics.peek(fKey, i), typed); });
}

std::optional<TitleList> searchFor(const QString& typed, const QString& titleHeading)
{
    const int code = typed.isEmpty() ? 0 : typed.at(0).unicode();
    // A capital "A" to "G" would run the title search too, but the key search's rows and heading
    // replace it at once.
    if (code >= 'A' && code <= 'G')
        return TitleList{QStringLiteral("Songs in: ") + typed, keysBeginningWith(typed)};
    if (searchesByLetter(typed))
        return TitleList{titleHeading + typed, titlesBeginningWith(typed)};
    if (typed == QLatin1String(" "))
        return TitleList{QStringLiteral("Library"), songRows()};
    return std::nullopt;
}

int addSong()
{
    // The first song takes the placeholder's place; a reference made to that is to no song.
    const bool placeholder = isPlaceholder(Records::Songs);
    const int index = placeholder ? 0 : lastSong() + 1;
    if (placeholder)
        store::storeHooks().songsMoved(SongMoves{{SongMoves::kGone}});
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
    SongMoves moves;
    moves.to.resize(size_t(lastSong()) + 1);
    std::iota(moves.to.begin(), moves.to.end(), 0);
    lyrics.removeRecord(index);
    songs = songs - 1;
    SongHasChanged = true;
    moves.to[size_t(index)] = SongMoves::kGone;
    for (size_t old = size_t(index) + 1; old < moves.to.size(); ++old)
        --moves.to[old];
    store::storeHooks().songsMoved(moves);
}

int SongMoves::newIndexOf(int old) const
{
    return old >= 0 && size_t(old) < to.size() ? to[size_t(old)] : old;
}

std::optional<QString> followSong(const QString& row, const SongMoves& moves)
{
    // The index as the readers find it: after blanks and a plus sign, if any.
    const auto isDigit = [&](qsizetype at) {
        return at < row.size() && row.at(at) >= QLatin1Char('0') && row.at(at) <= QLatin1Char('9');
    };
    qsizetype start = 0;
    while (start < row.size() && (row.at(start) == QLatin1Char(' ') || row.at(start) == QLatin1Char('\t')))
        ++start;
    if (start < row.size() && row.at(start) == QLatin1Char('+'))
        ++start;
    qsizetype end = start;
    while (isDigit(end))
        ++end;
    if (end == start)
        return row;
    const int now = moves.newIndexOf(platform::numbers::leadingInt(row));
    if (now == SongMoves::kGone)
        return std::nullopt;
    // Digits that the readers take otherwise ("1e3") are no index the program wrote.
    const QString followed = row.left(start) + QString::number(now) + row.mid(end);
    return platform::numbers::leadingInt(followed) == now ? followed : row;
}

void songsSorted(const platform::textrules::RecordMoves& moves)
{
    if (std::is_sorted(moves.order.begin(), moves.order.end()))
        return; // no song moved
    SongMoves songMoves;
    songMoves.to.resize(moves.order.size());
    for (size_t now = 0; now < moves.order.size(); ++now)
        songMoves.to[size_t(moves.order[now])] = int(now);
    store::storeHooks().songsMoved(songMoves);
}

void songsReplaced(const QStringList& titlesBefore)
{
    const SongsByTitle now;
    QHash<QString, size_t> met; // how often each title came before
    SongMoves moves;
    moves.to.reserve(size_t(titlesBefore.size()));
    for (const QString& title : titlesBefore) {
        const std::vector<int>& same = now.songs(title);
        const size_t n = met[SongsByTitle::key(title)]++;
        moves.to.push_back(n < same.size() ? same[n] : SongMoves::kGone);
    }
    store::storeHooks().songsMoved(moves);
}

QStringList songTitles()
{
    QStringList titles;
    titles.reserve(lastSong() + 1);
    for (int i = 0; i <= lastSong(); ++i)
        titles.append(lyrics.peek(fTitle, i));
    return titles;
}

SongsByTitle::SongsByTitle()
{
    const int last = lastSong();
    for (int i = 0; i <= last; ++i)
        m_songs[key(lyrics.peek(fTitle, i))].push_back(i);
}

const std::vector<int>& SongsByTitle::songs(const QString& title) const
{
    static const std::vector<int> none;
    const auto same = m_songs.constFind(key(title));
    return same != m_songs.cend() ? *same : none;
}

} // namespace SVmodule
