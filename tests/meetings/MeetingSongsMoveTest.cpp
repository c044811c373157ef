#include "MeetingTestSupport.h"

#include "platform/Numbers.h"
#include "platform/TextRules.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QAction>
#include <QPushButton>
#include <numeric>

using namespace SVmodule;

namespace {

// A plan of three songs while the library changes in another window: each slot keeps naming its
// song, wherever the song now stands.
class MeetingSongsMoveTest : public MeetingTest
{
protected:
    // The planner's library in title order, as the song file keeps it; each song's words tell it
    // apart whatever its title and index.
    MeetingSongsMoveTest()
    {
        platform::textrules::sortRecords(lyrics, fTitle, lastSong());
        for (int i = 0; i <= lastSong(); ++i)
            lyrics(fWords, i) = wordsOf(lyrics(fTitle, i));
    }

    static QString wordsOf(const QString& title) { return QStringLiteral("Words of ") + title; }

    // The words of the song a reference names: which song it is.
    static QString songOf(const QString& reference)
    {
        const int song = platform::numbers::leadingInt(reference);
        return isSongIndex(song) ? lyrics(fWords, song) : QStringLiteral("(no song)");
    }
    static int indexOf(const QString& title)
    {
        for (int i = 0; i <= lastSong(); ++i)
            if (lyrics(fTitle, i) == title)
                return i;
        return -1;
    }
    static QStringList counts()
    {
        QStringList all;
        for (int i = 0; i <= lastSong(); ++i)
            all.append(lyrics(fSung, i));
        return all;
    }

    // The song backup: the library without the song, backwards.
    static void backupWithout(const QString& title)
    {
        const platform::TextTable2 library = lyrics;
        const float last = songs;
        lyrics.removeRecord(indexOf(title));
        songs = last - 1;
        std::vector<int> backwards(size_t(lastSong()) + 1);
        std::iota(backwards.rbegin(), backwards.rend(), 0);
        lyrics.reorderRecords(backwards);
        BakupLyrics();
        lyrics = library;
        songs = last;
    }

    // The song window's Safe Mode after a title was typed: the library sorted by title.
    static void sortByTitle() { songsSorted(platform::textrules::sortRecords(lyrics, fTitle, lastSong())); }
};

} // namespace

TEST_F(MeetingSongsMoveTest, EverySlotKeepsItsSongWhenTheLibraryIsSortedOrASongDeleted)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
        const char* goneTitle; // the planned song no more in the library, if any
    };
    const Case cases[] = {
        {"a new song that sorts before them",
         [] {
             lyrics(fTitle, addSong()) = QStringLiteral("Abide With Me");
             sortByTitle();
         },
         nullptr},
        {"a planned song renamed, sorting after the others",
         [] {
             lyrics(fTitle, indexOf(QStringLiteral("be still"))) = QStringLiteral("Still, My Soul");
             sortByTitle();
         },
         nullptr},
        {"a song before them deleted", [] { removeSong(indexOf(QStringLiteral("Amazing Grace"))); }, nullptr},
        {"a planned song deleted", [] { removeSong(indexOf(QStringLiteral("How Great Thou Art"))); },
         "How Great Thou Art"},
        {"a backup without one of them loaded from the desk",
         [] { projector::Pjwindow::get().chooseMenuItem(QStringLiteral("FileLoadBackup")); }, "be still"},
    };
    const int planned[] = {0, 1, 4}; // the slots
    const char* const titles[] = {"be still", "How Great Thou Art", "Here I Am To Worship"};
    const char* const comments[] = {"quiet", "all verses", "to close"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::TextTable2 library = lyrics;
        backupWithout(QStringLiteral("be still"));
        seams.confirmation->answer = true;
        endPlanner();
        projector::Pjwindow::get(); // made, it hides the planner: before the plan is made

        meetings::meetingwindow& w = planner();
        for (int k = 0; k < 3; ++k) {
            dragRow(w, indexOf(QLatin1String(titles[k])), planned[k]);
            w.coments(planned[k])->setText(QLatin1String(comments[k]));
        }
        saveAs(w, QStringLiteral("sunday.lst"));
        std::vector<QStringList> before;
        for (const int slot : planned)
            before.push_back(slotTexts(w, slot));
        QStringList listed; // the songs of the library list's rows
        for (const QString& row : w.box->rows())
            listed.append(songOf(row));

        c.change();

        // Each slot names its song, with the key, comment and count it had; a slot whose song is
        // gone is empty but for its comment.
        for (int k = 0; k < 3; ++k) {
            const int slot = planned[k];
            const QString title = QLatin1String(titles[k]);
            if (c.goneTitle && title == QLatin1String(c.goneTitle)) {
                EXPECT_EQ(slotTexts(w, slot),
                          QStringList({QStringLiteral("Drop Title Here"), QStringLiteral("?"),
                                       QLatin1String(comments[k]), QStringLiteral("?")}))
                    << title.toStdString();
                continue;
            }
            const QString reference = w.titledisplay(slot)->text();
            EXPECT_EQ(songOf(reference), wordsOf(title)) << reference.toStdString();
            EXPECT_EQ(reference, QString::number(platform::numbers::leadingInt(reference)) +
                                     QStringLiteral("...") + title);
            QStringList expected = before[size_t(k)];
            expected[0] = reference;
            EXPECT_EQ(slotTexts(w, slot), expected);
        }
        EXPECT_FALSE(w.planChanged()) << "the person changed nothing";

        // The library list's rows name the songs they named; the rows of songs gone are gone.
        QStringList listedNow;
        for (const QString& row : w.box->rows())
            listedNow.append(songOf(row));
        listed.removeIf([](const QString& words) {
            for (int i = 0; i <= lastSong(); ++i)
                if (lyrics(fWords, i) == words)
                    return false;
            return true;
        });
        EXPECT_EQ(listedNow, listed);

        // The count menu writes the count of the slot's own song.
        const int here = indexOf(QStringLiteral("Here I Am To Worship"));
        QStringList expectedCounts = counts();
        expectedCounts[here] = QStringLiteral("4");
        click(w.sung(4));
        ASSERT_TRUE(w.cm->isVisible());
        w.cm->actions()[0]->trigger();
        w.cm->hide();
        EXPECT_EQ(counts(), expectedCounts);

        // The OHP sheets are those of the slots' songs, in the slots' order.
        const QStringList printed =
            printedTexts([&] { w.chooseMenuItem(QStringLiteral("printohps")); }, QStringLiteral("Words of "));
        QStringList expectedSheets;
        for (const char* title : titles)
            if (!c.goneTitle || qstrcmp(title, c.goneTitle) != 0)
                expectedSheets.append(wordsOf(QLatin1String(title)));
        EXPECT_EQ(printed, expectedSheets);

        // Handed to the desk, its rows name the slots' songs.
        click(w.probutt);
        QStringList onTheDesk;
        for (const QString& row : projector::Pjwindow::get().ListBox1->rows())
            onTheDesk.append(songOf(row));
        EXPECT_EQ(onTheDesk, expectedSheets);

        lyrics = library;
        songs = float(library.ubound(2));
    }
}
