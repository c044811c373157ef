#include "WindowTest.h"

#include "Library.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <QClipboard>
#include <QMap>
#include <QPushButton>
#include <QTest>

using namespace SVmodule;

// Safe Mode sorts the library when a title was typed. The window then stays on the song the person
// was editing, wherever the sort put it: its fields, its row selected and in sight, and the next edit
// lands on it, never on the song that took its place.

namespace {

struct SortCase
{
    const char* name;
    const char* edited;         // the song given a new title; nullptr: a new song
    const char* typed;          // the title typed
    const char* shown;          // the title as the window keeps it (put in title case on leaving the field)
    bool keepsItsPlace = false; // the song stays at its index in title order
};

// A mark typed into the copyright line of the song edited tells it from every other song, whatever
// its title and index.
const QString kMark = QStringLiteral("Marker");

class SongwindowSortTest : public WindowTest, public ::testing::WithParamInterface<SortCase>
{
protected:
    // A library in title order, as Safe Mode leaves it, with so many songs that the list scrolls.
    // Each song has a chord version of its own.
    SongwindowSortTest()
    {
        QStringList titles = {"Be Still"};
        for (int i = 0; i < 40; ++i)
            titles << QStringLiteral("Filler %1").arg(i, 2, 10, QLatin1Char('0'));
        titles << QStringLiteral("Shine Jesus Shine");
        std::vector<testlib::Song> library;
        for (const QString& t : titles)
            library.emplace_back(t, QStringLiteral("G"), t, QStringLiteral("Author Unknown"),
                                 QStringLiteral("G\r") + t);
        testlib::setLibrary(library);
    }

    songs::Songwindow& shown()
    {
        songs::Songwindow& w = songs::Songwindow::get();
        w.popup();
        return ::shown(w);
    }

    // The index of the one song that carries the mark; -1 when none or more than one does.
    static int markedSong()
    {
        int found = -1;
        for (int i = 0; i <= int(SVmodule::songs); ++i)
            if (lyrics(fCopyright, i) == kMark) {
                if (found >= 0)
                    return -1;
                found = i;
            }
        return found;
    }

    static int rowOf(const songs::Songwindow& w, const QString& title)
    {
        for (int r = 0; r < w.Titles->rowCount(); ++r)
            if (w.Titles->cell(r).section(QLatin1Char(' '), 1) == title)
                return r;
        return -1;
    }

    // Each song's chord version, by its words (which no two songs share): a sort turns songs of
    // equal titles among themselves.
    static QMap<QString, QString> chordVersions()
    {
        QMap<QString, QString> all;
        for (int i = 0; i <= int(SVmodule::songs); ++i)
            all.insert(lyrics(fWords, i), lyrics(fChords, i));
        return all;
    }
};

} // namespace

TEST_P(SongwindowSortTest, SafeModeStaysOnTheSongEditedAndTheNextEditLandsOnIt)
{
    const SortCase& c = GetParam();
    songs::Songwindow& w = shown();

    int before = -1;
    if (c.edited) {
        before = rowOf(w, QLatin1String(c.edited));
        ASSERT_GE(before, 0);
        w.Titles->scrollToRow(before);
        clickRow(w.Titles, before);
        click(w.editbutt);
        shiftClick(w.titlefield); // empties it
    } else {
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier); // New Song
    }
    ASSERT_TRUE(w.confirmbutt->isEnabled());
    QTest::keyClicks(w.titlefield, QLatin1String(c.typed));
    shiftClick(w.copyrightField);
    QTest::keyClicks(w.copyrightField, kMark);
    click(w.confirmbutt);

    // The song edited is on show, its row selected and in sight.
    const int at = markedSong();
    ASSERT_GE(at, 0);
    EXPECT_EQ(lyrics(fTitle, at), QLatin1String(c.shown));
    EXPECT_EQ(w.titlefield->text(), QLatin1String(c.shown));
    EXPECT_EQ(w.copyrightField->text(), kMark);
    EXPECT_EQ(w.Titles->listIndex(), at);
    EXPECT_EQ(w.Titles->cell(at), QStringLiteral("%1 %2").arg(at).arg(QLatin1String(c.shown)));
    const QRect row = w.Titles->visualRect(w.Titles->model()->index(at, 0));
    EXPECT_TRUE(w.Titles->viewport()->rect().contains(row)) << "the selected row is out of sight";
    if (c.keepsItsPlace) {
        EXPECT_EQ(at, before);
    }

    // The chords pasted next go into that song, and no other song's chord version changes.
    QMap<QString, QString> chords = chordVersions();
    const QString words = lyrics(fWords, at);
    click(w.chordButt); // Show Chords
    click(w.editbutt);
    click(w.LyricsField->viewport());
    QTest::keyClick(w.LyricsField, Qt::Key_A, Qt::ControlModifier); // Select All
    QApplication::clipboard()->setText(QStringLiteral("D       A\nNew words"));
    QTest::keyClick(w.LyricsField, Qt::Key_V, Qt::ControlModifier);
    click(w.confirmbutt);
    const QString pasted = QStringLiteral("D       A\rNew words");
    chords[words] = pasted;
    EXPECT_EQ(chordVersions(), chords);
    EXPECT_EQ(w.fieldText(w.LyricsField), pasted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SongwindowSortTest,
    ::testing::Values(
        SortCase{"NewSongBeforeEveryOther", nullptr, "Abide With Me", "Abide With Me"},
        SortCase{"NewSongAfterEveryOther", nullptr, "Zion", "Zion"},
        SortCase{"NewSongBetweenOthers", nullptr, "Grace Alone", "Grace Alone"},
        SortCase{"NewSongWithATitleAnotherSongHas", nullptr, "be still", "Be Still"},
        SortCase{"RenamedSongThatSortsLater", "Be Still", "Yet Not I", "Yet Not I"},
        SortCase{"RenamedSongThatSortsEarlier", "Shine Jesus Shine", "All Hail", "All Hail"},
        SortCase{"RenamedSongTakingAnotherSongsTitle", "Shine Jesus Shine", "Filler 07", "Filler 07"},
        SortCase{"RenamedSongThatKeepsItsPlace", "Filler 10", "Filler 10 Again", "Filler 10 Again", true}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });
