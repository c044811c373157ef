#include "ProgramTest.h"

#include "app/App.h"
#include "app/mainwindow.h"
#include "shell/Controls.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

using namespace SVmodule;

namespace {

class SongEditQuitTest : public ProgramTest
{
protected:
    // The words of the first song as "lyrics6.svd" holds them.
    static QString storedWords()
    {
        loadsongs();
        return isSongIndex(0) ? lyrics(fWords, 0) : QString();
    }
};

} // namespace

// The start-up reads "lyrics6.svd"; "Songs" on the welcome window shows the song window, where the
// first song's words get a line in Edit Mode. The song window is then left without "Safe Mode",
// and the program ended.
TEST_F(SongEditQuitTest, AnEditLeftWithoutSafeModeIsInTheSongFileAfterTheEnd)
{
    const struct
    {
        const char* way;
        std::function<void(songs::Songwindow&)> leaveAndEnd;
    } cases[] = {
        {"close box, then Quit",
         [](songs::Songwindow& w) {
             w.close();
             click(shown(app::mainwindow::get()).PushButton1);
         }},
        {"close box, then the welcome window's close box",
         [](songs::Songwindow& w) {
             w.close();
             shown(app::mainwindow::get()).close();
             QCoreApplication::processEvents();
         }},
        {"still editing when Quit is pressed",
         [](songs::Songwindow&) { click(shown(app::mainwindow::get()).PushButton1); }},
    };
    for (const auto& c : cases) {
        destroyAllWindows();
        copyFixture(QStringLiteral("lyrics6-two.svd"), QStringLiteral("lyrics6.svd"));
        SongHasChanged = false;
        {
            app::App app;
            app::mainwindow::get().show();
            app.Event_Open();
            QTest::mousePress(app::mainwindow::get().songs, Qt::LeftButton);
            songs::Songwindow& w = shown(songs::Songwindow::get());
            w.Titles->setListIndex(0);
            click(w.editbutt);
            w.LyricsField->setFocus();
            w.LyricsField->moveCursor(QTextCursor::End);
            QTest::keyClick(w.LyricsField, Qt::Key_Return);
            QTest::keyClicks(w.LyricsField, QStringLiteral("Line three"));

            c.leaveAndEnd(w);
        }
        destroyAllWindows();
        EXPECT_EQ(storedWords(), QStringLiteral("Line one\rLine two\rLine three")) << c.way;
        EXPECT_FALSE(SongHasChanged) << c.way;
    }
}
