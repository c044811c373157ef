/*
 * Fills the program's global song table and member cards directly in memory, resizing them to the
 * given records and reporting them as filled from a file. Each setter stores the last index, not
 * the count, so an empty input gives -1 and no rows.
 */
#include "Library.h"

#include "store/SVmodule.h"

namespace testlib {

using namespace SVmodule;

void setLibrary(const std::vector<Song>& list)
{
    // With three songs, last is 2: the table gets fields 0 to kSongFields-1 and rows 0 to 2. With
    // none, last is -1 and the loop never runs.
    const int last = int(list.size()) - 1;
    lyrics.redim(kSongFields - 1, last);
    songs = float(last);
    // The table is resized and marked before any field is written.
    filledFromFile(Records::Songs);
    for (int i = 0; i <= last; ++i) {
        const Song& s = list[size_t(i)];
        // Every field is cleared first, so fields that Song does not carry, such as print
        // settings, start empty rather than keeping old values.
        for (int f = 0; f < kSongFields; ++f)
            lyrics(f, i).clear();
        lyrics(fTitle, i) = s.title;
        lyrics(fKey, i) = s.key;
        lyrics(fWords, i) = s.words;
        lyrics(fCopyright, i) = s.copyright;
        lyrics(fChords, i) = s.chords;
        lyrics(fList, i) = s.list;
        lyrics(fType, i) = s.type;
        lyrics(fCcli, i) = s.ccli;
        lyrics(fSung, i) = s.sung;
        lyrics(fOhpSplit, i) = s.split;
    }
}

void setLibraryRecords(const std::vector<QStringList>& records)
{
    const int last = int(records.size()) - 1;
    lyrics.redim(kSongFields - 1, last);
    songs = float(last);
    filledFromFile(Records::Songs);
    for (int i = 0; i <= last; ++i)
        for (int f = 0; f < kSongFields; ++f)
            lyrics(f, i) = f < records[size_t(i)].size() ? records[size_t(i)][f] : QString();
}

void setCards(const std::vector<QStringList>& cards)
{
    const int last = int(cards.size()) - 1;
    personel = platform::TextTable2(kMemberFields - 1, last);
    // As with songs, this holds the last index, so an empty card list gives -1.
    records = float(last);
    filledFromFile(Records::Cards);
    for (int i = 0; i <= last; ++i)
        for (int f = 0; f < cards[size_t(i)].size(); ++f)
            personel(f, i) = cards[size_t(i)][f];
}

QStringList record(int song)
{
    QStringList fields;
    for (int f = 0; f < kSongFields; ++f)
        fields.append(lyrics(f, song));
    return fields;
}

const std::vector<Song>& smallLibrary()
{
    static const std::vector<Song> library = [] {
        const struct
        {
            const char* title;
            const char* key;
            const char* list;
            const char* type;
        } rows[] = {
            {"Amazing Grace", "G", "A list", "Hymns"},        // 0
            {"all hail the power", "Ab", "a LIST", "Praise"}, // 1
            {"Be Still", "Eb", "B list", "Worship"},          // 2
            {"", "A", "A list", ""},                          // 3
            {"[Intro] Shine", "", "", "Praise"},              // 4
            {"Holy Holy Holy", "D", "B list", "hymns"},       // 5
            {"10,000 Reasons", "G#m", "A list", "Worship"},   // 6
            {"\u00c4ngel", "Am", "C list", "Solos"},          // 7
        };
        std::vector<Song> songs;
        // Gives each row its own words in row order, so row 3 gets "Words of song 3".
        int i = 0;
        for (const auto& r : rows) {
            // Only the title is read as UTF-8, for the accented letter in row 7.
            songs.push_back(Song(QString::fromUtf8(r.title), QLatin1String(r.key),
                                 QStringLiteral("Words of song %1").arg(i++))
                                .inList(QLatin1String(r.list))
                                .ofType(QLatin1String(r.type)));
        }
        return songs;
    }();
    return library;
}

QString crLines(const QStringList& lines)
{
    return lines.join(QChar(13));
}

QString numberedLines(int n)
{
    QStringList lines;
    // numberedLines(3) gives "L1", "L2", "L3" joined by carriage returns. Zero or less gives an
    // empty string.
    for (int i = 1; i <= n; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    return crLines(lines);
}

} // namespace testlib
