#include "FaultyDisk.h"
#include "Pdf.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "platform/AppFolder.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/Errors.h"
#include "shell/Controls.h"
#include "songs/Songwindow.h"
#include "store/CalendarFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cerrno>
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

    // No window, no data marked changed, nothing told, and no file where the save goes.
    void startAfresh(const char* file)
    {
        destroyAllWindows();
        prefshavechanged = SongHasChanged = TextHasChanged = calhaschanged = false;
        seams.messages->shown.clear();
        QFile::remove(appPath(QLatin1String(file)));
    }

    // What the person reads when a file of the application folder could not be written: the file
    // by its path and the reason, told as the save of `subject` when the program names one.
    QString cannotWrite(const char* file, const char* reason, const char* subject = nullptr) const
    {
        const QString path = appPath(QLatin1String(file));
        if (!subject)
            return QStringLiteral("The file \"%1\" could not be written: %2.")
                .arg(path, QLatin1String(reason));
        return QStringLiteral("%1 could not be written to the file \"%2\": %3.")
            .arg(QLatin1String(subject), path, QLatin1String(reason));
    }
    // What the person reads when a file was put in place but the disk could not confirm that it is
    // kept, with the reason of a failing disk.
    QString unconfirmed(const char* file, const char* subject = nullptr) const
    {
        const QString path = appPath(QLatin1String(file));
        const QString end =
            QStringLiteral(", but the disk could not confirm that it is kept: the disk reported "
                           "an error.");
        if (!subject)
            return QStringLiteral("The file \"%1\" was written").arg(path) + end;
        return QStringLiteral("%1 was written to the file \"%2\"").arg(QLatin1String(subject), path) + end;
    }
    // The read-only folder of the tests below refuses every save so.
    QString readOnly(const char* file) const
    {
        return cannotWrite(file, "the disk can only be read, not written");
    }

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
        startAfresh(c.file);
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
                EXPECT_EQ(seams.messages->shown, QStringList(attempt, readOnly(c.file))) << c.window;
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
        startAfresh(c.file);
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
        EXPECT_EQ(seams.messages->shown, QStringList({readOnly(c.file)})) << c.way;
        EXPECT_TRUE(c.changed()) << c.way;

        click(app::mainwindow::get().PushButton1); // Quit tries again, says so and stops there
        EXPECT_EQ(seams.messages->shown, QStringList(2, readOnly(c.file))) << c.way;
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
        EXPECT_EQ(seams.messages->shown, QStringList({readOnly("lyrics6.svd")}));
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

// In a folder the start said cannot be written (one used before, so its lock file is there and opens
// for writing), the end's saves are still tried: one that fails is told, and the program ends
// regardless, as no later Quit could save there; the program's last save does not tell it again.
// A folder made writable since takes the saves without a word.
TEST_F(FailedSaveTest, AFolderToldAtStartToTakeNoSavesEndsAfterTellingTheFailedSave)
{
    const auto quitButton = [] { click(app::mainwindow::get().PushButton1); };
    const auto closeBox = [] { app::mainwindow::get().close(); };
    const struct
    {
        const char* way;
        std::function<void()> quit;
        bool goodbye; // the Quit button says goodbye, which ends the program; the close box ends it
        bool writableSince;
    } cases[] = {
        {"Quit", quitButton, true, false},
        {"the welcome window's close box", closeBox, false, false},
        {"Quit, the folder made writable since", quitButton, true, true},
        {"the close box, the folder made writable since", closeBox, false, true},
    };
    ASSERT_EQ(platform::AppFolder::lock(), platform::AppFolder::Lock::Held); // an earlier run
    platform::AppFolder::unlock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        startAfresh("lyrics6.svd");
        programEnds = 0;
        ScopedFaultyDisk disk;
        disk->readOnlyFolder = m_dir.path();
        disk->readOnlyError = EACCES;
        EXPECT_TRUE(app::takeAppFolder());
        ASSERT_EQ(seams.messages->shown.size(), 1);
        EXPECT_TRUE(seams.messages->shown[0].startsWith(QStringLiteral("Selvane cannot write in its folder")));
        app::App app;
        SongHasChanged = true;
        if (c.writableSince)
            disk->readOnlyFolder.clear();

        c.quit();
        QCoreApplication::processEvents();
        QStringList told = {seams.messages->shown[0]};
        if (!c.writableSince)
            told.append(cannotWrite("lyrics6.svd", "you have no permission to write there"));
        EXPECT_EQ(seams.messages->shown, told);
        EXPECT_EQ(written("lyrics6.svd"), c.writableSince);
        EXPECT_EQ(app::goodbye::exists() && app::goodbye::get().isVisible(), c.goodbye);
        EXPECT_EQ(programEnds, c.goodbye ? 0 : 1);
        app.programEnding();
        EXPECT_EQ(seams.messages->shown, told);
    }
}

// Every save the person asks for, from a menu, a button or the Quit question's Save, and every
// data file Quit writes, that the disk refuses: the person is told which file could not be written
// and why (never a "please report" error), the work stays marked changed, and the next Quit asks
// about it again and saves it once the disk takes it.
TEST_F(FailedSaveTest, ARefusedSaveNamesTheFileAndTheReasonAndKeepsTheWorkForTheNextQuit)
{
    using platform::SaveAnswer;
    const QString listQ = QStringLiteral("Save the changes to the meeting list before quitting?");
    const QString rotaQ = QStringLiteral("Save the changes to the rota before quitting?");
    // The work as a person changes it, and the change state that must outlast the failure.
    const auto typedPlan = [] {
        QTest::keyClicks(shown(meetings::meetingwindow::get()).info, QStringLiteral(" Easter"));
    };
    const auto typedRota = [] {
        QTest::keyClicks(shown(team::RotaWindow::get()).infofield, QStringLiteral("Whitsun"));
    };
    const auto songOnShow = [] {
        current = 1;
        shown(songs::Songwindow::get());
    };
    const auto songChanged = [songOnShow] {
        SongHasChanged = true;
        songOnShow();
    };
    const auto planChanged = [] { return meetings::meetingwindow::get().planChanged(); };
    const auto rotaChanged = [] { return team::RotaWindow::get().rotaChanged(); };
    const auto set = [](bool& flag) { return [&flag] { flag = true; }; };
    const auto isSet = [](bool& flag) { return [&flag] { return flag; }; };
    // The saves asked for.
    const auto quit = [] { click(app::mainwindow::get().PushButton1); };
    const auto saveList = [] {
        meetings::meetingwindow::get().chooseMenuItem(QStringLiteral("filesavelist"));
    };
    const auto saveRota = [] { click(team::RotaWindow::get().SaveButt); };
    const auto songCommand = [](const char* item) {
        return [item] { songs::Songwindow::get().chooseMenuItem(QLatin1String(item)); };
    };
    const struct
    {
        const char* what;
        std::function<void()> change;
        std::function<void()> save;
        const char* chosen;            // the name given in its save dialogs; nullptr: none is shown
        const char* file;              // what the save writes
        const char* subject;           // how the message names the save; nullptr: by the file alone
        std::function<bool()> changed; // none: the save changes nothing
        QStringList asked;             // the Save questions of both Quits
        const char* atQuit;            // what the second Quit writes
    } cases[] = {
        {"a meeting list from the File menu", typedPlan, saveList, "Easter", "Easter.lst", "The meeting list",
         planChanged, QStringList(1, listQ), "Easter.lst"},
        {"a meeting list from the Quit question's Save", typedPlan, quit, "Easter", "Easter.lst",
         "The meeting list", planChanged, QStringList(2, listQ), "Easter.lst"},
        {"a rota from its Save button", typedRota, saveRota, "June", "June.Rta", "The rota", rotaChanged,
         QStringList(1, rotaQ), "June.Rta"},
        {"a rota from the Quit question's Save", typedRota, quit, "June", "June.Rta", "The rota", rotaChanged,
         QStringList(2, rotaQ), "June.Rta"},
        {"a song's text from Export Song as Text", songOnShow, songCommand("FileExportSong"), "Song.txt",
         "Song.txt", "The song", nullptr, QStringList(), nullptr},
        {"the song library's backup from the File menu", songChanged, songCommand("filebakup"), nullptr,
         "lybak6.svd", nullptr, isSet(SongHasChanged), QStringList(), "lyrics6.svd"},
        {"the preferences at Quit", set(prefshavechanged), quit, nullptr, "prefs2.svd", nullptr,
         isSet(prefshavechanged), QStringList(), "prefs2.svd"},
        {"the members' cards at Quit", set(TextHasChanged), quit, nullptr, "members4.svd", nullptr,
         isSet(TextHasChanged), QStringList(), "members4.svd"},
        {"the song library at Quit", set(SongHasChanged), quit, nullptr, "lyrics6.svd", nullptr,
         isSet(SongHasChanged), QStringList(), "lyrics6.svd"},
        {"the calendar at Quit", set(calhaschanged), quit, nullptr, "calendar.svd", nullptr,
         isSet(calhaschanged), QStringList(), "calendar.svd"},
    };
    const struct
    {
        const char* name;
        std::function<void(FaultyDisk&)> apply;
        const char* reason;
    } faults[] = {
        {"a full disk",
         [](FaultyDisk& disk) {
             disk.writeLimit = 0;
             disk.writeError = ENOSPC;
         },
         "the disk is full"},
        {"a quota used up",
         [](FaultyDisk& disk) {
             disk.writeLimit = 0;
             disk.writeError = EDQUOT;
         },
         "your share of the disk is used up"},
        {"no permission",
         [this](FaultyDisk& disk) {
             disk.readOnlyFolder = m_dir.path();
             disk.readOnlyError = EACCES;
         },
         "you have no permission to write there"},
    };
    for (const auto& c : cases) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(c.what) + ", " + fault.name);
            destroyAllWindows();
            prefshavechanged = TextHasChanged = SongHasChanged = calhaschanged = false;
            for (const char* file : {c.file, c.atQuit})
                if (file)
                    QFile::remove(appPath(QLatin1String(file)));
            seams.messages->shown.clear();
            seams.confirmation->saveQuestions.clear();
            seams.confirmation->saveAnswer = SaveAnswer::Save;
            seams.fileDialogs->names.clear();
            app::App app;
            programEnds = 0;
            app::mainwindow::get().show();
            c.change();
            {
                ScopedFaultyDisk disk;
                fault.apply(*disk);
                if (c.chosen)
                    seams.fileDialogs->names.push_back(appPath(QLatin1String(c.chosen)));
                c.save();
            }
            EXPECT_EQ(seams.messages->shown, QStringList({cannotWrite(c.file, fault.reason, c.subject)}));
            EXPECT_FALSE(written(c.file));
            if (c.changed) {
                EXPECT_TRUE(c.changed());
            }
            EXPECT_FALSE(app::goodbye::exists() && app::goodbye::get().isVisible());

            // The disk takes the file again: the next Quit asks about what is still changed, and
            // saves it.
            seams.messages->shown.clear();
            if (!c.asked.isEmpty())
                seams.fileDialogs->names.push_back(appPath(QLatin1String(c.chosen)));
            quit();
            EXPECT_EQ(seams.confirmation->saveQuestions, c.asked);
            EXPECT_EQ(seams.messages->shown, QStringList());
            EXPECT_TRUE(app::goodbye::exists() && app::goodbye::get().isVisible());
            if (c.atQuit) {
                EXPECT_TRUE(written(c.atQuit));
            }
            if (c.changed) {
                EXPECT_FALSE(c.changed());
            }
        }
    }
}

// A save whose folder the disk could not sync has put the new file in place: every way of saving
// counts it as made (the window goes, the work is no longer marked changed, nothing is asked at
// Quit) and tells the person that the file was written, naming what and where, but that the disk
// could not confirm it is kept.
TEST_F(FailedSaveTest, AFileWrittenThatTheDiskCannotConfirmIsToldSoAndCountsAsSaved)
{
    // The windows that save as they are left, each once on a working disk and once on one whose
    // folder cannot be synced: the flag ends as the working save leaves it (a backup leaves the
    // library marked changed).
    for (const Leaving& c : windowsThatSave()) {
        bool changedAfterASave = false;
        for (const bool failing : {false, true}) {
            SCOPED_TRACE(std::string(c.window) + (failing ? ", the folder not synced" : ""));
            startAfresh(c.file);
            app::App app;
            QPointer<shell::SvWindow> w = &c.changeData();
            {
                ScopedFaultyDisk disk;
                disk->folderSyncError = failing ? EIO : 0;
                seams.messages->onShow = messageBoxInFrontOf(*w);
                w->close();
                EXPECT_TRUE(QTest::qWaitFor([] { return app::mainwindow::get().isVisible(); }, 1000));
            }
            seams.messages->onShow = nullptr;
            EXPECT_TRUE(w.isNull() || !w->isVisible());
            EXPECT_TRUE(written(c.file));
            if (!failing)
                changedAfterASave = c.changed();
            EXPECT_EQ(c.changed(), changedAfterASave);
            EXPECT_EQ(seams.messages->shown, failing ? QStringList{unconfirmed(c.file)} : QStringList());
        }
    }

    using platform::SaveAnswer;
    const struct
    {
        const char* what;
        std::function<void()> change;
        std::function<void()> save;
        const char* chosen;
        const char* file;
        const char* subject;
        std::function<bool()> changed; // none: the save changes nothing
    } cases[] = {
        {"a meeting list from the File menu",
         [] { QTest::keyClicks(shown(meetings::meetingwindow::get()).info, QStringLiteral(" Easter")); },
         [] { meetings::meetingwindow::get().chooseMenuItem(QStringLiteral("filesavelist")); }, "Easter",
         "Easter.lst", "The meeting list", [] { return meetings::meetingwindow::get().planChanged(); }},
        {"a rota from its Save button",
         [] { QTest::keyClicks(shown(team::RotaWindow::get()).infofield, QStringLiteral("Whitsun")); },
         [] { click(team::RotaWindow::get().SaveButt); }, "June", "June.Rta", "The rota",
         [] { return team::RotaWindow::get().rotaChanged(); }},
        {"a song's text from Export Song as Text",
         [] {
             current = 1;
             shown(songs::Songwindow::get());
         },
         [] { songs::Songwindow::get().chooseMenuItem(QStringLiteral("FileExportSong")); }, "Song.txt",
         "Song.txt", "The song", nullptr},
        {"a month of the calendar printed to a PDF file",
         [this] {
             printToPdf(appPath(QStringLiteral("Month.pdf")));
             shown(calendar::cwindow::get());
         },
         [] { click(calendar::cwindow::get().printbutt(0)); }, nullptr, "Month.pdf", "The printout", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh(c.file);
        seams.confirmation->saveQuestions.clear();
        seams.fileDialogs->names.clear();
        if (c.chosen)
            seams.fileDialogs->names.push_back(appPath(QLatin1String(c.chosen)));
        app::App app;
        programEnds = 0;
        app::mainwindow::get().show();
        c.change();
        {
            ScopedFaultyDisk disk;
            disk->folderSyncError = EIO;
            c.save();
        }
        EXPECT_EQ(seams.messages->shown, QStringList{unconfirmed(c.file, c.subject)});
        EXPECT_TRUE(written(c.file));
        if (c.changed) {
            EXPECT_FALSE(c.changed());
        }
        seams.messages->shown.clear();
        click(app::mainwindow::get().PushButton1);
        EXPECT_EQ(seams.confirmation->saveQuestions, QStringList());
        EXPECT_TRUE(app::goodbye::exists() && app::goodbye::get().isVisible());
    }
}

// What saves killed before their end left in the application folder is gone once the program has
// started again; a file of the person's own that only looks alike stays.
TEST_F(FailedSaveTest, WhatKilledSavesLeftIsClearedAtTheNextStart)
{
    const QStringList left = {leftByAKilledSave(appPath(QStringLiteral("lyrics6.svd"))),
                              leftByAKilledSave(appPath(QStringLiteral(".Selvane.kept")), true),
                              leftByAKilledSave(appPath(QStringLiteral("Easter.lst")), true)};
    writeFile(QStringLiteral("money.saving-tips2024"), "the person's own");
    for (const QString& name : left)
        ASSERT_TRUE(QFile::exists(appPath(name))) << name.toStdString();

    app::App app;
    app::mainwindow::get().show();
    app.Event_Open();
    for (const QString& name : left)
        EXPECT_FALSE(QFile::exists(appPath(name))) << name.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("money.saving-tips2024")), QByteArray("the person's own"));
}

// A meeting list whose name is as long as the folder allows is saved like any other.
TEST_F(FailedSaveTest, AMeetingListOfTheLongestNameTheFolderAllowsIsSaved)
{
    const QString name = QString(251 - 3 * 40, QLatin1Char('E')) + QStringLiteral("✝").repeated(40);
    ASSERT_EQ(QFile::encodeName(name + QStringLiteral(".lst")).size(), 255);
    app::App app;
    app::mainwindow::get().show();
    QTest::keyClicks(shown(meetings::meetingwindow::get()).info, QStringLiteral(" Easter"));
    seams.fileDialogs->names = {appPath(name)};
    meetings::meetingwindow::get().chooseMenuItem(QStringLiteral("filesavelist"));
    EXPECT_EQ(seams.messages->shown, QStringList());
    EXPECT_TRUE(QFile::exists(appPath(name + QStringLiteral(".lst"))));
    EXPECT_FALSE(meetings::meetingwindow::get().planChanged());
}
