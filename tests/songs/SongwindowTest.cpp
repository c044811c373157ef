/*
 * Checks the song window against a small fixture library that is rebuilt before each test: how it
 * is built, its list and display, the chord toggle, Edit Mode and Safe Mode, typing stored into
 * the song record, writing of the song file and its backup, file drops, keys, navigation, and
 * empty or out-of-range song indexes. Each test gets the window through shown(), drives it with
 * clicks and keys, and then reads back both the widgets and the library. The library is read
 * through lyrics(field, index), alongside shared state such as current, SongHasChanged, windowflag
 * and fault. Files the window writes land in the app path, and wrote() removes them, so each later
 * check sees only a new writing.
 */
#include "WindowTest.h"

#include "ChordLines.h"

#include "Library.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QUrl>

using namespace SVmodule;

namespace {

// The carriage return that the library stores as its line end; the lyrics field shows each one as
// a new line.
const QString CR(QChar(13));

// One fixture song as a test writes it. chords defaults to "?", which is shorter than the three
// characters Safe Mode keeps, so a song left at the default gets a chord version made from its
// words on its next Safe Mode.
struct Song
{
    QString title, key, words, chords = QStringLiteral("?");
};

// The fixture gives each test the four songs below in the order given, not in title order, so a
// test can tell whether Safe Mode sorted the library.
class SongwindowTest : public WindowTest
{
protected:
    // Song 0 has the short "?" chord version, song 1 a full one, and song 2 none at all; row 2 is
    // "Be Still" and row 3 is "10,000 Reasons".
    SongwindowTest()
    {
        setLibrary({
            {"Shine Jesus Shine", "A", "Lord the light\rof your love", "?"},
            {"amazing grace", "G", "Amazing grace\rhow sweet", "G\rAmazing grace\rC\rhow sweet"},
            {"Be Still", "Eb", "Be still", ""},
            {"10,000 Reasons", "G", "Bless the Lord", "?"},
        });
    }
    // Songs in the "A list", of the type "Praise", song i sung i times.
    static void setLibrary(const std::vector<Song>& list)
    {
        std::vector<testlib::Song> library;
        // The index becomes the times-sung count, so song 2 is sung "2", and typing "7" at the end
        // of its field stores "27".
        for (size_t i = 0; i < list.size(); ++i) {
            const Song& s = list[i];
            library.push_back(testlib::Song(s.title, s.key, s.words, QStringLiteral("Author Unknown"),
                                            s.chords, QStringLiteral("No CCLi id"), QString::number(i))
                                  .inList(QStringLiteral("A list"))
                                  .ofType(QStringLiteral("Praise")));
        }
        // This replaces the whole library, so a test that calls it must do so before shown() for
        // the list to show the new songs.
        testlib::setLibrary(library);
    }

    // The window on show and in front, as after the "Songs" launcher, with its list filled.
    songs::Songwindow& shown()
    {
        // get() returns the window the tests share, so its state carries over between calls within
        // one test.
        songs::Songwindow& w = songs::Songwindow::get();
        // popup() fills the title list; get() alone leaves it empty, as
        // IsBuiltWithItsControlsInPlace checks.
        w.popup();
        // ::shown is called on its own elsewhere to bring the window back to the front after
        // leaveFront, which runs the window's activation again.
        return ::shown(w);
    }

    // Reads through the window's own fieldText, which keeps CR line ends, while toPlainText shows
    // new lines instead.
    static QString lyricsText(songs::Songwindow& w) { return w.fieldText(w.LyricsField); }

    // Drags the file over the lyrics field and lets go, as a person would. Returns whether the
    // field took the drag.
    static bool dropFile(songs::Songwindow& w, const QString& path)
    {
        // A URL list is what the drag carries, as a file dragged from the desktop would.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QWidget* target = w.LyricsField->viewport();
        // The enter event comes first; whether the field accepts it is the value returned and
        // checked by the tests.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // The drop is sent even after a refused enter, so a refused file must also leave the words
        // untouched, as OnlySmallPlainTextFilesAreTaken checks.
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return enter.isAccepted();
    }

    // The Edit Mode field colour, compared exactly on the Base role.
    static bool isPink(QWidget* w) { return w->palette().color(QPalette::Base) == QColor(255, 169, 178); }

    // Whether the window wrote the song file ("lyrics6.svd") or its backup ("lybak6.svd") since
    // the last look; the file is taken away, so the next look sees only a new writing.
    bool wrote(const QString& name) { return QFile::exists(appPath(name)) && QFile::remove(appPath(name)); }
    // wrote() is true only when the file exists and was removed, so a second call with no new
    // writing in between returns false.
    bool wroteSongFile() { return wrote(QStringLiteral("lyrics6.svd")); }
    bool wroteBackup() { return wrote(QStringLiteral("lybak6.svd")); }
};

} // namespace

TEST_F(SongwindowTest, IsBuiltWithItsControlsInPlace)
{
    songs::Songwindow& w = songs::Songwindow::get();
    // get() alone already gives a visible window, and closing it hides it rather than destroying
    // it.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Selvane - Song Window"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.hideOnClose());

    // Each entry gives a control's object name, its geometry, and its text or title.
    const std::vector<ExpectedControl> controls = {
        {"titlefield", {17, 36, 322, 22}, ""},
        {"keyfield", {355, 36, 50, 22}, ""},
        {"LyricsField", {16, 81, 389, 378}, ""},
        {"copyrightField", {77, 470, 328, 21}, "Author unknown"},
        {"cclifield", {421, 328, 106, 21}, "ccli id"},
        {"sungfield", {491, 281, 36, 21}, "0"},
        {"splitfield", {497, 36, 30, 22}, "40"},
        {"confirmbutt", {424, 130, 100, 22}, "Safe Mode"},
        {"editbutt", {424, 93, 100, 22}, "&Edit Mode"},
        {"chordButt", {153, 509, 100, 22}, "Show Chords"},
        {"cancel", {291, 509, 100, 22}, "Close"},
        {"personelbutt", {546, 509, 45, 22}, "&P"},
        {"meetingbutt", {606, 509, 45, 22}, "&M"},
        {"rotabutt", {666, 509, 45, 22}, "&R"},
        {"bakbutt", {16, 509, 100, 22}, "Auto bakup ON"},
        {"calbutt", {727, 509, 45, 22}, "&C"},
        {"listfield", {459, 187, 68, 21}, "A list"},
        {"typefield", {459, 220, 68, 21}, "Any"},
        {"listbutt", {556, 30, 99, 22}, "Every song"},
        {"typebutt", {664, 30, 99, 22}, "Select Type"},
        {"GroupBox1", {414, 73, 120, 89}, "Editing"},
        {"GroupBox2", {546, 11, 226, 48}, "Library Filter"},
        {"Titles", {546, 65, 226, 425}, "Library"},
        {"Report", {414, 371, 120, 120}, "Reports"},
        {"GroupBox3", {414, 166, 120, 89}, "Filter Settings"},
        {"GroupBox4", {414, 260, 120, 99}, "CCLi Info"},
        {"checkbutt", {421, 509, 105, 22}, "Check Songs"},
        {"Line1", {372, 74, 1, 391}, ""},
        {"label_2", {17, 17, 70, 20}, "Song Title:"},
        {"label_3", {16, 62, 45, 20}, "Lyrics:"},
        {"label_4", {16, 470, 70, 20}, "Copyright:"},
        {"label_5", {356, 17, 30, 20}, "Key:"},
        {"label_6", {61, 62, 341, 20}, "Don't add chords to this display..."},
        {"label_10", {421, 188, 29, 20}, "List:"},
        {"label_11", {421, 221, 35, 20}, "Type:"},
        {"label_12", {421, 308, 35, 20}, "CCLI:"},
        {"label_13", {417, 282, 70, 20}, "Sung count:"},
        {"label_14", {424, 37, 68, 20}, "OHP split at"},
    };
    expectControls(w, controls);
    // These label numbers have no label at all, while label 6 is the hint over the lyrics field.
    for (int missing : {0, 1, 7, 8, 9})
        EXPECT_EQ(w.label(missing), nullptr);
    EXPECT_EQ(w.label(6)->textFormat(), Qt::PlainText);
    // No popup() has run yet, so the list and the four context menus are still empty.
    EXPECT_EQ(w.Titles->rowCount(), 0);
    for (shell::ContextMenu* menu : {w.listCM, w.typeCM, w.listfieldCM, w.typefieldCM})
        EXPECT_EQ(menu->rowCount(), 0);
    EXPECT_EQ(w.splitfield->toolTip(), QStringLiteral("changes the split point for OHPs. See help file."));
    EXPECT_EQ(w.Report->palette().color(QPalette::Base), QColor(204, 204, 204));
    EXPECT_EQ(w.Report->palette().color(QPalette::Text), QColor(45, 45, 45));
    EXPECT_EQ(w.Line1->palette().color(QPalette::Window), QColor(255, 6, 6));
    EXPECT_EQ(w.lyricsFont(), QStringLiteral("courier"));
    EXPECT_EQ(w.lyricsSize(), 14);
    EXPECT_EQ(w.LyricsField->font().pixelSize(), 14);
    EXPECT_EQ(w.titlefield->font().pixelSize(), 12);

    // Browse mode.
    for (QLineEdit* f : {w.titlefield, w.keyfield, w.copyrightField, w.cclifield, w.sungfield, w.splitfield})
        EXPECT_TRUE(f->isReadOnly()) << f->objectName().toStdString();
    EXPECT_TRUE(w.LyricsField->isReadOnly());
    EXPECT_FALSE(w.listfield->isEnabled());
    // The list field is disabled but not read-only, while the type field is both; Edit Mode
    // enables both.
    EXPECT_FALSE(w.listfield->isReadOnly());
    EXPECT_FALSE(w.typefield->isEnabled());
    EXPECT_TRUE(w.typefield->isReadOnly());
    EXPECT_FALSE(w.confirmbutt->isEnabled());
    EXPECT_FALSE(w.typebutt->isEnabled());
    EXPECT_FALSE(w.Line1->isVisibleTo(&w));
    EXPECT_FALSE(w.chordButt->isChecked());
    EXPECT_FALSE(w.bakbutt->isChecked());
}

TEST_F(SongwindowTest, CanBeEnlargedButNotMadeSmaller)
{
    songs::Songwindow& w = shown();
    // The window opens 46 pixels down.
    EXPECT_EQ(w.pos().y(), 46);
    w.resize(400, 300);
    ASSERT_TRUE(laidOut(w));
    // Resized to 400 by 300, the central area still keeps at least 792 by 543.
    EXPECT_GE(w.centralWidget()->width(), 792);
    EXPECT_GE(w.centralWidget()->height(), 543);
    w.resize(1000, 800);
    ASSERT_TRUE(laidOut(w));
    // Once enlarged, the central area takes the whole window less the menu bar.
    EXPECT_EQ(w.centralWidget()->size(), QSize(1000, 800 - w.menuBar()->height()));
    // The controls keep their places and sizes when the window grows.
    EXPECT_EQ(w.Titles->geometry(), QRect(546, 65, 226, 425));
}

TEST_F(SongwindowTest, ListsOneRowPerSongAndShowsTheChosenSong)
{
    // The second song has an empty title and gives the row "1 ": each row is the index, a space
    // and the title.
    setLibrary({{"Shine", "A", "w0"}, {"", "B", "w1"}, {"100 Years", "C", "w2"}});
    songs::Songwindow& w = shown();
    EXPECT_EQ(w.Titles->rows(), QStringList({"0 Shine", "1 ", "2 100 Years"}));
    EXPECT_EQ(w.Titles->listIndex(), -1);
    // No row is selected, yet the fields already show song 0.
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Shine")); // song 0 while no row is chosen

    clickRow(w.Titles, 2);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("100 Years"));
    EXPECT_EQ(w.keyfield->text(), QStringLiteral("C"));
    clickRow(w.Titles, 1);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(w.titlefield->text(), QString());
    EXPECT_EQ(lyricsText(w), QStringLiteral("w1"));
    // No control keeps the focus after a row is clicked.
    EXPECT_EQ(QApplication::focusWidget(), nullptr); // typed keys go to the window, not to a control
}

TEST_F(SongwindowTest, DisplayPutsEveryFieldOfTheSongOnShow)
{
    songs::Songwindow& w = shown();
    // The test writes to the record directly, then asks display() to show the song at current.
    current = 1;
    lyrics(fCopyright, 1) = QStringLiteral("(c) Newton");
    lyrics(fCcli, 1) = QStringLiteral("22025");
    lyrics(fSung, 1) = QStringLiteral("12");
    lyrics(fOhpSplit, 1) = QStringLiteral("35");
    w.display();
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("amazing grace"));
    EXPECT_EQ(w.keyfield->text(), QStringLiteral("G"));
    EXPECT_EQ(w.LyricsField->toPlainText(),
              QStringLiteral("Amazing grace\nhow sweet")); // CR shown as new lines
    EXPECT_EQ(w.copyrightField->text(), QStringLiteral("(c) Newton"));
    EXPECT_EQ(w.listfield->text(), QStringLiteral("A list"));
    EXPECT_EQ(w.typefield->text(), QStringLiteral("Praise"));
    EXPECT_EQ(w.cclifield->text(), QStringLiteral("22025"));
    EXPECT_EQ(w.sungfield->text(), QStringLiteral("12"));
    EXPECT_EQ(w.splitfield->text(), QStringLiteral("35"));
}

TEST_F(SongwindowTest, ChordToggleShowsAndEditsTheChordVersion)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 1);
    click(w.chordButt);
    EXPECT_TRUE(w.chordButt->isChecked());
    EXPECT_EQ(w.chordButt->text(), QStringLiteral("Hide Chords"));
    EXPECT_EQ(w.label(6)->text(), QStringLiteral("Any editing here will affect the chords display only"));
    EXPECT_EQ(lyricsText(w), lyrics(fChords, 1));

    click(w.editbutt);
    w.LyricsField->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.LyricsField, "!");
    // Typing while the chords are on show goes into the chord version only; the words stay as they
    // were.
    EXPECT_EQ(lyrics(fChords, 1), QStringLiteral("G\rAmazing grace\rC\rhow sweet!"));
    EXPECT_EQ(lyrics(fWords, 1), QStringLiteral("Amazing grace\rhow sweet"));

    click(w.chordButt);
    EXPECT_EQ(w.chordButt->text(), QStringLiteral("Show Chords"));
    EXPECT_EQ(w.label(6)->text(), QStringLiteral("Don't add chords to this display..."));
    EXPECT_EQ(lyricsText(w), lyrics(fWords, 1));
}

// A chord line wider than the field runs on to the right under a scroll bar, so that its chords
// stand over their syllables on screen; the words wrap at the field's width.
TEST_F(SongwindowTest, AChordLineNeverWrapsOnScreenWhileWordsDo)
{
    const WideChordPair& wide = wideChordPair();
    // The chord version is the wide chord line, a CR, and then the lyric line it sits over.
    setLibrary({{"Amazing Grace", "G", wide.lyrics, wide.chords + CR + wide.lyrics}});
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 0);
    // Both passes run on the same window: the first browses, the second is in Edit Mode.
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "browsing");
        if (editing)
            click(w.editbutt);
        click(w.chordButt); // chords
        expectChordOverItsSyllable(w.LyricsField);

        click(w.chordButt); // words
        expectWordsWrapped(w.LyricsField);
    }
}

// The two toggles act on their state however it changes: the program setting it, a toggle of its
// own, Space, or a screen reader's "Toggle", which comes without a click. What is typed next goes
// into the text on show.
TEST_F(SongwindowTest, TheTogglesActOnTheirStateHoweverItChanges)
{
    // Each pair is a label for the trace and a way to flip a checkable button.
    for (const auto& [way, change] : waysToToggle()) {
        SCOPED_TRACE(way);
        songs::Songwindow& w = shown();
        clickRow(w.Titles, 1);
        click(w.editbutt);
        change(w.chordButt);
        EXPECT_EQ(w.chordButt->text(), QStringLiteral("Hide Chords"));
        EXPECT_EQ(w.label(6)->text(), QStringLiteral("Any editing here will affect the chords display only"));
        EXPECT_EQ(lyricsText(w), lyrics(fChords, 1));
        change(w.chordButt);
        EXPECT_FALSE(w.chordButt->isChecked());
        EXPECT_EQ(w.chordButt->text(), QStringLiteral("Show Chords"));
        EXPECT_EQ(w.label(6)->text(), QStringLiteral("Don't add chords to this display..."));
        EXPECT_EQ(lyricsText(w), lyrics(fWords, 1));
        w.LyricsField->moveCursor(QTextCursor::End);
        QTest::keyClicks(w.LyricsField, "!");
        EXPECT_EQ(lyrics(fWords, 1), QStringLiteral("Amazing grace\rhow sweet!"));
        EXPECT_EQ(lyrics(fChords, 1), QStringLiteral("G\rAmazing grace\rC\rhow sweet"));
        click(w.confirmbutt);
        // The fixture is built once for the whole loop, so each pass puts the words back for the
        // next one.
        lyrics(fWords, 1) = QStringLiteral("Amazing grace\rhow sweet");

        change(w.bakbutt);
        EXPECT_EQ(w.bakbutt->text(), QStringLiteral("Auto bakup OFF"));
        change(w.bakbutt);
        EXPECT_EQ(w.bakbutt->text(), QStringLiteral("Auto bakup ON"));
    }
}

TEST_F(SongwindowTest, ActivationBringsCurrentBackIntoTheLibraryAndShowsTheFaultList)
{
    songs::Songwindow& w = shown();
    // Nine is out of range for four songs (indexes 0 to 3); activation brings current back to 3,
    // the last song.
    current = 9; // a member card index left by the members window
    ::shown(w);
    EXPECT_EQ(current, 3);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("10,000 Reasons"));
    EXPECT_EQ(w.report(), QStringLiteral("Reports"));

    w.setReport(QStringLiteral("a check report"));
    ::shown(w);
    EXPECT_EQ(w.report(), QStringLiteral("a check report")); // an empty fault list leaves it

    // The fault list holds CR-ended lines; the report shows them after "Check these songs:" and a
    // CR.
    fault = QStringLiteral("2") + CR + QStringLiteral("3 in the chords") + CR;
    ::shown(w);
    EXPECT_EQ(w.report(), QStringLiteral("Check these songs:\r2\r3 in the chords\r"));
}

// Coming back to the window leaves the words where the person left them (scrolled down, the caret
// on a line, no longer selected) when the song is as it was, and shows what another window changed
// in it.
TEST_F(SongwindowTest, ComingBackKeepsTheWordsWhereTheyWereAndShowsChangesMadeElsewhere)
{
    QString words;
    // Eighty lines make the lyrics field long enough to scroll.
    for (int line = 1; line <= 80; ++line)
        words += QStringLiteral("Verse line %1").arg(line) + CR;
    lyrics(fWords, 0) = words;
    songs::Songwindow& w = shown();
    current = 0;
    w.display();
    QScrollBar* scroll = w.LyricsField->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 10);
    scroll->setValue(scroll->maximum() - 3);
    QTextCursor caret = w.LyricsField->textCursor();
    // The selection runs from 190 to 200, leaving the caret at 200.
    caret.setPosition(190);
    caret.setPosition(200, QTextCursor::KeepAnchor);
    w.LyricsField->setTextCursor(caret);
    // Setting the text cursor can scroll to the caret, so the scroll value is set again
    // afterwards.
    scroll->setValue(scroll->maximum() - 3);

    leaveFront(w);
    ::shown(w);
    EXPECT_EQ(scroll->value(), scroll->maximum() - 3);
    EXPECT_EQ(w.LyricsField->textCursor().position(), 200);
    // The caret stays at 200, but the selection is gone once the window is back.
    EXPECT_FALSE(w.LyricsField->textCursor().hasSelection());
    EXPECT_EQ(lyricsText(w), words);

    leaveFront(w);
    lyrics(fWords, 0) = QStringLiteral("New words") + CR + QStringLiteral("second line");
    lyrics(fKey, 0) = QStringLiteral("Bb");
    ::shown(w);
    EXPECT_EQ(w.LyricsField->toPlainText(), QStringLiteral("New words\nsecond line"));
    EXPECT_EQ(w.keyfield->text(), QStringLiteral("Bb"));
    // Changed words start again at the top.
    EXPECT_EQ(scroll->value(), 0);
}

TEST_F(SongwindowTest, ReportPaneShiftClick)
{
    songs::Songwindow& w = shown();
    // A plain click on the report leaves it as it is; only a shift-click puts "Nothing to report".
    click(w.Report->viewport());
    EXPECT_EQ(w.report(), QStringLiteral("Reports"));
    shiftClick(w.Report->viewport());
    EXPECT_EQ(w.report(), QStringLiteral("Nothing to report"));
}

TEST_F(SongwindowTest, SavesOnDeactivationAndCloseOnlyWhenTheLibraryChanged)
{
    songs::Songwindow& w = shown();
    leaveFront(w);
    w.close();
    // With SongHasChanged false, neither leaving the front nor closing writes the song file.
    EXPECT_FALSE(wroteSongFile());

    songs::Songwindow& again = shown();
    SongHasChanged = true;
    leaveFront(again);
    // The file opens with "3", the last index of the four songs (the library loops run to songs
    // inclusive), and then song 0's title and key, one per line.
    EXPECT_TRUE(readFile(QStringLiteral("lyrics6.svd")).startsWith("3\nShine Jesus Shine\nA\n"));
    EXPECT_TRUE(wroteSongFile());
    // The writing clears the flag, so leaving the front again writes nothing.
    EXPECT_FALSE(SongHasChanged);
    leaveFront(::shown(again));
    EXPECT_FALSE(wroteSongFile()); // written once
    SongHasChanged = true;
    again.close();
    EXPECT_TRUE(wroteSongFile());
    EXPECT_FALSE(SongHasChanged);
    // The save writes only the song file, never the backup.
    EXPECT_FALSE(wroteBackup());
}

TEST_F(SongwindowTest, CloseBoxHidesTheWindowAndKeepsTheEditInProgress)
{
    songs::Songwindow& w = shown();
    click(w.editbutt);
    QTest::keyClicks(w.titlefield, "x");
    w.close();
    // Closing hides the window without destroying it, and the edit stays open.
    ASSERT_TRUE(songs::Songwindow::exists());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.confirmbutt->isEnabled());
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Shine Jesus Shinex"));
}

// However the window stops editing, the song typed so far is marked for saving: the window's own
// saves write it at once, and a window hidden while another has the front leaves it to the next
// writing of the song file.
TEST_F(SongwindowTest, EveryWayOutOfAnEditMarksTheSongForSaving)
{
    // inFront false means the window leaves the front before the typing; written says whether
    // leaving makes the window write the song file.
    struct Case
    {
        const char* way;
        std::function<void(songs::Songwindow&)> leave;
        bool inFront; // while the song is typed
        bool written; // by the window itself
    };
    const Case cases[] = {
        {"close box", [](songs::Songwindow& w) { w.close(); }, true, true},
        {"another window in front", [](songs::Songwindow& w) { leaveFront(w); }, true, true},
        {"hidden", [](songs::Songwindow& w) { w.hide(); }, false, false},
    };
    for (const Case& c : cases) {
        songs::Songwindow& w = shown();
        clickRow(w.Titles, 2);
        click(w.editbutt);
        // Removes the backup that Edit Mode wrote, so it does not linger into later cases.
        wroteBackup();
        SongHasChanged = false;
        if (!c.inFront)
            leaveFront(w);
        w.LyricsField->setFocus();
        w.LyricsField->moveCursor(QTextCursor::End);
        QTest::keyClick(w.LyricsField, Qt::Key_Return);
        QTest::keyClicks(w.LyricsField, c.way);
        // Typing stores into the record but does not mark the library; marking happens when the
        // edit stops.
        EXPECT_FALSE(SongHasChanged) << c.way; // stored, and saved once the edit stops
        c.leave(w);
        EXPECT_EQ(lyrics(fWords, 2), QStringLiteral("Be still\r") + QLatin1String(c.way)) << c.way;
        EXPECT_EQ(wroteSongFile(), c.written) << c.way;
        // When the window did not write the file itself, the mark is left for the next writing.
        EXPECT_EQ(SongHasChanged, !c.written) << c.way;

        // Back in front and stopping again with nothing more typed marks nothing.
        ::shown(w);
        SongHasChanged = false;
        c.leave(w);
        EXPECT_FALSE(SongHasChanged) << c.way;
        EXPECT_FALSE(wroteSongFile()) << c.way;
        // Coming back to the front keeps Edit Mode on: Safe Mode is still enabled.
        EXPECT_TRUE(shown().confirmbutt->isEnabled()) << c.way; // the edit goes on when the window is back
        // Puts the words back, closes the edit with Safe Mode, then clears the mark and any
        // written file, so the next case starts from the fixture.
        lyrics(fWords, 2) = QStringLiteral("Be still");
        click(w.confirmbutt);
        SongHasChanged = false;
        wroteSongFile();
    }

    // An edit in which nothing changed marks nothing.
    songs::Songwindow& w = shown();
    click(w.editbutt);
    QTest::keyClicks(w.titlefield, "x");
    // The title is typed into and then put back, so it ends equal to what it was.
    QTest::keyClick(w.titlefield, Qt::Key_Backspace);
    w.close();
    EXPECT_FALSE(SongHasChanged);
    EXPECT_FALSE(wroteSongFile());
}

TEST_F(SongwindowTest, EditModeUnlocksTheFieldsAndBacksUp)
{
    songs::Songwindow& w = shown();
    // Edit Mode shows the lyrics at 14 pixels even after the size is set to 24.
    w.setLyricsSize(24);
    // Set beforehand so the test can see Edit Mode clear it.
    w.titlehaschanged = true;
    click(w.editbutt);

    for (QLineEdit* f :
         {w.titlefield, w.keyfield, w.copyrightField, w.cclifield, w.sungfield, w.splitfield}) {
        EXPECT_FALSE(f->isReadOnly()) << f->objectName().toStdString();
        EXPECT_TRUE(isPink(f)) << f->objectName().toStdString();
    }
    EXPECT_FALSE(w.LyricsField->isReadOnly());
    EXPECT_TRUE(isPink(w.LyricsField));
    EXPECT_TRUE(w.listfield->isEnabled() && isPink(w.listfield));
    EXPECT_TRUE(w.typefield->isEnabled() && isPink(w.typefield));
    EXPECT_FALSE(w.editbutt->isEnabled());
    EXPECT_TRUE(w.confirmbutt->isEnabled());
    for (QWidget* off :
         {static_cast<QWidget*>(w.cancel), static_cast<QWidget*>(w.Titles), static_cast<QWidget*>(w.listbutt),
          static_cast<QWidget*>(w.personelbutt), static_cast<QWidget*>(w.meetingbutt),
          static_cast<QWidget*>(w.rotabutt), static_cast<QWidget*>(w.calbutt)})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w.checkbutt->isEnabled());
    EXPECT_TRUE(w.chordButt->isEnabled());
    EXPECT_TRUE(w.Line1->isVisible());
    EXPECT_EQ(w.LyricsField->font().pixelSize(), 14);
    EXPECT_EQ(w.report(), QStringLiteral("The red line is the OHP maximum width."));
    EXPECT_EQ(QApplication::focusWidget(), w.titlefield);
    // 1 is the title field's focus code, as the typing test below shows.
    EXPECT_EQ(windowflag, 1);
    EXPECT_FALSE(w.titlehaschanged);
    // The backup holds the library as it stood when the edit began.
    EXPECT_TRUE(readFile(QStringLiteral("lybak6.svd")).startsWith("3\nShine Jesus Shine\n"));
    EXPECT_TRUE(wroteBackup());
    EXPECT_FALSE(wroteSongFile());
}

TEST_F(SongwindowTest, AutoBackupButtonTurnsTheBackupOff)
{
    songs::Songwindow& w = shown();
    click(w.bakbutt);
    EXPECT_EQ(w.bakbutt->text(), QStringLiteral("Auto bakup OFF"));
    click(w.editbutt);
    // With the backup OFF, Edit Mode writes no backup; Safe Mode then ends the edit so Edit Mode
    // can be clicked again.
    EXPECT_FALSE(wroteBackup());
    click(w.confirmbutt);
    click(w.bakbutt);
    EXPECT_EQ(w.bakbutt->text(), QStringLiteral("Auto bakup ON"));
    click(w.editbutt);
    EXPECT_TRUE(wroteBackup());
}

TEST_F(SongwindowTest, TypingInEachFieldStoresIntoTheSongOnShow)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 2);
    click(w.editbutt);

    struct Case
    {
        QLineEdit* field;
        int recordField;
        const char* typed;
        QString stored;
        // The value windowflag takes while this field has the focus; the split field shares 2 with
        // the key field, and the lyrics field uses 3.
        int focusCode;
    };
    const std::vector<Case> cases = {
        {w.titlefield, fTitle, " and know", "Be Still and know", 1},
        {w.keyfield, fKey, "m", "Ebm", 2},
        {w.copyrightField, fCopyright, " 1986", "Author Unknown 1986", 4},
        {w.cclifield, fCcli, "!", "No CCLi id!", 5},
        {w.sungfield, fSung, "7", "27", 6},
        {w.splitfield, fOhpSplit, "", "40", 2},
    };
    for (const Case& c : cases) {
        c.field->setFocus();
        c.field->end(false);
        QTest::keyClicks(c.field, c.typed);
        EXPECT_EQ(lyrics(c.recordField, 2), c.stored) << c.field->objectName().toStdString();
        EXPECT_EQ(windowflag, c.focusCode) << c.field->objectName().toStdString();
    }
    // The split field holds two characters at most: "40" takes no more.
    QTest::keyClick(w.splitfield, Qt::Key_Backspace);
    QTest::keyClicks(w.splitfield, "56");
    EXPECT_EQ(lyrics(fOhpSplit, 2), QStringLiteral("45"));

    w.LyricsField->setFocus();
    w.LyricsField->moveCursor(QTextCursor::End);
    QTest::keyClick(w.LyricsField, Qt::Key_Return);
    QTest::keyClicks(w.LyricsField, "and know");
    EXPECT_EQ(lyrics(fWords, 2), QStringLiteral("Be still\rand know")); // CR in the library
    EXPECT_EQ(windowflag, 3);
    // The other songs keep their sung counts, which equal their indexes.
    for (int other : {0, 1, 3})
        EXPECT_EQ(lyrics(fSung, other), QString::number(other));
}

TEST_F(SongwindowTest, BrowseModeStoresNothing)
{
    songs::Songwindow& w = shown();
    // In browse mode the fields are read-only, so the typed keys reach neither the fields nor the
    // record.
    QTest::keyClicks(w.titlefield, "xyz");
    QTest::keyClicks(w.LyricsField, "xyz");
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("Shine Jesus Shine"));
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("Lord the light\rof your love"));
}

TEST_F(SongwindowTest, KeyFiltersOfTheFields)
{
    songs::Songwindow& w = shown();
    click(w.editbutt);
    w.titlefield->end(false);
    QTest::keyClick(w.titlefield, Qt::Key_Return);
    QTest::keyClick(w.titlefield, Qt::Key_Escape);
    // Return and Escape in the title field neither change the title nor mark it as changed.
    EXPECT_FALSE(w.titlehaschanged);
    QTest::keyClicks(w.titlefield, "*");
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("Shine Jesus Shine*"));
    EXPECT_TRUE(w.titlehaschanged);

    w.LyricsField->moveCursor(QTextCursor::End);
    // The lyrics field drops "*", while the title field takes it.
    QTest::keyClicks(w.LyricsField, "a*b");
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("Lord the light\rof your loveab"));

    // The key field takes three characters; pasting more is held back as well.
    w.keyfield->setFocus();
    w.keyfield->end(false);
    // "A" and "bm" fill the three characters, and "xx" is refused.
    QTest::keyClicks(w.keyfield, "bmxx");
    EXPECT_EQ(lyrics(fKey, 0), QStringLiteral("Abm"));
    QApplication::clipboard()->setText(QStringLiteral("Long"));
    w.keyfield->paste();
    EXPECT_EQ(w.keyfield->text(), QStringLiteral("Abm"));
}

TEST_F(SongwindowTest, TextPutInByTheProgramIsShownWholeAndCanBeShortened)
{
    lyrics(fKey, 0) = QStringLiteral("Abm7");
    lyrics(fSung, 0) = QStringLiteral("12345");
    songs::Songwindow& w = shown();
    EXPECT_EQ(w.keyfield->text(), QStringLiteral("Abm7"));
    EXPECT_EQ(w.sungfield->text(), QStringLiteral("12345"));
    click(w.editbutt);
    w.keyfield->setFocus();
    w.keyfield->end(false);
    QTest::keyClicks(w.keyfield, "x");
    // Text set by the program may be longer than a typed entry could be; typing onto it is
    // refused, but Backspace shortens it and stores the shorter text.
    EXPECT_EQ(w.keyfield->text(), QStringLiteral("Abm7"));
    QTest::keyClick(w.keyfield, Qt::Key_Backspace);
    EXPECT_EQ(lyrics(fKey, 0), QStringLiteral("Abm"));
}

TEST_F(SongwindowTest, ShiftClickEmptiesAField)
{
    songs::Songwindow& w = shown();
    // Browsing: only the display is emptied, and the next display shows the song again.
    for (QWidget* f : {static_cast<QWidget*>(w.titlefield), static_cast<QWidget*>(w.keyfield),
                       static_cast<QWidget*>(w.copyrightField), static_cast<QWidget*>(w.cclifield),
                       static_cast<QWidget*>(w.splitfield)})
        shiftClick(f);
    shiftClick(w.LyricsField->viewport());
    // Browsing: shift-click empties only the display, and the record keeps the title.
    EXPECT_EQ(w.titlefield->text(), QString());
    EXPECT_EQ(w.splitfield->text(), QString());
    EXPECT_EQ(lyricsText(w), QString());
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("Shine Jesus Shine"));
    w.display();
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Shine Jesus Shine"));

    // The times-sung field is not emptied by a click.
    shiftClick(w.sungfield);
    // Song 0 is sung "0", and the field keeps it after a shift-click.
    EXPECT_EQ(w.sungfield->text(), QStringLiteral("0"));

    // Editing: the song's fields are emptied too.
    click(w.editbutt);
    shiftClick(w.titlefield);
    shiftClick(w.LyricsField->viewport());
    shiftClick(w.cclifield);
    EXPECT_EQ(lyrics(fTitle, 0), QString());
    EXPECT_EQ(lyrics(fWords, 0), QString());
    EXPECT_EQ(lyrics(fCcli, 0), QString());
    // The title was emptied, not typed, so it is not marked as changed, and Safe Mode does not
    // sort.
    EXPECT_FALSE(w.titlehaschanged);
    click(w.confirmbutt);
    EXPECT_EQ(w.Titles->rows().first(), QStringLiteral("0 Shine Jesus Shine")); // no re-sort, no refill
}

TEST_F(SongwindowTest, TimesSungStartsAfreshWithAKeyTypedWhileShiftIsHeld)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 3);
    click(w.editbutt);
    w.sungfield->setFocus();
    w.sungfield->end(false);
    QTest::keyClicks(w.sungfield, "1");
    EXPECT_EQ(lyrics(fSung, 3), QStringLiteral("31"));
    // The window reads Shift from the key state seam, not from the key event, so the seam is set
    // around the typing.
    seams.keyState->shift = true;
    QTest::keyClicks(w.sungfield, "5");
    seams.keyState->shift = false;
    // With Shift held, "5" replaces "31" rather than being added to it.
    EXPECT_EQ(lyrics(fSung, 3), QStringLiteral("5"));
}

TEST_F(SongwindowTest, LeavingAFieldPutsItInTitleCase)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 1);
    click(w.editbutt);
    EXPECT_EQ(QApplication::focusWidget(), w.titlefield);
    // Leaving the title field by Tab stores it in title case.
    QTest::keyClick(w.titlefield, Qt::Key_Tab); // on to the key field
    EXPECT_EQ(QApplication::focusWidget(), w.keyfield);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Amazing Grace"));
    EXPECT_EQ(lyrics(fTitle, 1), QStringLiteral("Amazing Grace"));

    w.keyfield->selectAll();
    QTest::keyClicks(w.keyfield, "bb");
    w.copyrightField->setFocus();
    EXPECT_EQ(lyrics(fKey, 1), QStringLiteral("Bb"));
    w.copyrightField->selectAll();
    QTest::keyClicks(w.copyrightField, "john newton");
    w.cclifield->setFocus();
    EXPECT_EQ(lyrics(fCopyright, 1), QStringLiteral("John Newton"));
    QTest::keyClicks(w.cclifield, "abc");
    w.titlefield->setFocus();
    // The CCLI field is left as typed.
    EXPECT_EQ(lyrics(fCcli, 1), QStringLiteral("No CCLi idabc")); // not title-cased

    // Safe Mode locks the field before the focus goes: the title keeps the case it was typed in.
    w.titlefield->selectAll();
    QTest::keyClicks(w.titlefield, "amazing love");
    // Safe Mode locks the title field first, so leaving it no longer changes the case.
    click(w.confirmbutt);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    bool found = false;
    // The changed title sorts the library, so the song is searched for by its title rather than by
    // index.
    for (int i = 0; i <= int(SVmodule::songs); ++i)
        found = found || lyrics(fTitle, i) == QStringLiteral("amazing love");
    EXPECT_TRUE(found);
}

TEST_F(SongwindowTest, SafeModeWithAChangedTitleResortsTheLibrary)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 0); // "Shine Jesus Shine"
    click(w.editbutt);
    w.titlefield->selectAll();
    QTest::keyClicks(w.titlefield, "Ancient Words");
    click(w.confirmbutt);

    QStringList titles;
    for (int i = 0; i <= int(SVmodule::songs); ++i)
        titles << lyrics(fTitle, i);
    // The sort ignores case: "amazing" comes before "Ancient" because 'm' is before 'n', and
    // "10,000" comes before both.
    EXPECT_EQ(titles, QStringList({"10,000 Reasons", "amazing grace", "Ancient Words", "Be Still"}));
    EXPECT_EQ(lyrics(fWords, 2), QStringLiteral("Lord the light\rof your love")); // moved with its title
    // Song 0's sung count of "0" moves to index 2 with it.
    EXPECT_EQ(lyrics(fSung, 2), QStringLiteral("0"));
    EXPECT_EQ(w.Titles->rows(),
              QStringList({"0 10,000 Reasons", "1 amazing grace", "2 Ancient Words", "3 Be Still"}));
    // The song edited stays on show, at its new place.
    EXPECT_EQ(current, 2);
    EXPECT_EQ(w.Titles->listIndex(), 2);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Ancient Words"));
    EXPECT_TRUE(SongHasChanged);

    // Browse mode again.
    EXPECT_FALSE(w.confirmbutt->isEnabled());
    EXPECT_TRUE(w.editbutt->isEnabled());
    EXPECT_TRUE(w.Titles->isEnabled());
    EXPECT_TRUE(w.cancel->isEnabled());
    EXPECT_TRUE(w.titlefield->isReadOnly());
    EXPECT_TRUE(w.LyricsField->isReadOnly());
    EXPECT_FALSE(w.listfield->isEnabled());
    EXPECT_FALSE(isPink(w.titlefield));
    EXPECT_FALSE(w.Line1->isVisible());
    // Safe Mode empties the report.
    EXPECT_EQ(w.report(), QString());
}

TEST_F(SongwindowTest, SafeModeBuildsTheChordVersionOfASongWithoutOne)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 2); // "Be Still": no chord version
    click(w.editbutt);
    w.LyricsField->moveCursor(QTextCursor::End);
    QTest::keyClick(w.LyricsField, Qt::Key_Return);
    QTest::keyClicks(w.LyricsField, "and know");
    click(w.confirmbutt);
    // Each line of the words gets an empty chord line above it: "Be still" and "and know" give
    // "\rBe still\r\rand know".
    EXPECT_EQ(lyrics(fChords, 2), QStringLiteral("\rBe still\r\rand know"));
    EXPECT_TRUE(SongHasChanged);
    EXPECT_EQ(w.Titles->rows().first(), QStringLiteral("0 Shine Jesus Shine")); // no title typed: no sort

    // A chord version of three characters or more is kept.
    clickRow(w.Titles, 1);
    const QString chords = lyrics(fChords, 1);
    click(w.editbutt);
    click(w.confirmbutt);
    // Song 1's chord version is longer than two characters, so Safe Mode leaves it as it was.
    EXPECT_EQ(lyrics(fChords, 1), chords);
}

// The chord version is kept apart from the words: Safe Mode after an edit that changed the words of
// a song with a chord version says once that the chord version still holds the words as they were,
// and how to change it. A chord version made from the words as the edit ends, a song with none,
// words left as they were and an edit of the chord version itself say nothing.
TEST_F(SongwindowTest, SafeModeTellsWhenTheChordVersionNoLongerFollowsTheWords)
{
    const auto addVerse = [](songs::Songwindow& w) {
        w.LyricsField->moveCursor(QTextCursor::End);
        QTest::keyClick(w.LyricsField, Qt::Key_Return);
        QTest::keyClicks(w.LyricsField, "Verse 2");
    };
    struct Case
    {
        const char* name;
        int song;       // its row in the list
        bool chordView; // the chord version on show through the edit
        std::function<void(songs::Songwindow&)> edit;
        bool told;
    };
    const Case cases[] = {
        {"a verse added to the words", 1, false, addVerse, true},
        {"the words changed, the window left and come back to before Safe Mode", 1, false,
         [&](songs::Songwindow& w) {
             addVerse(w);
             leaveFront(w);
             ::shown(w);
         },
         true},
        {"a chord version made from the words now", 0, false, addVerse, false},
        {"no chord version, made or not", 4, false,
         [](songs::Songwindow& w) { QTest::keyClicks(w.LyricsField, "a"); }, false},
        {"the title and the key changed", 1, false,
         [](songs::Songwindow& w) {
             QTest::keyClicks(w.titlefield, "s");
             w.keyfield->selectAll();
             QTest::keyClicks(w.keyfield, "Ab");
         },
         false},
        {"the words changed and changed back", 1, false,
         [](songs::Songwindow& w) {
             w.LyricsField->moveCursor(QTextCursor::End);
             QTest::keyClicks(w.LyricsField, "!");
             QTest::keyClick(w.LyricsField, Qt::Key_Backspace);
         },
         false},
        {"the chord version edited in the chord view", 1, true, addVerse, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The library is rebuilt for each case, because earlier cases typed into it.
        setLibrary({
            {"Shine Jesus Shine", "A", "Lord the light\rof your love", "?"},
            {"amazing grace", "G", "Amazing grace\rhow sweet", "G\rAmazing grace\rC\rhow sweet"},
            {"Be Still", "Eb", "Be still", ""},
            {"10,000 Reasons", "G", "Bless the Lord", "?"},
            {"Untitled", "C", "", "??"},
        });
        seams.messages->shown.clear();
        songs::Songwindow& w = shown();
        // The chord toggle keeps its state across cases, so it is clicked only when it differs
        // from the state the case needs.
        if (w.chordButt->isChecked() != c.chordView)
            click(w.chordButt);
        clickRow(w.Titles, c.song);
        // Both are read before the edit; the title is expected in the message and the chord
        // version left unchanged.
        const QString title = lyrics(fTitle, c.song);
        const QString chords = lyrics(fChords, c.song);
        click(w.editbutt);
        c.edit(w);
        click(w.confirmbutt);
        EXPECT_FALSE(w.confirmbutt->isEnabled());
        if (!c.told) {
            EXPECT_EQ(seams.messages->shown, QStringList());
            continue;
        }
        ASSERT_EQ(seams.messages->shown.size(), 1);
        const QString told = seams.messages->shown.first();
        EXPECT_TRUE(told.contains(QLatin1Char('"') + title + QLatin1Char('"'))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("chord version still holds the words as they were")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("click Show Chords, then Edit Mode"))) << told.toStdString();
        // The title is not typed in these cases, so no sort takes place and current is still the
        // song edited.
        EXPECT_EQ(lyrics(fChords, current), chords); // kept apart: the new verse is not in it
        EXPECT_EQ(lyrics(fTitle, current), title);
    }
}

TEST_F(SongwindowTest, DroppedTextFileIsAppendedToTheLyrics)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 2);
    click(w.editbutt);
    dropFile(w, fixturePath(QStringLiteral("songs/verse2.nfo")));
    // The file's text goes straight after the words with no separator, and its line ends are
    // stored as CR.
    EXPECT_EQ(lyrics(fWords, 2), QStringLiteral("Be stillVerse 2\rNo\u00ebl, grace\r\r"));

    // Mac Roman text, to the chord version while it is shown.
    click(w.chordButt);
    // While the chords are on show, a dropped file goes into the chord version and the words stay
    // as they were.
    dropFile(w, fixturePath(QStringLiteral("songs/oldmac.readme")));
    EXPECT_EQ(lyrics(fChords, 2), QStringLiteral("Caf\u00e9\r\u00fcber\r"));
    EXPECT_EQ(lyrics(fWords, 2), QStringLiteral("Be stillVerse 2\rNo\u00ebl, grace\r\r"));
}

TEST_F(SongwindowTest, DropWhileBrowsingIsShownOnly)
{
    songs::Songwindow& w = shown();
    dropFile(w, fixturePath(QStringLiteral("songs/verse2.nfo")));
    // In browse mode the dropped text appears in the field but not in the record.
    EXPECT_EQ(lyricsText(w), QStringLiteral("Lord the light\rof your loveVerse 2\rNo\u00ebl, grace\r\r"));
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("Lord the light\rof your love"));
}

TEST_F(SongwindowTest, OnlySmallPlainTextFilesAreTaken)
{
    songs::Songwindow& w = shown();
    click(w.editbutt);
    const QString before = lyrics(fWords, 0);

    const QString big = appPath(QStringLiteral("big.nfo"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1024 * 1024 + 1, 'a'));
    file.close();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.nfo")));

    // These files are refused: one byte over 1 MiB, a folder, a file that is not there, and a file
    // of another kind.
    for (const QString& path :
         {big, appPath(QStringLiteral("folder.nfo")), appPath(QStringLiteral("missing.nfo")),
          fixturePath(QStringLiteral("songs/notes.txt"))}) {
        EXPECT_FALSE(dropFile(w, path)) << path.toStdString();
        EXPECT_EQ(lyrics(fWords, 0), before) << path.toStdString();
    }
    // A refused file shows no message.
    EXPECT_TRUE(seams.messages->shown.isEmpty());

    // A file of exactly 1 MiB is taken.
    QByteArray lines;
    // Sixty-byte lines are built up to at least 1 MiB; the truncate then cuts them to exactly
    // 1048576 bytes.
    while (lines.size() < 1024 * 1024)
        lines += QByteArray(59, 'b') + '\n';
    lines.truncate(1024 * 1024);
    QFile exact(appPath(QStringLiteral("exact.nfo")));
    ASSERT_TRUE(exact.open(QIODevice::WriteOnly));
    exact.write(lines);
    exact.close();
    EXPECT_TRUE(dropFile(w, exact.fileName()));
    EXPECT_EQ(lyrics(fWords, 0).size(), before.size() + 1024 * 1024 + 1);
}

TEST_F(SongwindowTest, LyricsFieldKeys)
{
    setLibrary({{"Song", "C", "first line\rsecond line\rthird"}});
    songs::Songwindow& w = shown();
    click(w.editbutt);
    w.LyricsField->setFocus();

    // Tab: five spaces in place of the selection's start.
    QTextCursor cursor = w.LyricsField->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    w.LyricsField->setTextCursor(cursor);
    // down lists the Mac key codes that the window reads as held.
    seams.keyState->down = {platform::mackey::Tab};
    // Five spaces go in at the selection's start, position 5, ahead of the selected " line", which
    // stays; the result has six spaces before "line".
    QTest::keyClick(w.LyricsField, Qt::Key_Tab);
    seams.keyState->down.clear();
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("first      line\rsecond line\rthird"));

    // Control is set both in the seam and on the key event; the lambda returns where the caret
    // ends up.
    const auto ctrlKey = [&](Qt::Key key, int mac) {
        seams.keyState->control = true;
        seams.keyState->down = {mac};
        QTest::keyClick(w.LyricsField, key, Qt::ControlModifier);
        seams.keyState->control = false;
        seams.keyState->down.clear();
        return w.LyricsField->textCursor().position();
    };
    const int length = int(lyrics(fWords, 0).size());
    // The text is 15 + 1 + 11 + 1 + 5 = 33 characters, and Ctrl-Down goes to the end of it.
    EXPECT_EQ(ctrlKey(Qt::Key_Down, platform::mackey::Down), length);
    // "second line" ends at 15 + 1 + 11 = 27.
    EXPECT_EQ(ctrlKey(Qt::Key_Left, platform::mackey::Left), 27); // the end of "second line"
    EXPECT_EQ(ctrlKey(Qt::Key_Up, platform::mackey::Up), 0);
    EXPECT_EQ(ctrlKey(Qt::Key_Left, platform::mackey::Left), 0);    // nothing above the first line
    // The next line starts at 16, and Ctrl-Right stops two before it, at 14.
    EXPECT_EQ(ctrlKey(Qt::Key_Right, platform::mackey::Right), 14); // the start of the next line, less two
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("first      line\rsecond line\rthird")); // no text typed

    // Home, Enter and Escape are refused; arrows move.
    w.LyricsField->moveCursor(QTextCursor::End);
    QTest::keyClick(w.LyricsField, Qt::Key_Escape);
    QTest::keyClick(w.LyricsField, Qt::Key_Enter);
    QTest::keyClick(w.LyricsField, Qt::Key_Home);
    // Escape, Enter and Home leave the caret at the end.
    EXPECT_EQ(w.LyricsField->textCursor().position(), length);
    QTest::keyClick(w.LyricsField, Qt::Key_Left);
    EXPECT_EQ(w.LyricsField->textCursor().position(), length - 1);
}

TEST_F(SongwindowTest, NavigationButtonsHideTheWindowAndShowTheirTarget)
{
    const std::pair<const char*, shell::WindowId> buttons[] = {
        {"cancel", shell::WindowId::Welcome},       {"personelbutt", shell::WindowId::Members},
        {"meetingbutt", shell::WindowId::Meetings}, {"rotabutt", shell::WindowId::Rota},
        {"calbutt", shell::WindowId::Calendar},
    };
    for (const auto& [name, target] : buttons) {
        songs::Songwindow& w = shown();
        // The target is hidden first, so seeing it on show proves the click showed it.
        shell::navigation::hide(target);
        click(w.control<QPushButton>(QLatin1String(name)));
        EXPECT_FALSE(w.isVisible()) << name;
        EXPECT_TRUE(onShow(target)) << name;
    }
}

TEST_F(SongwindowTest, EmptyLibraryShowsEmptyFieldsAndCannotBeEdited)
{
    testlib::setLibrary({});
    current = 0;
    songs::Songwindow& w = shown();
    // With no songs, current becomes -1 and every field is empty.
    EXPECT_EQ(current, -1);
    for (QLineEdit* f : {w.titlefield, w.keyfield, w.copyrightField, w.cclifield, w.sungfield, w.splitfield,
                         w.listfield, w.typefield})
        EXPECT_EQ(f->text(), QString()) << f->objectName().toStdString();
    EXPECT_EQ(lyricsText(w), QString());
    EXPECT_EQ(w.Titles->rowCount(), 0);

    click(w.editbutt);
    // Edit Mode is refused with one beep and no backup.
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_TRUE(w.editbutt->isEnabled());
    EXPECT_FALSE(w.confirmbutt->isEnabled());
    EXPECT_TRUE(w.titlefield->isReadOnly());
    EXPECT_FALSE(wroteBackup());
    click(w.chordButt);
    EXPECT_EQ(lyricsText(w), QString());
}

TEST_F(SongwindowTest, CurrentNamingNoSongShowsEmptyFields)
{
    songs::Songwindow& w = shown();
    // An index below zero names no song: the fields are empty, and Edit Mode beeps.
    current = -3;
    w.display();
    EXPECT_EQ(w.titlefield->text(), QString());
    click(w.editbutt);
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_FALSE(w.confirmbutt->isEnabled());
}

TEST_F(SongwindowTest, RefillingOrClearingTheListKeepsTheSongOnShow)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 2);
    w.popup();
    EXPECT_EQ(current, 2);
    clickRow(w.Titles, 3);
    // Neither clearing the rows nor setting the list index to -1 changes the song on show.
    w.Titles->deleteAllRows();
    EXPECT_EQ(current, 3);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("10,000 Reasons"));
    w.popup();
    w.Titles->setListIndex(-1);
    EXPECT_EQ(current, 3);
}

TEST_F(SongwindowTest, ShowingASongStoresNothingBack)
{
    // Text the program puts into the fields is shown only: the song on show keeps its own line
    // ends, and no other song is written into while the fields are refilled.
    lyrics(fWords, 1) = QStringLiteral("line one\nline two\r\nline three");
    lyrics(fKey, 1) = QStringLiteral("Gsus4");
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 0);
    click(w.editbutt);
    // Moving current during an edit and calling display() must not write the fields back into song
    // 0 or song 1.
    current = 1;
    w.display();
    EXPECT_EQ(lyrics(fWords, 1), QStringLiteral("line one\nline two\r\nline three"));
    EXPECT_EQ(lyrics(fKey, 1), QStringLiteral("Gsus4"));
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("Shine Jesus Shine"));
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("Lord the light\rof your love"));
    EXPECT_EQ(w.keyfield->text(), QStringLiteral("Gsus4"));

    // Once typed into, the field's text is stored with CR line ends.
    w.LyricsField->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.LyricsField, "!");
    // The first keystroke stores the whole field, with every line end turned into a CR.
    EXPECT_EQ(lyrics(fWords, 1), QStringLiteral("line one\rline two\rline three!"));
}

TEST_F(SongwindowTest, MultiLineTextKeepsWhatTheWidgetWouldChange)
{
    lyrics(fWords, 0) = QStringLiteral("non\u00a0breaking\rspace");
    songs::Songwindow& w = shown();
    click(w.editbutt);
    w.LyricsField->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.LyricsField, "s");
    // The non-breaking space survives being stored back after the typing.
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("non\u00a0breaking\rspaces"));
}

TEST_F(SongwindowTest, LeavingTheReportPaneTakesTheFocusAway)
{
    songs::Songwindow& w = shown();
    click(w.editbutt);
    QTest::keyClicks(w.titlefield, " again");
    ASSERT_EQ(QApplication::focusWidget(), w.titlefield);
    QEvent leave(QEvent::Leave);
    // A Leave event on the report takes the focus from any field.
    QApplication::sendEvent(w.Report, &leave);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    // The title field was left, so the title is stored in title case.
    EXPECT_EQ(lyrics(fTitle, 0), QStringLiteral("Shine Jesus Shine Again")); // the field was left
}

TEST_F(SongwindowTest, FieldColourIsPinkOnlyForOn)
{
    songs::Songwindow& w = shown();
    // Only "on", in any case, turns the fields pink.
    const std::vector<std::pair<QString, bool>> modes = {{"on", true},   {"ON", true}, {"On", true},
                                                         {"off", false}, {"", false},  {"pink", false}};
    for (const auto& [mode, pink] : modes) {
        w.fieldcolour(mode);
        for (QWidget* f : {static_cast<QWidget*>(w.titlefield), static_cast<QWidget*>(w.keyfield),
                           static_cast<QWidget*>(w.LyricsField), static_cast<QWidget*>(w.copyrightField),
                           static_cast<QWidget*>(w.cclifield), static_cast<QWidget*>(w.sungfield),
                           static_cast<QWidget*>(w.typefield), static_cast<QWidget*>(w.listfield),
                           static_cast<QWidget*>(w.splitfield)})
            EXPECT_EQ(isPink(f), pink) << mode.toStdString() << " " << f->objectName().toStdString();
        // The report keeps its grey whatever the mode.
        EXPECT_EQ(w.Report->palette().color(QPalette::Base), QColor(204, 204, 204));
    }
}
