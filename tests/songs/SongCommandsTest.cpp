/*
 * Tests the song window's menu commands against a four-song library built by the fixture. These
 * cover files, Select All, the filter editor, new song, transpose, preview and help, Fix and
 * Repair, sung counts, delete, fonts and sizes, printing and export, and Check Songs. The fixture
 * installs SongListHooks so that store routines can refill the song window's list. It also swaps
 * songcommands::modalShow for a recorder, so each modal window is noted by object name in
 * shownModally and handed to onModal instead of running a modal loop; the destructor puts both
 * back. Commands are triggered by menu item object name through chooseMenuItem. Their effects are
 * checked on the SVmodule globals, on files in the app folder, and on the seams fakes for
 * questions, messages, printing and file dialogs.
 */
#include "WindowTest.h"

#include "Library.h"
#include "platform/Base64.h"
#include "platform/Numbers.h"
#include "platform/TextCodec.h"
#include "shell/DMDisplayWindow.h"
#include "songs/Filters.h"
#include "songs/SongCommands.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/StoreHooks.h"
#include "transpose/twindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace SVmodule;

namespace {

// The song window's side of the song file routines: refilling its list.
class SongListHooks : public store::StoreHooks
{
public:
    // Store routines call popup through these hooks, so when they change the library, the song
    // window's title list is refilled.
    void popup() override { songs::Songwindow::get().popup(); }
};

class SongCommandsTest : public WindowTest
{
protected:
    // Runs before each test. The library is set before the hooks are installed, and the real modal
    // show is saved before it is replaced, so the destructor can put it back.
    SongCommandsTest()
    {
        // Four songs; every field of song i holds its own text "f<field>s<i>", apart from those set.
        setLibrary({"Shine Jesus Shine", "amazing grace", "Be Still", "10,000 Reasons"});
        store::setStoreHooks(&m_hooks);
        m_realShow = songs::songcommands::modalShow();
        // Instead of a modal loop, the window's object name is recorded. Then onModal, if set,
        // runs with the window, so a test can read its controls or change the library as the
        // window would.
        songs::songcommands::modalShow() = [this](shell::SvWindow& window) {
            shownModally << window.objectName();
            if (onModal)
                onModal(window);
        };
    }
    // Undone in reverse order so that no later test is left with this fixture's recorder or hooks,
    // both of which point into this object.
    ~SongCommandsTest() override
    {
        songs::songcommands::modalShow() = m_realShow;
        store::setStoreHooks(nullptr);
    }

    // Fills every field, then overrides the title, the words (two lines joined by CR) and the sung
    // count i + 1. Song 2 therefore holds "3", the count the wipe test looks for in the backup.
    static void setLibrary(const QStringList& titles)
    {
        std::vector<QStringList> records;
        for (int i = 0; i < int(titles.size()); ++i) {
            QStringList fields;
            for (int f = 0; f < kSongFields; ++f)
                fields << QStringLiteral("f%1s%2").arg(f).arg(i);
            fields[fTitle] = titles[i];
            fields[fWords] = QStringLiteral("words %1\rline two").arg(i);
            fields[fSung] = QString::number(i + 1);
            records.push_back(fields);
        }
        testlib::setLibraryRecords(records);
    }

    // Reads the titles back from the library table, taking the number of songs from recordCount on
    // the SVmodule::songs counter.
    static QStringList titles()
    {
        QStringList list;
        for (int i = 0; i < recordCount(SVmodule::songs); ++i)
            list << lyrics(fTitle, i);
        return list;
    }

    // The window on show and in front, its list filled.
    songs::Songwindow& shown()
    {
        songs::Songwindow& w = songs::Songwindow::get();
        w.popup();
        return ::shown(w);
    }

    // Commands are reached by the object name of their menu item.
    static void choose(songs::Songwindow& w, const char* item) { w.chooseMenuItem(QLatin1String(item)); }

    // Tells whether a command wrote the song file lyrics6.svd or the backup lybak6.svd in the app
    // folder.
    bool exists(const char* name) const { return QFile::exists(appPath(QLatin1String(name))); }

    SongListHooks m_hooks;
    std::function<void(shell::SvWindow&)> m_realShow;
    QStringList shownModally;
    // Set by a test to act while a window is shown modally; while it is empty, modal windows are
    // only recorded.
    std::function<void(shell::SvWindow&)> onModal;
};

} // namespace

// --- Files --------------------------------------------------------------------------------------

TEST_F(SongCommandsTest, SaveFileWritesTheSongFileEvenWhenNothingChanged)
{
    songs::Songwindow& w = shown();
    ASSERT_FALSE(SongHasChanged);
    choose(w, "filesave");
    // The file starts with 3, the counter that is the index of the last of four songs, then song
    // 0's title and its field 1 text.
    EXPECT_TRUE(readFile(QStringLiteral("lyrics6.svd")).startsWith("3\nShine Jesus Shine\nf1s0\n"));
    // Saving writes the file whether or not anything changed, and leaves SongHasChanged cleared
    // either way.
    EXPECT_FALSE(SongHasChanged);
    SongHasChanged = true;
    choose(w, "filesave");
    EXPECT_FALSE(SongHasChanged);
    // Saving the song file writes no backup.
    EXPECT_FALSE(exists("lybak6.svd"));
}

TEST_F(SongCommandsTest, SaveBackupWritesTheBackupWhateverTheAutoBackupButtonShows)
{
    songs::Songwindow& w = shown();
    // Turns automatic backups off; the explicit backup command must still write one.
    w.bakbutt->click(); // "Auto bakup OFF"
    SongHasChanged = true;
    choose(w, "filebakup");
    EXPECT_TRUE(readFile(QStringLiteral("lybak6.svd")).startsWith("3\nShine Jesus Shine\n"));
    EXPECT_TRUE(SongHasChanged); // the song file itself still has to be written
    // Only the backup is written; the song file is not.
    EXPECT_FALSE(exists("lyrics6.svd"));
}

TEST_F(SongCommandsTest, LoadBackupAsksThenPutsTheBackupInPlaceAndShowsItsFirstSong)
{
    // The four-song library goes to the backup before a two-song library replaces it, so a load
    // can be told apart from no load.
    BakupLyrics();
    setLibrary({"Other", "Songs"});
    songs::Songwindow& w = shown();
    w.Titles->setListIndex(1);

    // Answered No: the two songs and the selection on row 1 stay.
    seams.confirmation->answer = false;
    choose(w, "fileloadbackup");
    EXPECT_EQ(seams.confirmation->questions, QStringList({"Load the bakup file?"}));
    EXPECT_EQ(titles(), QStringList({"Other", "Songs"}));
    EXPECT_EQ(w.Titles->rowCount(), 2);
    EXPECT_EQ(current, 1);

    seams.confirmation->answer = true;
    // Answered Yes: the four songs come back, rows read "index title", and row 0 is both selected
    // and on show.
    choose(w, "fileloadbackup");
    EXPECT_EQ(titles(), QStringList({"Shine Jesus Shine", "amazing grace", "Be Still", "10,000 Reasons"}));
    EXPECT_EQ(lyrics(fWords, 1), QStringLiteral("words 1\rline two"));
    EXPECT_EQ(w.Titles->rows(),
              QStringList({"0 Shine Jesus Shine", "1 amazing grace", "2 Be Still", "3 10,000 Reasons"}));
    EXPECT_EQ(w.Titles->listIndex(), 0);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Shine Jesus Shine"));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(SongCommandsTest, LoadBackupWithoutABackupSaysSoAndShowsTheFirstRow)
{
    songs::Songwindow& w = shown();
    w.Titles->setListIndex(2);
    seams.confirmation->answer = true;
    choose(w, "fileloadbackup");
    // With no backup file there is a message and one beep, and all four songs stay. Current still
    // goes to row 0 even though row 2 was selected.
    EXPECT_EQ(seams.messages->shown, QStringList({"Sorry no songs bakup file exists"}));
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(titles().size(), 4);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Shine Jesus Shine"));
}

TEST_F(SongCommandsTest, PageSetupKeepsTheSetupOnlyWhenConfirmed)
{
    songs::Songwindow& w = shown();
    settings = QStringLiteral("before");
    seams.printService->confirmPageSetup = false;
    choose(w, "FilePageSetup");
    EXPECT_EQ(settings, QStringLiteral("before"));
    seams.printService->confirmPageSetup = true;
    choose(w, "FilePageSetup");
    EXPECT_EQ(settings, QStringLiteral("test page setup"));
    // Both runs start from "before", because the first was not confirmed and left the settings as
    // they were.
    EXPECT_EQ(seams.printService->pageSetupStarts, QStringList({"before", "before"}));
}

// --- Edit menu ----------------------------------------------------------------------------------

// Whatever field has the focus: the CCLI number, the times sung and the OHP split as well as the
// others, in browse mode and while the song is edited.
TEST_F(SongCommandsTest, SelectAllSelectsTheWholeTextOfTheFieldClickedInto)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 1);
    // A report text gives the Report field something to select.
    w.setReport(QStringLiteral("Check these songs:\rf0s3"));
    const auto selectedText = [](QWidget* f) {
        if (auto* line = qobject_cast<QLineEdit*>(f))
            return line->selectedText();
        // QPlainTextEdit returns line breaks in a selection as U+2029; they are turned into CR
        // (13) to match the text the window holds.
        return static_cast<QPlainTextEdit*>(f)->textCursor().selectedText().replace(QChar(0x2029), QChar(13));
    };
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> ways = {
        {"the menu item", [&w](QWidget*) { choose(w, "EditSelectAll"); }},
        {"Ctrl+A", [](QWidget* f) { QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier); }},
    };
    const std::vector<QWidget*> fields = {w.titlefield, w.keyfield,  w.LyricsField, w.copyrightField,
                                          w.cclifield,  w.sungfield, w.splitfield,  w.Report};
    for (const bool editing : {false, true}) {
        // The second pass clicks Edit once and stays in edit mode for every field.
        if (editing)
            click(w.editbutt);
        for (QWidget* f : fields) {
            for (const auto& [way, selectAll] : ways) {
                SCOPED_TRACE(f->objectName().toStdString() + " by " + way + (editing ? " editing" : ""));
                // Selections in every field are cleared before each try, so any selection left in
                // another field shows up in the check below.
                for (QWidget* any : fields) {
                    if (auto* line = qobject_cast<QLineEdit*>(any))
                        line->deselect();
                    else
                        static_cast<QPlainTextEdit*>(any)->moveCursor(QTextCursor::End);
                }
                const auto* area = qobject_cast<QPlainTextEdit*>(f);
                // A plain text field is clicked on its viewport, which receives its mouse events;
                // the ASSERT checks that the click gave it the focus.
                click(area ? area->viewport() : f);
                ASSERT_EQ(QApplication::focusWidget(), f);
                selectAll(f);
                // The Report field's text comes from report(), and the others from fieldText.
                const QString text = f == w.Report ? w.report() : w.fieldText(f);
                EXPECT_FALSE(text.isEmpty());
                EXPECT_EQ(selectedText(f), text);
                EXPECT_EQ(QApplication::focusWidget(), f);
                for (QWidget* other : fields) {
                    if (other != f) {
                        EXPECT_EQ(selectedText(other), QString()) << other->objectName().toStdString();
                    }
                }
            }
        }
    }
}

// With no field focused, the field that had the focus last is the one.
TEST_F(SongCommandsTest, WithNoFieldFocusedSelectAllSelectsTheFieldLastFocused)
{
    songs::Songwindow& w = shown();
    clickRow(w.Titles, 1);
    struct Case
    {
        int flag;
        QWidget* selected; // nullptr: nothing selected
    };
    const std::vector<Case> cases = {
        {1, w.titlefield}, {2, w.keyfield}, {3, w.LyricsField}, {4, w.copyrightField},
        {5, nullptr},      {6, nullptr},    {0, nullptr},
    };
    const auto selectedText = [&](QWidget* f) {
        if (auto* line = qobject_cast<QLineEdit*>(f))
            return line->selectedText();
        return static_cast<QPlainTextEdit*>(f)->textCursor().selectedText();
    };
    const std::vector<QWidget*> fields = {w.titlefield,     w.keyfield,  w.LyricsField,
                                          w.copyrightField, w.cclifield, w.sungfield};
    for (const Case& c : cases) {
        // display() clears every selection, and the focus then goes to the title list so that no
        // field has it.
        w.display(); // no selection anywhere
        w.Titles->setFocus();
        windowflag = c.flag;
        choose(w, "EditSelectAll");
        // Select All leaves the focus on the list.
        EXPECT_EQ(QApplication::focusWidget(), w.Titles) << c.flag;
        for (QWidget* f : fields) {
            const QString expected = f == c.selected ? w.fieldText(f) : QString();
            EXPECT_EQ(selectedText(f).replace(QChar(0x2029), QChar(13)), expected)
                << c.flag << " " << f->objectName().toStdString();
        }
    }
}

TEST_F(SongCommandsTest, EditFiltersShowsTheFilterEditorModally)
{
    songs::Songwindow& w = shown();
    choose(w, "editfilters");
    // The recorder sees the window named Filters.
    EXPECT_EQ(shownModally, QStringList({"Filters"}));
}

// --- New Song -----------------------------------------------------------------------------------

TEST_F(SongCommandsTest, NewSongAddsASongWithItsDefaultsInEditMode)
{
    songs::Songwindow& w = shown();
    // Song 1, with its chord version on show and size 18 chosen, so the test can see what the new
    // song resets.
    w.Titles->setListIndex(1);
    w.chordButt->click(); // the chord version on show
    choose(w, "size18");

    choose(w, "songnewsong");
    // The backup holds the library as it was.
    EXPECT_TRUE(readFile(QStringLiteral("lybak6.svd")).startsWith("3\n"));
    // The counter is the last index: five songs now, so 4, with current and the table's upper
    // bound on the new row.
    EXPECT_EQ(SVmodule::songs, 4.0f);
    EXPECT_EQ(current, 4);
    EXPECT_EQ(lyrics.ubound(2), 4);
    // Defaults by field index; the "?" in field 4 is the chord version placeholder that Check
    // Songs later builds from the words.
    const QStringList expected = {
        "",   "",  "", "Author Unknown", "?", "", "", "No CCLi id", "0", "40", "10", "10", "20", "10", "10",
        "20", "0", "0"};
    for (int f = 0; f < kSongFields; ++f)
        EXPECT_EQ(lyrics(f, 4), expected[f]) << f;
    EXPECT_TRUE(SongHasChanged);

    // Edit mode on the new song, showing its words.
    EXPECT_FALSE(w.chordButt->isChecked());
    EXPECT_EQ(w.chordButt->text(), QStringLiteral("Show Chords"));
    EXPECT_EQ(w.label(6)->text(), QString());
    EXPECT_EQ(w.titlefield->text(), QString());
    EXPECT_EQ(w.copyrightField->text(), QStringLiteral("Author Unknown"));
    EXPECT_EQ(w.cclifield->text(), QStringLiteral("No CCLi id"));
    EXPECT_EQ(w.sungfield->text(), QStringLiteral("0"));
    EXPECT_EQ(w.splitfield->text(), QStringLiteral("40"));
    EXPECT_EQ(w.fieldText(w.LyricsField), QString());
    EXPECT_TRUE(w.confirmbutt->isEnabled());
    EXPECT_FALSE(w.editbutt->isEnabled());
    EXPECT_FALSE(w.Titles->isEnabled());
    for (QLineEdit* f : {w.titlefield, w.keyfield, w.copyrightField, w.cclifield, w.sungfield, w.splitfield})
        EXPECT_FALSE(f->isReadOnly()) << f->objectName().toStdString();
    EXPECT_FALSE(w.LyricsField->isReadOnly());
    EXPECT_TRUE(w.listfield->isEnabled());
    EXPECT_TRUE(w.typefield->isEnabled());
    // Edit mode tints the title field pink and shows the red OHP width line with its report text.
    EXPECT_EQ(w.titlefield->palette().color(QPalette::Base), QColor(255, 169, 178));
    EXPECT_TRUE(w.Line1->isVisible());
    EXPECT_EQ(w.report(), QStringLiteral("The red line is the OHP maximum width."));
    // The lyrics field goes back to 14 pixels while the size18 mark stays checked.
    EXPECT_EQ(w.LyricsField->font().pixelSize(), 14);
    EXPECT_TRUE(w.menuItem(QStringLiteral("size18"))->isChecked()); // the mark stays
    // Focus is in the title field, and windowflag is 1, the title field's flag in the Select All
    // cases.
    EXPECT_EQ(QApplication::focusWidget(), w.titlefield);
    EXPECT_EQ(windowflag, 1);
    EXPECT_FALSE(w.titlehaschanged);
    EXPECT_EQ(w.Titles->rowCount(), 4); // the list is not refilled

    // What is typed goes into the new song.
    QTest::keyClicks(w.titlefield, "Ancient Words");
    // Typing goes straight into row 4 of the table, and song 1, which was on show before, keeps
    // its title.
    EXPECT_EQ(lyrics(fTitle, 4), QStringLiteral("Ancient Words"));
    EXPECT_EQ(lyrics(fTitle, 1), QStringLiteral("amazing grace"));
}

TEST_F(SongCommandsTest, NewSongWritesNoBackupWhileAutoBackupIsOff)
{
    songs::Songwindow& w = shown();
    w.bakbutt->click();
    choose(w, "songnewsong");
    EXPECT_FALSE(exists("lybak6.svd"));
    // The song is still added.
    EXPECT_EQ(SVmodule::songs, 4.0f);
}

TEST_F(SongCommandsTest, NewSongInAnEmptyLibraryMakesItsFirstSong)
{
    testlib::setLibrary({});
    songs::Songwindow& w = shown();
    choose(w, "songnewsong");
    // The new song becomes index 0 with its defaults, and edit mode starts as for any other song.
    EXPECT_EQ(SVmodule::songs, 0.0f);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(lyrics(fCcli, 0), QStringLiteral("No CCLi id"));
    EXPECT_TRUE(w.confirmbutt->isEnabled());
}

// --- Transpose, preview, help -------------------------------------------------------------------

TEST_F(SongCommandsTest, TransposeHandsTheTitleAndKeyOnShowToTheTransposeWindow)
{
    transpose::twindow& t = transpose::twindow::get();
    // Left over from an earlier use, to check that the command resets the menu and clears the
    // result.
    t.tmenu->setCurrentIndex(2);
    t.newfield->setPlainText(QStringLiteral("old result"));

    songs::Songwindow& w = shown();
    w.Titles->setListIndex(1);
    w.editbutt->click();
    w.keyfield->selectAll();
    QTest::keyClicks(w.keyfield, "Ab"); // as typed, not as stored

    QStringList handedOver;
    // Read while the window would be modal, after the command has filled it: title, key, menu
    // index and result.
    onModal = [&](shell::SvWindow& window) {
        handedOver << window.control<QLabel>(QStringLiteral("tfield"))->text()
                   << window.control<QLabel>(QStringLiteral("kfield"))->text()
                   << QString::number(window.control<QComboBox>(QStringLiteral("tmenu"))->currentIndex())
                   << window.control<QPlainTextEdit>(QStringLiteral("newfield"))->toPlainText();
    };
    choose(w, "songtranspose");
    EXPECT_EQ(shownModally, QStringList({"twindow"}));
    // The key as typed, the menu back at index 0, and the old result cleared.
    EXPECT_EQ(handedOver, QStringList({"amazing grace", "Ab", "0", ""}));
}

TEST_F(SongCommandsTest, PreviewAndHelpShowTheirWindowsModally)
{
    songs::Songwindow& w = shown();
    choose(w, "printpreview");
    choose(w, "help");
    EXPECT_EQ(shownModally, QStringList({"pwindow", "DMDisplayWindow"}));

    // Ctrl+H, typed while the song window is in front.
    QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier);
    // Ctrl+H gives a third help showing.
    EXPECT_EQ(shownModally.size(), 3);
    EXPECT_EQ(shownModally.last(), QStringLiteral("DMDisplayWindow"));
}

TEST_F(SongCommandsTest, AfterThePreviewTheSongWindowShowsTheSongThenOnShow)
{
    songs::Songwindow& w = shown();
    w.Titles->setListIndex(0);
    ASSERT_EQ(current, 0);
    struct Case
    {
        int steppedTo;
        QString keptWords; // what "Keep changes" stored, if anything
    };
    // Each case makes the preview step to another song, once also storing new words as Keep
    // changes would. The cases run in turn, so the third steps back from 2 to 0.
    for (const Case& c : {Case{2, {}}, Case{2, QStringLiteral("kept in the preview\rsecond")}, Case{0, {}}}) {
        onModal = [&](shell::SvWindow&) {
            current = c.steppedTo;
            if (!c.keptWords.isEmpty())
                lyrics(fWords, current) = c.keptWords;
        };
        choose(w, "printpreview");
        EXPECT_EQ(w.titlefield->text(), lyrics(fTitle, c.steppedTo));
        EXPECT_EQ(w.LyricsField->toPlainText(), platform::textcodec::toWidget(lyrics(fWords, c.steppedTo)));
        // The selected list row, whose text starts with the song index, follows the song now on
        // show.
        EXPECT_EQ(platform::numbers::leadingInt(w.Titles->cell(w.Titles->listIndex())), c.steppedTo);
        EXPECT_EQ(current, c.steppedTo);
    }
}

// --- Fix, Repair --------------------------------------------------------------------------------

TEST_F(SongCommandsTest, FixTurnsStarsIntoLineEndsInEverySong)
{
    songs::Songwindow& w = shown();
    // Stars go into the words, the chord version and the title of different songs, with the window
    // showing song 0 before the command.
    lyrics(fWords, 0) = QStringLiteral("one*two");
    lyrics(fChords, 3) = QStringLiteral("*G*");
    lyrics(fTitle, 2) = QStringLiteral("Still*");
    w.display();
    choose(w, "songfix");
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("one\rtwo"));
    EXPECT_EQ(lyrics(fChords, 3), QStringLiteral("\rG\r"));
    // Titles keep their stars; only words and chord versions change.
    EXPECT_EQ(lyrics(fTitle, 2), QStringLiteral("Still*"));
    EXPECT_TRUE(SongHasChanged);
    // Fix asks nothing before changing every song.
    EXPECT_TRUE(seams.confirmation->questions.isEmpty());
    EXPECT_EQ(w.fieldText(w.LyricsField), QStringLiteral("one*two")); // shown until the next display
}

TEST_F(SongCommandsTest, FixWithoutStarsChangesNothing)
{
    songs::Songwindow& w = shown();
    choose(w, "songfix");
    EXPECT_EQ(lyrics(fWords, 2), QStringLiteral("words 2\rline two"));
    // Nothing changed, so SongHasChanged stays false.
    EXPECT_FALSE(SongHasChanged);
}

TEST_F(SongCommandsTest, RepairDecodesGibberishOnlyWhenConfirmed)
{
    // A library whose words and chord versions were read as plain text from Base64.
    testlib::setLibrary({});
    // Loaded from a fixture whose words and chord versions hold Base64, with coded still false
    // after loading.
    copyFixture(QStringLiteral("songs/lyrics5-base64.svd"), QStringLiteral("lyrics5.svd"));
    loadsongs();
    ASSERT_EQ(SVmodule::songs, 2.0f);
    ASSERT_FALSE(coded);
    songs::Songwindow& w = shown();

    // Cancel on the warning box leaves every field as Base64 and nothing marked changed.
    seams.messages->okCancelAnswer = false;
    choose(w, "songrepair");
    EXPECT_EQ(seams.messages->okCancelShown,
              QStringList({"Only attempt this if your lyrics are gibberish!"}));
    EXPECT_TRUE(seams.confirmation->questions.isEmpty()); // a stop box, not the yes/no question
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("QW1hemluZyBncmFjZQ1ob3cgc3dlZXQ="));
    EXPECT_FALSE(coded);
    EXPECT_FALSE(SongHasChanged);

    seams.messages->okCancelAnswer = true;
    choose(w, "songrepair");
    // OK decodes the words and chord versions that are Base64 of text, and sets coded.
    EXPECT_TRUE(coded);
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("Amazing grace\rhow sweet"));
    EXPECT_EQ(lyrics(fChords, 0), QStringLiteral("G\rAmazing grace"));
    EXPECT_EQ(lyrics(fWords, 1), QStringLiteral("Amen"));     // plain words are never garbled
    EXPECT_EQ(lyrics(fCopyright, 1), QStringLiteral("QUJD")); // only words and chord versions
    EXPECT_EQ(lyrics(fWords, 2), QStringLiteral("AAEC"));     // Base64 of bytes that are no text
    EXPECT_TRUE(SongHasChanged);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Amazing Grace"));
    EXPECT_EQ(w.fieldText(w.LyricsField),
              QStringLiteral("QW1hemluZyBncmFjZQ1ob3cgc3dlZXQ=")); // until display

    // Saved, the repaired library reads back as it is now.
    choose(w, "filesave");
    // Clearing the library and loading again shows that the saved file holds the decoded words.
    testlib::setLibrary({});
    loadsongs();
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("Amazing grace\rhow sweet"));
    EXPECT_EQ(lyrics(fWords, 1), QStringLiteral("Amen"));
}

// --- Sung counts ------------------------------------------------------------------------------

TEST_F(SongCommandsTest, DeleteSungCountAsksThenBacksUpAndWipesEveryCount)
{
    songs::Songwindow& w = shown();
    w.Titles->setListIndex(2);
    // The first question is answered No, the second Yes.
    seams.confirmation->answers = {false, true};

    choose(w, "songwipe");
    // After No, song 2 keeps its count of 3, no backup is written and nothing is marked changed.
    EXPECT_EQ(lyrics(fSung, 2), QStringLiteral("3"));
    EXPECT_FALSE(exists("lybak6.svd"));
    EXPECT_FALSE(SongHasChanged);

    choose(w, "songwipe");
    EXPECT_EQ(seams.confirmation->questions,
              QStringList({"Delete all songs sung count?", "Delete all songs sung count?"}));
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(lyrics(fSung, i), QStringLiteral("0")) << i;
    // The sung field on show is refreshed as well.
    EXPECT_EQ(w.sungfield->text(), QStringLiteral("0"));
    EXPECT_TRUE(SongHasChanged);
    // The backup was written before the counts were wiped.
    const QByteArray backup = readFile(QStringLiteral("lybak6.svd"));
    // Song 2's field 7 text followed by its old count 3 shows that the backup holds the counts
    // from before the wipe.
    EXPECT_TRUE(backup.contains("\nf7s2\n3\n")) << backup.constData();
}

TEST_F(SongCommandsTest, DeleteSungCountWritesNoBackupWhileAutoBackupIsOff)
{
    songs::Songwindow& w = shown();
    // With auto backup off, the counts are still wiped, but no backup is written.
    w.bakbutt->click();
    seams.confirmation->answer = true;
    choose(w, "songwipe");
    EXPECT_EQ(lyrics(fSung, 3), QStringLiteral("0"));
    EXPECT_FALSE(exists("lybak6.svd"));
}

// --- Delete Song --------------------------------------------------------------------------------

TEST_F(SongCommandsTest, DeleteSongAsksWithTheTitleAndKeepsTheSongWhenAnsweredNo)
{
    songs::Songwindow& w = shown();
    w.Titles->setListIndex(1);
    seams.confirmation->answer = false;
    choose(w, "songdelete");
    // The question carries the title of the selected song, and No leaves the library, the
    // selection and the files alone.
    EXPECT_EQ(seams.confirmation->questions, QStringList({"Delete: amazing grace ?"}));
    EXPECT_EQ(titles().size(), 4);
    EXPECT_EQ(current, 1);
    EXPECT_FALSE(exists("lybak6.svd"));
    EXPECT_FALSE(SongHasChanged);
}

TEST_F(SongCommandsTest, DeleteSongMovesEveryLaterSongDownWithAllItsFields)
{
    songs::Songwindow& w = shown();
    w.Titles->setListIndex(1);
    seams.confirmation->answer = true;
    choose(w, "songdelete");

    EXPECT_TRUE(readFile(QStringLiteral("lybak6.svd")).startsWith("3\n")); // written first
    // The counter and the upper bound both drop from 3 to 2.
    EXPECT_EQ(SVmodule::songs, 2.0f);
    EXPECT_EQ(lyrics.ubound(2), 2);
    EXPECT_EQ(titles(), QStringList({"Shine Jesus Shine", "Be Still", "10,000 Reasons"}));
    // Row 2 now holds the old song 3's fields, checked on key, chord size and text font.
    for (int f : {int(fKey), int(fChordSize), int(fTextFont)})
        EXPECT_EQ(lyrics(f, 2), QStringLiteral("f%1s3").arg(f)) << f;
    EXPECT_TRUE(SongHasChanged);
    // The list is rebuilt with new indexes, and the selection goes back to row 0.
    EXPECT_EQ(w.Titles->rows(), QStringList({"0 Shine Jesus Shine", "1 Be Still", "2 10,000 Reasons"}));
    EXPECT_EQ(w.Titles->listIndex(), 0);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Shine Jesus Shine"));
}

TEST_F(SongCommandsTest, DeletingTheLastSongOfTheTableDropsItAndShowsSongZero)
{
    songs::Songwindow& w = shown();
    // Auto backup off, so no backup appears.
    w.bakbutt->click();
    w.Titles->setListIndex(3);
    seams.confirmation->answer = true;
    choose(w, "songdelete");
    EXPECT_FALSE(exists("lybak6.svd"));
    EXPECT_EQ(titles(), QStringList({"Shine Jesus Shine", "amazing grace", "Be Still"}));
    // Row 2 is untouched; only the last row is dropped.
    EXPECT_EQ(lyrics(fKey, 2), QStringLiteral("f1s2"));
    EXPECT_EQ(current, 0);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Shine Jesus Shine"));
}

TEST_F(SongCommandsTest, DeletingTheOnlySongLeavesAnEmptyLibraryThatTakesNewSongs)
{
    setLibrary({"Only"});
    songs::Songwindow& w = shown();
    seams.confirmation->answer = true;
    choose(w, "songdelete");
    // An empty library has counter -1 and upper bound -1, and the window shows empty fields.
    EXPECT_EQ(SVmodule::songs, -1.0f);
    EXPECT_EQ(lyrics.ubound(2), -1);
    EXPECT_EQ(w.Titles->rowCount(), 0);
    EXPECT_EQ(w.titlefield->text(), QString());
    EXPECT_EQ(w.fieldText(w.LyricsField), QString());

    // With nothing left, Delete Song only beeps; it asks nothing and writes nothing.
    QFile::remove(appPath(QStringLiteral("lybak6.svd")));
    choose(w, "songdelete");
    EXPECT_EQ(seams.messages->beeps, 1);
    // Still only the first question.
    EXPECT_EQ(seams.confirmation->questions.size(), 1);
    EXPECT_FALSE(exists("lybak6.svd"));
    EXPECT_EQ(SVmodule::songs, -1.0f);

    choose(w, "songnewsong");
    EXPECT_EQ(SVmodule::songs, 0.0f);
    EXPECT_EQ(current, 0);
    // The new first song gets the "?" chord placeholder.
    EXPECT_EQ(lyrics(fChords, 0), QStringLiteral("?"));
}

// --- Fonts and sizes ----------------------------------------------------------------------------

TEST_F(SongCommandsTest, TextSizeAndFontItemsSetTheLyricsFieldAndMoveTheirCheckMarks)
{
    songs::Songwindow& w = shown();
    const QStringList sizes = {"size10", "size12", "size14", "size16", "size18", "size24"};
    for (const QString& item : sizes) {
        // Reset before each choice so that each choice is shown to mark the preferences.
        prefshavechanged = false;
        w.chooseMenuItem(item);
        // The number after "size" in the item name is the pixel size; for example, size16 gives
        // 16.
        EXPECT_EQ(w.lyricsSize(), item.mid(4).toInt());
        EXPECT_EQ(w.LyricsField->font().pixelSize(), item.mid(4).toInt());
        // Only the chosen size keeps its check mark.
        for (const QString& other : sizes)
            EXPECT_EQ(w.menuItem(other)->isChecked(), other == item) << item.toStdString();
        EXPECT_TRUE(prefshavechanged);
    }
    // Choosing the checked item again keeps its mark and still marks the preferences.
    prefshavechanged = false;
    choose(w, "size24");
    EXPECT_TRUE(w.menuItem(QStringLiteral("size24"))->isChecked());
    EXPECT_TRUE(prefshavechanged);

    prefshavechanged = false;
    choose(w, "FontsAndale");
    EXPECT_EQ(w.lyricsFont(), QStringLiteral("Andale Mono"));
    EXPECT_TRUE(w.menuItem(QStringLiteral("FontsAndale"))->isChecked());
    EXPECT_FALSE(w.menuItem(QStringLiteral("FontsCourier"))->isChecked());
    EXPECT_TRUE(prefshavechanged);
    // A font change keeps the size at 24.
    EXPECT_EQ(w.LyricsField->font().pixelSize(), 24);

    prefshavechanged = false;
    choose(w, "FontsCourier");
    EXPECT_EQ(w.lyricsFont(), QStringLiteral("Courier"));
    EXPECT_TRUE(w.menuItem(QStringLiteral("FontsCourier"))->isChecked());
    EXPECT_FALSE(w.menuItem(QStringLiteral("FontsAndale"))->isChecked());
    EXPECT_TRUE(prefshavechanged);
}

// --- Printing and export items ------------------------------------------------------------------

TEST_F(SongCommandsTest, PrintAndExportItemsReachTheirCommands)
{
    songs::Songwindow& w = shown();
    for (const char* item : {"print1", "printall", "printohp", "printccli"}) {
        const int before = seams.printService->dialogs;
        choose(w, item);
        // Each print item opens one print dialog, and the four together leave four jobs.
        EXPECT_EQ(seams.printService->dialogs, before + 1) << item;
    }
    EXPECT_EQ(seams.printService->jobs.size(), 4u);
    EXPECT_TRUE(seams.messages->shown.isEmpty());

    choose(w, "FileExportSong");
    choose(w, "FileExportAll");
    // Export Song offers a save dialog named after song 0's title plus .txt, and Export All asks
    // for a folder.
    EXPECT_EQ(seams.fileDialogs->requests, QStringList({"save:Shine Jesus Shine.txt::", "folder:"}));
    EXPECT_EQ(seams.messages->shown, QStringList({"Nothing saved"})); // the folder chooser was cancelled
}

// Export Song as Text, Print One and Print as OHP act on the song on show; with none, they beep and
// do nothing, as Delete Song does: no dialog, no print job, no file, and no error message.
TEST_F(SongCommandsTest, CommandsOnTheSongOnShowOnlyBeepWhenThereIsNoSong)
{
    struct Case
    {
        const char* name;
        QStringList titles;
        float counter;
        int current;
    };
    // Each case leaves no song on show in its own way: an empty library, a counter of -1 with a
    // row still in the table, current past the counter, and current -1.
    const Case cases[] = {
        {"empty library", {}, -1, 0},
        {"counter -1 with a row left in the table", {"Left over"}, -1, 0},
        {"index past the last song", {"One", "Two"}, 1, 2},
        {"no song on show", {"One"}, 0, -1},
    };
    songs::Songwindow& w = shown();
    const QDir folder(m_dir.path());
    const QStringList filesBefore = folder.entryList(QDir::Files);
    for (const Case& c : cases) {
        for (const char* item : {"FileExportSong", "print1", "printohp", "songtranspose", "songdelete"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + item);
            setLibrary(c.titles);
            // Set after setLibrary, so the case's counter and current replace those it leaves.
            SVmodule::songs = c.counter;
            current = c.current;
            // Only the beep count is reset for each item. The other fakes keep their records
            // across the loop, so any dialog, job, question or modal window from an earlier item
            // also fails every later check.
            seams.messages->beeps = 0;
            choose(w, item);
            EXPECT_EQ(seams.messages->beeps, 1);
            EXPECT_TRUE(seams.messages->shown.isEmpty());
            EXPECT_EQ(seams.printService->dialogs, 0);
            EXPECT_TRUE(seams.printService->jobs.empty());
            EXPECT_TRUE(seams.fileDialogs->requests.isEmpty());
            EXPECT_TRUE(seams.confirmation->questions.isEmpty());
            // No file appears in the test folder.
            EXPECT_EQ(folder.entryList(QDir::Files), filesBefore);
            EXPECT_EQ(SVmodule::songs, c.counter);
            EXPECT_TRUE(shownModally.isEmpty());
        }
    }
}

// --- Check Songs --------------------------------------------------------------------------------

TEST_F(SongCommandsTest, CheckSongsReportsRepairsAndShowsTheSongAgain)
{
    // Song 2's key is emptied, and song 0 gets trailing CRs and the "?" chord placeholder.
    lyrics(fKey, 2).clear();
    lyrics(fWords, 0) = QStringLiteral("Lord the light\r\r");
    lyrics(fChords, 0) = QStringLiteral("?");
    songs::Songwindow& w = shown();
    QTest::mouseClick(w.checkbutt, Qt::LeftButton);
    // Found in: 2 names song 2's empty key; the lines after it are the fixed headings of the later
    // checks.
    EXPECT_EQ(w.report(), QStringLiteral("Checking for empty fields.\rFound in: 2\rEnd of search\r"
                                         "Checking for empty chords.\r\r"
                                         "Lyrics copied to empty chord fields and spaced.\r"
                                         "Checking for trailing blank lines.\rAll Checks done.\r"));
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("Lord the light"));
    // The chord version is built from the untrimmed words, and its doubled line ends are then
    // trimmed with them.
    EXPECT_EQ(lyrics(fChords, 0), QStringLiteral("\rLord the light"));
    // The window shows the trimmed words, and song 0 stays current.
    EXPECT_EQ(w.fieldText(w.LyricsField), QStringLiteral("Lord the light"));
    EXPECT_TRUE(SongHasChanged);
    EXPECT_EQ(current, 0);

    // A second pass finds nothing to repair.
    SongHasChanged = false;
    QTest::mouseClick(w.checkbutt, Qt::LeftButton);
    EXPECT_FALSE(SongHasChanged);
}

TEST_F(SongCommandsTest, CheckSongsDoesNothingWhileEditing)
{
    lyrics(fWords, 0) = QStringLiteral("trailing\r");
    songs::Songwindow& w = shown();
    w.editbutt->click();
    QTest::mouseClick(w.checkbutt, Qt::LeftButton);
    // In edit mode the report keeps its edit-mode text, and the trailing CR stays.
    EXPECT_EQ(w.report(), QStringLiteral("The red line is the OHP maximum width."));
    EXPECT_EQ(lyrics(fWords, 0), QStringLiteral("trailing\r"));
}
