/*
 * Checks that a meeting plan still names the songs planned after the song window adds, renames or
 * deletes a song or loads a backup, and after a kept plan is loaded into a changed library. The
 * fixture's helpers build a four-song library whose words differ by title, find a list row by
 * title, and turn a slot's leading song number back into words. Each check therefore compares
 * words, not numbers that move when the library's order changes. Each case drives the real windows
 * from the welcome window: plan by drag and drop, hand the plan to the desk, change the library,
 * then read the desk, the planner and the printout.
 */
#include "DragDrop.h"
#include "Library.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/mainwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/Numbers.h"
#include "projector/DeskControls.h"
#include "projector/Pjwindow.h"
#include "shell/Controls.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace SVmodule;

namespace {

// A meeting planned, then a song added, renamed or deleted in the song window, or its backup
// loaded: the plan's songs are still the songs planned, in the planner, on paper and on the desk.
class PlannedSongsTest : public ProgramTest
{
protected:
    // In title order, as the song file keeps it. Each song's words tell it apart.
    static std::vector<testlib::Song> library()
    {
        // Key and sung count for each title; the words come from the title, so a lookup by words
        // tells any two songs apart.
        const char* const rows[][3] = {
            {"Amazing Grace", "G", "4"},
            {"Be Still", "Eb", "2"},
            {"How Great Thou Art", "Bb", "7"},
            {"Shine Jesus Shine", "A", "5"},
        };
        std::vector<testlib::Song> list;
        for (const auto& r : rows) {
            testlib::Song s{QLatin1String(r[0]), QLatin1String(r[1]), wordsOf(QLatin1String(r[0]))};
            s.sung = QLatin1String(r[2]);
            list.push_back(s);
        }
        return list;
    }
    static QString wordsOf(const QString& title) { return QStringLiteral("Words of ") + title; }
    template <class List> static int rowOf(const List* list, const QString& title)
    {
        // The first row whose cell contains the title wins; -1 when no row does.
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cell(r).contains(title))
                return r;
        return -1;
    }
    // The song a slot or a row names, by its words.
    static QString songOf(const QString& reference)
    {
        // Reads the song number the text starts with; a number that names no song gives a marker
        // that equals no song's words, so a stale reference fails the comparison instead of
        // reading lyrics at that number.
        const int song = platform::numbers::leadingInt(reference);
        return isSongIndex(song) ? lyrics(fWords, song) : QStringLiteral("(no song)");
    }
};

} // namespace

TEST_F(PlannedSongsTest, ThePlanKeepsItsSongsWhateverTheSongWindowDoesToTheLibrary)
{
    struct Case
    {
        const char* what;
        std::function<void(songs::Songwindow&)> inSongWindow;
        // Null when every planned song stays; otherwise the title whose slot must come back empty
        // and which the desk and the printout must leave out.
        const char* gone; // the planned song no more in the library, if any
    };
    const Case cases[] = {
        {"a new song that sorts before them",
         [](songs::Songwindow& w) {
             // Ctrl+N starts a new song; its title sorts ahead of all four, so every existing
             // song's place in title order moves by one.
             QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
             QTest::keyClicks(w.titlefield, QStringLiteral("Abide With Me"));
             click(w.confirmbutt);
         },
         nullptr},
        {"a planned song renamed to sort after them",
         [](songs::Songwindow& w) {
             clickRow(w.Titles, rowOf(w.Titles, QStringLiteral("Be Still")));
             click(w.editbutt);
             shiftClick(w.titlefield);
             QTest::keyClicks(w.titlefield, QStringLiteral("Still, My Soul"));
             click(w.confirmbutt);
         },
         nullptr},
        {"a planned song deleted",
         [this](songs::Songwindow& w) {
             clickRow(w.Titles, rowOf(w.Titles, QStringLiteral("How Great Thou Art")));
             // Answers yes when the program asks to confirm the delete.
             seams.confirmation->answer = true;
             w.chooseMenuItem(QStringLiteral("songdelete"));
         },
         "How Great Thou Art"},
        {"a backup loaded, without one of them",
         [this](songs::Songwindow& w) {
             seams.confirmation->answer = true;
             w.chooseMenuItem(QStringLiteral("fileloadbackup"));
         },
         "Shine Jesus Shine"},
    };
    const char* const planned[] = {"Shine Jesus Shine", "Be Still", "How Great Thou Art"}; // slots 0 to 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        destroyAllWindows();
        // The backup is written first: three songs in reverse title order without Shine Jesus
        // Shine, so loading it both drops a planned song and reorders the rest. The full library
        // is then saved as the song file the program reads.
        std::vector<testlib::Song> backup = library();
        backup.pop_back(); // Shine Jesus Shine
        std::reverse(backup.begin(), backup.end());
        testlib::setLibrary(backup);
        BakupLyrics();
        testlib::setLibrary(library());
        saveLyrics();
        app::App app;
        app::mainwindow::get().show();
        app.Event_Open(); // reads the song file
        app::mainwindow& welcome = shown(app::mainwindow::get());

        // Planned, and handed to the projector desk; then the song window.
        click(welcome.meeting);
        meetings::meetingwindow& m = shown(meetings::meetingwindow::get());
        // Drags each planned title from the planner's song list into its slot; the assert ends the
        // case if the title is not listed.
        for (int slot = 0; slot < 3; ++slot) {
            const auto data = dragdrop::dragOf(m.box, rowOf(m.box, QLatin1String(planned[slot])));
            ASSERT_NE(data, nullptr);
            ASSERT_TRUE(dragdrop::dropOnto(&m, m.titledisplay(slot), *data));
        }
        click(m.probutt);
        projector::Pjwindow& desk = shown(projector::Pjwindow::get());
        // Escape closes the desk so the welcome window can open the song window; the desk is shown
        // again below to read its list after the change.
        QTest::keyClick(&desk, Qt::Key_Escape);
        click(shown(welcome).songs);
        songs::Songwindow& s = shown(songs::Songwindow::get());
        c.inSongWindow(s);
        click(s.cancel);

        // The desk's meeting list shows the songs planned.
        QStringList songsPlanned; // the words of the songs still in the library, in slot order
        // The expected desk list and printout: the planned songs' words in slot order, without the
        // song that is gone.
        for (const char* title : planned)
            if (!c.gone || qstrcmp(title, c.gone) != 0)
                songsPlanned.append(wordsOf(QLatin1String(title)));
        click(shown(welcome).StaticText7);
        shown(desk);
        QStringList onTheDesk;
        // Clicking a row puts its song in the desk's first part; the text before the first
        // carriage return is the song's first line, which here is its whole words.
        for (int r = 0; r < desk.ListBox1->rowCount(); ++r) {
            clickRow(desk.ListBox1, r);
            onTheDesk.append(desk.part(0)->value().section(QLatin1Char('\r'), 0, 0)); // its first line
        }
        EXPECT_EQ(onTheDesk, songsPlanned);
        QTest::keyClick(&desk, Qt::Key_Escape);

        // The planner's slots name them, with their keys and counts, and print their sheets.
        click(shown(welcome).meeting);
        shown(m);
        for (int slot = 0; slot < 3; ++slot) {
            const QString title = QLatin1String(planned[slot]);
            // A slot whose song left the library shows the empty-slot prompt instead of a
            // reference.
            if (c.gone && title == QLatin1String(c.gone)) {
                EXPECT_EQ(m.titledisplay(slot)->text(), QStringLiteral("Drop Title Here"));
                continue;
            }
            const QString reference = m.titledisplay(slot)->text();
            // Compared by words, because the slot's number may rightly have changed with the
            // library's order.
            EXPECT_EQ(songOf(reference), wordsOf(title)) << reference.toStdString();
            const int song = platform::numbers::leadingInt(reference);
            // Key and sung count are read only when the number names a song; otherwise the words
            // check above has already failed.
            if (isSongIndex(song)) {
                EXPECT_EQ(m.keydisplay(slot)->text(), lyrics(fKey, song));
                EXPECT_EQ(m.sung(slot)->text(), lyrics(fSung, song));
            }
        }
        // Collects each printed text containing "Words of ", one for each song sheet, in print
        // order.
        const QStringList printed =
            printedTexts([&] { m.chooseMenuItem(QStringLiteral("printohps")); }, QStringLiteral("Words of "));
        EXPECT_EQ(printed, songsPlanned);
    }
}

// A plan kept as "Unsaved meeting.lst" when the program ended without asking, loaded after the song
// window changed the library: its slots name the songs planned, and a song gone is told.
TEST_F(PlannedSongsTest, AKeptPlanLoadedAfterTheLibraryChangedNamesTheSongsPlanned)
{
    const char* const planned[] = {"Shine Jesus Shine", "Be Still", "How Great Thou Art"}; // slots 0 to 2
    testlib::setLibrary(library());
    saveLyrics();
    {
        app::App app;
        app::mainwindow::get().show();
        app.Event_Open();
        click(shown(app::mainwindow::get()).meeting);
        meetings::meetingwindow& m = shown(meetings::meetingwindow::get());
        for (int slot = 0; slot < 3; ++slot) {
            const auto data = dragdrop::dragOf(m.box, rowOf(m.box, QLatin1String(planned[slot])));
            ASSERT_NE(data, nullptr);
            ASSERT_TRUE(dragdrop::dropOnto(&m, m.titledisplay(slot), *data));
        }
        // Emits the application's aboutToQuit signal directly, as an ending without asking would,
        // so the program keeps the plan under that name before this App ends with the scope.
        ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    }
    ASSERT_TRUE(QFile::exists(appPath(QStringLiteral("Unsaved meeting.lst"))));

    // A fresh start: the windows go, and the song file and the kept plan are read again.
    destroyAllWindows();
    app::App app;
    app::mainwindow::get().show();
    app.Event_Open();
    app::mainwindow& welcome = shown(app::mainwindow::get());
    // Start-up messages are cleared so that only the load's message is compared.
    seams.messages->shown.clear();
    click(welcome.songs);
    songs::Songwindow& s = shown(songs::Songwindow::get());
    // Adding Abide With Me ahead of them and deleting How Great Thou Art moves every remaining
    // song and removes one planned song before the kept plan is read.
    QTest::keyClick(&s, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClicks(s.titlefield, QStringLiteral("Abide With Me"));
    click(s.confirmbutt);
    clickRow(s.Titles, rowOf(s.Titles, QStringLiteral("How Great Thou Art")));
    seams.confirmation->answer = true;
    s.chooseMenuItem(QStringLiteral("songdelete"));
    click(s.cancel);

    click(shown(welcome).meeting);
    meetings::meetingwindow& m = shown(meetings::meetingwindow::get());
    // The file dialog seam hands this path to the load.
    seams.fileDialogs->names.push_back(appPath(QStringLiteral("Unsaved meeting.lst")));
    m.chooseMenuItem(QStringLiteral("FileLoadList"));
    EXPECT_EQ(songOf(m.titledisplay(0)->text()), wordsOf(QStringLiteral("Shine Jesus Shine")));
    EXPECT_EQ(songOf(m.titledisplay(1)->text()), wordsOf(QStringLiteral("Be Still")));
    // The deleted song's slot is left empty, and a single message names the list and the song.
    EXPECT_EQ(m.titledisplay(2)->text(), QStringLiteral("Drop Title Here"));
    EXPECT_EQ(seams.messages->shown,
              QStringList(QStringLiteral("Sorry, the library no longer holds these songs of the list Unsaved "
                                         "meeting.lst, so their slots are left empty:\nHow Great Thou Art")));
}
