#include "MeetingTestSupport.h"

#include "platform/Numbers.h"
#include "platform/TextRules.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QAction>
#include <QPushButton>

using namespace SVmodule;

namespace {

// A plan of three songs while the library changes in another window: each slot keeps naming its
// song, wherever the song now stands.
class MeetingSongsMoveTest : public MeetingTest
{
protected:
    MeetingSongsMoveTest() { testlib::setLibrary(sortedLibrary()); }

    // In title order, as the song file keeps it; each song's words tell it apart whatever its
    // title and index.
    static std::vector<testlib::Song> sortedLibrary()
    {
        const struct
        {
            const char* title;
            const char* key;
            const char* sung;
        } rows[] = {
            {"Amazing Grace", "G", "4"},        // 0
            {"Be Still", "Eb", "2"},            // 1
            {"Here I Am To Worship", "E", "3"}, // 2
            {"How Great Thou Art", "Bb", "7"},  // 3
            {"Shine Jesus Shine", "A", "5"},    // 4
        };
        std::vector<testlib::Song> list;
        for (const auto& r : rows) {
            testlib::Song s(QLatin1String(r.title), QLatin1String(r.key));
            s.words = wordsOf(QLatin1String(r.title));
            s.sung = QLatin1String(r.sung);
            list.push_back(s);
        }
        return list;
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

    // The song window's Safe Mode after a title was typed: the library sorted by title.
    static void sortByTitle()
    {
        songsSorted(platform::textrules::sortRecords(lyrics, fTitle, lastSong()));
    }
};

} // namespace

TEST_F(MeetingSongsMoveTest, EverySlotKeepsItsSongWhenTheLibraryIsSortedOrASongDeleted)
{
    // Slot 1 ("Song 2") holds How Great Thou Art; when it is deleted the slot is empty again.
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
             lyrics(fTitle, 1) = QStringLiteral("Still, My Soul");
             sortByTitle();
         },
         nullptr},
        {"a song before them deleted", [] { removeSong(0); }, nullptr},
        {"a planned song deleted", [] { removeSong(3); }, "How Great Thou Art"},
        {"a backup without one of them loaded from the desk",
         [] {
             projector::Pjwindow& desk = projector::Pjwindow::get();
             desk.chooseMenuItem(QStringLiteral("FileLoadBackup"));
         },
         "Be Still"},
    };
    const int planned[] = {0, 1, 4}; // the slots
    const char* const titles[] = {"Be Still", "How Great Thou Art", "Shine Jesus Shine"};
    const char* const comments[] = {"quiet", "all verses", "to close"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The backup: the songs in another order, Be Still missing, one more song.
        testlib::setLibrary({sortedLibrary()[4], sortedLibrary()[3], {QStringLiteral("Zion")}, sortedLibrary()[0]});
        lyrics(fWords, 2) = wordsOf(QStringLiteral("Zion"));
        BakupLyrics();
        testlib::setLibrary(sortedLibrary());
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

        for (int k = 0; k < 3; ++k) {
            const int slot = planned[k];
            const QString title = QLatin1String(titles[k]);
            if (c.goneTitle && title == QLatin1String(c.goneTitle)) {
                EXPECT_EQ(slotTexts(w, slot), QStringList({QStringLiteral("Drop Title Here"), QStringLiteral("?"),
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
            EXPECT_EQ(slotTexts(w, slot), expected) << "its key, comment and count stay";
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
        const int shine = indexOf(QStringLiteral("Shine Jesus Shine"));
        const QStringList countsBefore = [] {
            QStringList counts;
            for (int i = 0; i <= lastSong(); ++i)
                counts.append(lyrics(fSung, i));
            return counts;
        }();
        click(w.sung(4));
        ASSERT_TRUE(w.cm->isVisible());
        w.cm->actions()[0]->trigger();
        w.cm->hide();
        for (int i = 0; i <= lastSong(); ++i)
            EXPECT_EQ(lyrics(fSung, i), i == shine ? QStringLiteral("6") : countsBefore[i]) << lyrics(fTitle, i).toStdString();

        // The OHP sheets are those of the slots' songs, in the slots' order.
        seams.printService->jobs.clear();
        w.chooseMenuItem(QStringLiteral("printohps"));
        QStringList printed;
        for (const RecordingGraphics::Op& op : onlyJob().texts())
            if (op.text.startsWith(QStringLiteral("Words of ")))
                printed.append(op.text);
        QStringList expectedSheets;
        for (const char* title : titles)
            if (!c.goneTitle || qstrcmp(title, c.goneTitle) != 0)
                expectedSheets.append(wordsOf(QLatin1String(title)));
        EXPECT_EQ(printed, expectedSheets);

        // Handed to the desk, each row shows its slot's song.
        click(w.probutt);
        projector::Pjwindow& desk = projector::Pjwindow::get();
        QStringList shownOnDesk;
        for (const QString& row : desk.ListBox1->rows())
            shownOnDesk.append(songOf(row));
        EXPECT_EQ(shownOnDesk, expectedSheets);
    }
}
