#include "DeskTestSupport.h"

#include "platform/Numbers.h"
#include "platform/TextRules.h"
#include "store/SongFile.h"

#include <functional>

using namespace SVmodule;

namespace {

// The desk in use while the library changes in another window: its rows keep naming their songs.
class DeskSongsMoveTest : public DeskTest
{
protected:
    // The words of the song a row names: which song it is.
    static QString songOf(const QString& row)
    {
        const int song = platform::numbers::leadingInt(row);
        return isSongIndex(song) ? lyrics(fWords, song) : QStringLiteral("(no song)");
    }
    static QStringList songsOf(const QStringList& rows)
    {
        QStringList words;
        for (const QString& r : rows)
            words.append(songOf(r));
        return words;
    }
    static bool inLibrary(const QString& words)
    {
        for (int i = 0; i <= lastSong(); ++i)
            if (lyrics(fWords, i) == words)
                return true;
        return false;
    }
};

} // namespace

TEST_F(DeskSongsMoveTest, TheListsAndTheChosenSongFollowTheirSongsAndTheScreenStaysAsItIs)
{
    struct Case
    {
        const char* what;
        std::function<void(projector::Pjwindow&)> change;
        bool chosenGone; // Blessed Be Your Name, the song chosen, is no more
    };
    const Case cases[] = {
        {"the library sorted after a rename",
         [](projector::Pjwindow&) {
             lyrics(fTitle, 0) = QStringLiteral("Zion");
             songsSorted(platform::textrules::sortRecords(lyrics, fTitle, lastSong()));
         },
         false},
        {"a song before the chosen one deleted", [](projector::Pjwindow&) { removeSong(1); }, false},
        {"the chosen song deleted", [](projector::Pjwindow&) { removeSong(2); }, true},
        {"a backup without the chosen song loaded",
         [this](projector::Pjwindow& d) {
             seams.confirmation->answer = true;
             d.chooseMenuItem(QStringLiteral("FileLoadBackup"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The backup: the library without Blessed Be Your Name, in another order.
        std::vector<testlib::Song> backup = library();
        backup.erase(backup.begin() + 2);
        std::reverse(backup.begin(), backup.end());
        testlib::setLibrary(backup);
        BakupLyrics();
        testlib::setLibrary(library());

        projector::Pjwindow& d = desk();
        projector::setMeetingList({QStringLiteral("7...Great Is Thy Faithfulness"), QStringLiteral("Notices"),
                                   QStringLiteral("2...Blessed Be Your Name"), row(6)});
        clickRow(d.ListBox1, 2);
        type(d, Qt::Key_1, QStringLiteral("1"));
        ASSERT_EQ(partTexts(d), partsOf(2));
        QStringList meetingRows = d.ListBox1->rows();
        meetingRows.removeAt(1);
        const QStringList meetingSongs = songsOf(meetingRows);
        const QStringList librarySongs = songsOf(d.found->rows());
        const QString onScreen = projector::Words::get().StaticText1->value();

        c.change(d);

        // Every row names the song it named, and the rows of a song gone are gone; a text dropped
        // there that names no song by its number stays as it is.
        meetingRows = d.ListBox1->rows();
        ASSERT_GE(meetingRows.size(), 2);
        EXPECT_EQ(meetingRows.takeAt(1), QStringLiteral("Notices"));
        QStringList expected = meetingSongs;
        expected.removeIf([](const QString& words) { return !inLibrary(words); });
        EXPECT_EQ(songsOf(meetingRows), expected);
        expected = librarySongs;
        expected.removeIf([](const QString& words) { return !inLibrary(words); });
        EXPECT_EQ(songsOf(d.found->rows()), expected);

        // The screen and the parts stay; the row chosen stays chosen while its song is there.
        EXPECT_EQ(projector::Words::get().StaticText1->value(), onScreen);
        EXPECT_EQ(partTexts(d), partsOf(2));
        if (c.chosenGone) {
            EXPECT_EQ(d.ListBox1->listIndex(), -1);
            EXPECT_FALSE(isSongIndex(d.songid));
        } else {
            ASSERT_EQ(d.ListBox1->listIndex(), 2);
            EXPECT_EQ(songOf(d.ListBox1->cell(2)), library()[2].words);
            EXPECT_EQ(lyrics(fWords, d.songid), library()[2].words);
        }
        d.hide();
    }
}
