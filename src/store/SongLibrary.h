#pragma once

#include "platform/TextRules.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The song library's own rules, for every window that reads or changes it: which indices name a
// song, the rows that name songs and the searches of typed keys over them, and adding and removing a
// song with the change flag.
namespace SVmodule {

// The last song: the counter `songs` within the table; -1 for an empty library.
int lastSong();
// Whether the index names a song of the library.
bool isSongIndex(int index);

// A song's row in the lists that name songs by their index in front: the index, a blank and the
// title. Every reader takes the song from the row's leading number.
QString songRow(int index, const QString& title);
// The rows of the whole library, in song order.
QStringList songRows();
// Rows made ahead for the library as it now is (the song file just read, on another thread):
// songRows() gives them instead of making them again until they are withdrawn (nothing).
void offerSongRows(std::optional<QStringList> rows);

// Whether a typed text searches a list by the beginning of its titles (or roles): a text that
// begins with a letter of any language ("g", "é", "σ", "ж", "ש"), or with one of the six characters
// between the capital and the small letters ("[", "\\", "]", "^", "_", "`").
bool searchesByLetter(const QString& typed);
// Whether the text begins with the typed text, by the program's comparison: letter case ignored in
// every language ("é" begins "Élan", "ж" begins "Жаворонок"), accents kept ("e" does not begin
// "Élan").
bool beginsWith(const QString& text, const QString& typed);

// The rows of the songs whose title (or key) begins with the typed text, by beginsWith, in song
// order.
QStringList titlesBeginningWith(const QString& typed);
QStringList keysBeginningWith(const QString& typed);

// What a key typed makes of a list of song rows: its heading and its rows.
struct TitleList
{
    QString heading;
    QStringList rows;
};

// A letter of any language (searchesByLetter) lists the titles beginning with it, and so do small
// letters typed together ("gre", "él"); a capital "A" to "G" lists the songs whose key begins with
// it instead; the space bar lists the whole library. Any other key leaves the list alone (no
// value). A title search is headed by titleHeading and the text typed (the song window and the
// meeting planner word it differently).
inline const QString kTitlesHeading = QStringLiteral("Songs beginning with ");
std::optional<TitleList> searchFor(const QString& typed, const QString& titleHeading = kTitlesHeading);

// What a new song holds besides its empty title, key and words.
inline const QString kNewSongCopyright = QStringLiteral("Author Unknown");
inline const QString kNewSongChords = QStringLiteral("?"); // no chord version yet
inline const QString kNewSongCcli = QStringLiteral("No CCLi id");
inline const QString kNewSongSung = QStringLiteral("0");
inline const QString kNewSongOhpSplit = QStringLiteral("40");
// The print preview's settings of a new song: text size, left margin and top margin of the chord
// version (fields 10 to 12) and of the words (fields 13 to 15); then the two font choices
// (fields 16 and 17).
inline constexpr std::array<const char*, 3> kNewSongChordPrint = {"10", "10", "20"};
inline constexpr std::array<const char*, 3> kNewSongWordsPrint = {"10", "10", "20"};
inline constexpr const char* kNewSongPrintFont = "0";

// Adds a new song after the last, or in the placeholder's place (SVmodule.h), and returns its
// index; sets `SongHasChanged`, since a song added must reach the song file even when nothing is
// typed into it.
int addSong();
// Removes the song (a valid index), moving the ones after it up; sets `SongHasChanged`. The song
// references the windows hold follow (StoreHooks::songsMoved), as they do after the two below.
void removeSong(int index);

// Where the songs went when their indices changed: a sort, a song deleted, another library loaded
// in the library's place.
struct SongMoves
{
    static constexpr int kGone = -1;
    // By old index: the index the song has now, or kGone.
    std::vector<int> to;
    // Where the song that stood at `old` stands now, or kGone. An index that named no song names
    // none still and stays as it is.
    int newIndexOf(int old) const;
};

// A song reference moved with its song: the row with its leading index made the song's index now,
// the rest of it as it was. A row that does not begin with the digits of an index (a text dropped
// from elsewhere) stays as it is; one whose song is gone gives nothing.
std::optional<QString> followSong(const QString& row, const SongMoves& moves);

// The library has just been sorted (as `moves` tells): the windows' song references follow.
void songsSorted(const platform::textrules::RecordMoves& moves);
// The library has just been replaced by another (a backup loaded) whose indices mean nothing to the
// references made before; `titlesBefore` were the titles of the library replaced. A reference
// follows the song of its title: the first song of a title takes the new library's first song of
// that title, the second its second, and so on; a title the new library lacks, or holds fewer
// times, is gone.
void songsReplaced(const QStringList& titlesBefore);
// The titles of the library, in song order.
QStringList songTitles();

// The songs of each title as the library now holds them. Titles compare as the program compares
// text: letter case ignored.
class SongsByTitle
{
public:
    SongsByTitle();
    // The songs of the title, in song order; none when no song bears it.
    const std::vector<int>& songs(const QString& title) const;
    // What the songs are looked up by: the same for titles that compare equal.
    static QString key(const QString& title) { return title.toCaseFolded(); }

private:
    QHash<QString, std::vector<int>> m_songs;
};

} // namespace SVmodule
