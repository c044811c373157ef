#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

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

// The rows of the songs whose title (or key) begins with the typed text, letter case ignored, in
// song order.
QStringList titlesBeginningWith(const QString& typed);
QStringList keysBeginningWith(const QString& typed);

// What a key typed makes of a list of song rows: its heading and its rows.
struct TitleList
{
    QString heading;
    QStringList rows;
};

// A letter (codes 65 to 122) lists the titles beginning with it, and so do small letters typed
// together ("gre"); a capital "A" to "G" lists the songs whose key begins with it instead; the
// space bar lists the whole library. Any other key leaves the list alone (no value). A title search
// is headed by titleHeading and the text typed (the song window and the meeting planner word it
// differently).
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

// Adds a new song after the last and returns its index; sets `SongHasChanged`, since a song
// added must reach the song file even when nothing is typed into it.
int addSong();
// Removes the song (a valid index), moving the ones after it up; sets `SongHasChanged`.
void removeSong(int index);

} // namespace SVmodule
