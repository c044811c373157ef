/*
 * Describes the song and member files through SVmodule's globals and runs the shared round trip on
 * each: first as the main file, then, in an emptied folder, as its backup. Known data fills
 * records 0 and 1, so a read that leaves them can be told from one that replaced them. The state
 * functions add the change flags and current record to what a read may change. Only the table and
 * its count are what a save must keep.
 */
#include "RecordFiles.h"

#include "DataFiles.h"

#include "platform/TextCodec.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

namespace fuzz {

using namespace SVmodule;

namespace {

void knownLibrary()
{
    // The table has records 0 and 1, and every text holds a CR, so any handling of line ends
    // changes them visibly.
    songs = 1;
    lyrics = platform::TextTable2(kSongFields - 1, 1);
    for (int i = 0; i <= 1; ++i)
        for (int f = 0; f < kSongFields; ++f)
            lyrics(f, i) = QStringLiteral("known %1/%2\rline").arg(i).arg(f);
    coded = false;
    fault = QStringLiteral("7\r");
    SongHasChanged = false;
    current = 1;
}

QStringList library()
{
    return cells(lyrics) << QString::number(songs);
}

QStringList libraryState()
{
    return library() << QString::number(coded) << fault << QString::number(SongHasChanged)
                     << QString::number(current);
}

// A single-line field is saved without line ends, which would shift every line after it.
QStringList keptOfLibrary(const QStringList& read)
{
    QStringList kept = read;
    // Starting at 2 skips the two bounds that cells puts first, and stopping before the last entry
    // skips the song count. (i - 2) % kSongFields gives each cell's field: i = 2 + kSongFields is
    // field 0 of record 1.
    for (qsizetype i = 2; i < kept.size() - 1; ++i) {
        const int field = int((i - 2) % kSongFields);
        // The words and chords fields keep their line ends; every other field loses its CRs and
        // LFs.
        if (field != fWords && field != fChords)
            kept[i].remove(platform::textcodec::kCr).remove(QChar(10));
    }
    return kept;
}

bool libraryHoldsTogether()
{
    // The count must be a whole number of at least -1, and the table must have one column per
    // field and as many records as recordCount gives for that count.
    return songs == std::trunc(songs) && songs >= -1 && lyrics.ubound(1) == kSongFields - 1 &&
           lyrics.ubound(2) == recordCount(songs) - 1;
}

void knownCards()
{
    records = 1;
    personel = platform::TextTable2(kMemberFields - 1, 1);
    for (int i = 0; i <= 1; ++i)
        for (int f = 0; f < kMemberFields; ++f)
            personel(f, i) = QStringLiteral("known %1/%2").arg(i).arg(f);
    TextHasChanged = false;
    current = 1;
}

QStringList cards()
{
    return cells(personel) << QString::number(records);
}

QStringList cardState()
{
    return cards() << QString::number(TextHasChanged) << QString::number(current);
}

bool cardsHoldTogether()
{
    return records == std::trunc(records) && records >= -1 && personel.ubound(1) == kMemberFields - 1 &&
           personel.ubound(2) == recordCount(records) - 1;
}

} // namespace

void songFiles(const QByteArray& input, const QString& main, const QString& backup)
{
    checkReadAndSaveBack(input, {main, loadsongs, saveLyrics, knownLibrary, libraryState, library,
                                 libraryHoldsTogether, keptOfLibrary});
    emptyFolder();
    checkReadAndSaveBack(input, {backup, LoadLybak, BakupLyrics, knownLibrary, libraryState, library,
                                 libraryHoldsTogether, keptOfLibrary});
}

void memberFiles(const QByteArray& input, const QString& main, const QString& backup)
{
    // Member texts are cut to 255 bytes, so asBinaryTexts gives what a save keeps, and true asks
    // for the message and kept-copy checks.
    checkReadAndSaveBack(input, {main, loadmembers, SaveMembers, knownCards, cardState, cards,
                                 cardsHoldTogether, asBinaryTexts, true});
    emptyFolder();
    checkReadAndSaveBack(input, {backup, Loadmembak, BakupMembers, knownCards, cardState, cards,
                                 cardsHoldTogether, asBinaryTexts, true});
}

} // namespace fuzz
