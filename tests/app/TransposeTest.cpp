/*
 * Drives the song window's Transpose dialog without a modal loop and checks what reaches the song
 * file at Quit. The fixture swaps the song commands' modal show for one that shows the dialog and
 * runs the current case's actions, and restores the real one on destruction. Each case stores two
 * songs, selects the second, runs Transpose and presses Quit. It then reads the file back and
 * compares the second song's key and chords.
 */
#include "Library.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/mainwindow.h"
#include "songs/SongCommands.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "transpose/twindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace SVmodule;
using testlib::crLines;

namespace {

// The song window's Transpose command with the person's work in the dialog done while it is on
// show, in place of the modal loop.
class TransposeTest : public ProgramTest
{
protected:
    // The real show is kept so the destructor can put it back; otherwise later tests would still
    // run this replacement.
    TransposeTest() : m_realShow(songs::songcommands::modalShow())
    {
        songs::songcommands::modalShow() = [this](shell::SvWindow& window) {
            // A dynamic_cast to a reference throws std::bad_cast if the shown window is not the
            // transpose dialog.
            auto& t = dynamic_cast<transpose::twindow&>(shown(window));
            if (inDialog)
                inDialog(t);
        };
    }
    ~TransposeTest() override { songs::songcommands::modalShow() = m_realShow; }

    std::function<void(transpose::twindow&)> inDialog;

private:
    std::function<void(shell::SvWindow&)> m_realShow;
};

const QString kShine = crLines({"F   Bb  C", "Jesus, Name above all names"});

// Presses Down until the menu reaches the index, so from index 0 an amount of 2 takes two presses.
void chooseAmount(transpose::twindow& t, int amount)
{
    while (t.tmenu->currentIndex() < amount)
        QTest::keyClick(t.tmenu, Qt::Key_Down);
}

} // namespace

TEST_F(TransposeTest, WhatTheDialogKeepsReachesTheSongFileAtQuit)
{
    struct Case
    {
        const char* name;
        std::function<void(transpose::twindow&)> inDialog;
        const char* key;
        QString chords;
    };
    const Case cases[] = {
        {"keep the new text",
         [](transpose::twindow& t) {
             // Entry 2 moves each chord up two semitones, so F Bb C become G C D and the key F
             // becomes G, as this case expects.
             chooseAmount(t, 2);
             click(t.keepbutt);
         },
         "G", crLines({"G   C   D", "Jesus, Name above all names"})},
        {"keep the old text",
         [](transpose::twindow& t) {
             chooseAmount(t, 2);
             // Ctrl+End puts the cursor after the last character, so the "!" lands at the end of
             // the old text that this case keeps.
             QTest::keyClick(t.viewfield, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClicks(t.viewfield, "!");
             click(t.keep2butt);
             click(t.closebutt);
         },
         "F", kShine + QLatin1Char('!')},
        {"abort",
         [](transpose::twindow& t) {
             chooseAmount(t, 2);
             click(t.closebutt);
         },
         "F", kShine},
    };
    for (const Case& c : cases) {
        destroyAllWindows();
        QFile::remove(appPath(QStringLiteral("lyrics6.svd")));
        testlib::setLibrary(
            {testlib::Song("Amazing Grace"), testlib::Song("Shine", "F", {}, "Author Unknown", kShine)});
        saveLyrics();
        // Only the abort case compares against these bytes, because with nothing kept Quit must
        // leave the file as it was.
        const QByteArray before = readFile(QStringLiteral("lyrics6.svd"));

        app::App app;
        loadsongs();
        songs::Songwindow& w = shown(songs::Songwindow::get());
        w.Titles->setListIndex(1);
        ASSERT_EQ(w.titlefield->text(), QStringLiteral("Shine")) << c.name;
        inDialog = c.inDialog;
        w.chooseMenuItem(QStringLiteral("songtranspose"));
        ASSERT_TRUE(transpose::twindow::exists()) << c.name;
        EXPECT_FALSE(transpose::twindow::get().isVisible()) << c.name;

        click(shown(app::mainwindow::get()).PushButton1); // Quit
        if (c.chords == kShine) {                         // nothing kept: the file is not written again
            EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), before) << c.name;
        }

        // Emptying the in-memory library first means the checks below see only what loadsongs
        // reads from the file.
        testlib::setLibrary({});
        loadsongs();
        ASSERT_EQ(SVmodule::songs, 1.0f) << c.name;
        EXPECT_EQ(lyrics(fTitle, 1), QStringLiteral("Shine")) << c.name;
        EXPECT_EQ(lyrics(fKey, 1), QLatin1String(c.key)) << c.name;
        EXPECT_EQ(lyrics(fChords, 1), c.chords) << c.name;
    }
}
