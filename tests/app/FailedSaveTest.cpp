#include "FaultyDisk.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/Errors.h"
#include "shell/Controls.h"
#include "songs/Songwindow.h"
#include "store/CalendarFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "team/personelwindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

using namespace SVmodule;

namespace {

// The windows that save as they are left, each with its data changed as a person changes it.
struct Leaving
{
    const char* window;
    std::function<shell::SvWindow&()> changeData; // the window on show, its data changed
    std::function<bool()> changed;                // the change flag its save clears
    const char* file;                             // what its save writes
};

class FailedSaveTest : public ProgramTest
{
protected:
    FailedSaveTest()
    {
        copyFixture(QStringLiteral("lyrics6-two.svd"), QStringLiteral("lyrics6.svd"));
        loadsongs();
        loadcalendar();
    }

    bool written(const char* file) const { return QFile::exists(appPath(QLatin1String(file))); }

    static std::vector<Leaving> windowsThatSave()
    {
        return {
            {"song window (an edit left by its close box)",
             []() -> shell::SvWindow& {
                 current = 0;
                 songs::Songwindow& w = shown(songs::Songwindow::get());
                 click(w.editbutt);
                 w.LyricsField->moveCursor(QTextCursor::End);
                 QTest::keyClicks(w.LyricsField, QStringLiteral(" and more"));
                 return w;
             },
             [] { return SongHasChanged; }, "lyrics6.svd"},
            {"calendar",
             []() -> shell::SvWindow& {
                 calendar::cwindow& w = shown(calendar::cwindow::get());
                 QTest::keyClicks(w.textfield(3), QStringLiteral("Rehearsal"));
                 return w;
             },
             [] { return calhaschanged; }, "calendar.svd"},
            {"members (activation sorts the cards)",
             []() -> shell::SvWindow& { return shown(team::personelwindow::get()); },
             [] { return TextHasChanged; }, "members4.svd"},
            {"meeting planner (the song backup)",
             []() -> shell::SvWindow& {
                 SongHasChanged = true; // a times-sung count added
                 return shown(meetings::meetingwindow::get());
             },
             [] { return SongHasChanged; }, "lybak6.svd"},
        };
    }
};

} // namespace

// The close box of a window whose save fails: the failure is told once, the window stays, and its
// change flag with it; each later close tries again and says so again; once the disk takes the
// file the window goes and the welcome window comes back.
TEST_F(FailedSaveTest, AWindowWhoseSaveFailsStaysOnScreenUntilItsSaveIsMade)
{
    for (const Leaving& c : windowsThatSave()) {
        destroyAllWindows();
        SongHasChanged = TextHasChanged = calhaschanged = false;
        seams.messages->shown.clear();
        QFile::remove(appPath(QLatin1String(c.file)));
        app::App app;
        QPointer<shell::SvWindow> w = &c.changeData();
        ASSERT_FALSE(app::mainwindow::get().isVisible()) << c.window;
        {
            ScopedFaultyDisk disk;
            disk->readOnlyFolder = m_dir.path();
            for (int attempt = 1; attempt <= 2; ++attempt) {
                seams.messages->onShow = messageBoxInFrontOf(*w);
                w->close();
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_FALSE(w.isNull()) << c.window;
                EXPECT_TRUE(w->isVisible()) << c.window;
                EXPECT_EQ(seams.messages->shown, QStringList(attempt, platform::kNilObjectMessage))
                    << c.window;
                EXPECT_TRUE(c.changed()) << c.window;
                EXPECT_FALSE(app::mainwindow::get().isVisible()) << c.window;
            }
        }
        EXPECT_FALSE(written(c.file)) << c.window;

        seams.messages->onShow = nullptr;
        w->close();
        EXPECT_TRUE(QTest::qWaitFor([] { return app::mainwindow::get().isVisible(); }, 1000)) << c.window;
        EXPECT_TRUE(w.isNull() || !w->isVisible()) << c.window;
        EXPECT_TRUE(written(c.file)) << c.window;
        EXPECT_EQ(seams.messages->shown.size(), 2) << c.window;
    }
}

// Leaving by a button: the window goes, the welcome window or the one asked for comes, and the
// save the window makes as it loses the front fails and says so. The flag stays set, so the next
// way out, Quit among them, tries again.
TEST_F(FailedSaveTest, EveryWayOutTriesTheSaveAgainAndSaysSoWhenItFails)
{
    const struct
    {
        const char* way;
        std::function<shell::SvWindow&()> changeData;
        std::function<void(shell::SvWindow&)> leave;
        std::function<bool()> changed;
        const char* file;
    } cases[] = {
        {"Close on the song window",
         []() -> shell::SvWindow& {
             current = 0;
             songs::Songwindow& w = shown(songs::Songwindow::get());
             click(w.editbutt);
             QTest::keyClicks(w.titlefield, QStringLiteral("!"));
             click(w.confirmbutt);
             return w;
         },
         [](shell::SvWindow& w) { click(static_cast<songs::Songwindow&>(w).cancel); },
         [] { return SongHasChanged; }, "lyrics6.svd"},
        {"Exit on the calendar",
         []() -> shell::SvWindow& {
             calendar::cwindow& w = shown(calendar::cwindow::get());
             QTest::keyClicks(w.textfield(3), QStringLiteral("Rehearsal"));
             return w;
         },
         [](shell::SvWindow& w) { click(static_cast<calendar::cwindow&>(w).exitbutt); },
         [] { return calhaschanged; }, "calendar.svd"},
    };
    for (const auto& c : cases) {
        destroyAllWindows();
        SongHasChanged = calhaschanged = false;
        seams.messages->shown.clear();
        QFile::remove(appPath(QLatin1String(c.file)));
        app::App app;
        shell::SvWindow& w = c.changeData();
        ScopedFaultyDisk disk;
        disk->readOnlyFolder = m_dir.path();

        c.leave(w);
        QCoreApplication::processEvents();
        if (seams.messages->shown.isEmpty()) // the window hidden loses the front, where it had it
            leaveFront(w);
        EXPECT_FALSE(w.isVisible()) << c.way;
        EXPECT_TRUE(app::mainwindow::get().isVisible()) << c.way;
        EXPECT_EQ(seams.messages->shown, QStringList({platform::kNilObjectMessage})) << c.way;
        EXPECT_TRUE(c.changed()) << c.way;

        click(app::mainwindow::get().PushButton1); // Quit tries again, says so and stops there
        EXPECT_EQ(seams.messages->shown, QStringList(2, platform::kNilObjectMessage)) << c.way;
        EXPECT_TRUE(app::mainwindow::get().isVisible()) << c.way;

        disk->readOnlyFolder.clear();
        click(app::mainwindow::get().PushButton1);
        EXPECT_TRUE(written(c.file)) << c.way;
        EXPECT_FALSE(c.changed()) << c.way;
        EXPECT_EQ(seams.messages->shown.size(), 2) << c.way;
    }
}

// The welcome window's close box ends the program through the same saves as Quit, made first: one
// that fails keeps the welcome window and the program, and the next close tries again.
TEST_F(FailedSaveTest, TheWelcomeWindowsCloseBoxEndsTheProgramOnlyOnceItsSavesAreMade)
{
    QFile::remove(appPath(QStringLiteral("lyrics6.svd")));
    app::App app;
    SongHasChanged = true;
    app::mainwindow& welcome = shown(app::mainwindow::get());
    {
        ScopedFaultyDisk disk;
        disk->readOnlyFolder = m_dir.path();
        welcome.close();
        QCoreApplication::processEvents();
        EXPECT_EQ(seams.messages->shown, QStringList({platform::kNilObjectMessage}));
        EXPECT_TRUE(welcome.isVisible());
        EXPECT_EQ(programEnds, 0);
        EXPECT_TRUE(SongHasChanged);
    }
    welcome.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(written("lyrics6.svd"));
    EXPECT_FALSE(SongHasChanged);
}
