#include "FaultyDisk.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/Quit.h"
#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "meetings/MeetingList.h"
#include "meetings/meetingwindow.h"
#include "platformgui/Seams.h"
#include "store/SVmodule.h"
#include "team/RotaFile.h"
#include "team/RotaWindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <atomic>
#include <csignal>
#include <deque>
#include <thread>

namespace {

using platform::SaveAnswer;

// A rota and a meeting list live only in their windows: before the program ends they are asked
// about, and an ending that cannot ask keeps them in the application folder, which the next start
// tells of once.
class KeptWorkTest : public ProgramTest
{
protected:
    static meetings::meetingwindow& typedPlan(const QString& info)
    {
        meetings::meetingwindow& m = meetings::meetingwindow::get();
        QTest::keyClicks(m.info, info);
        return m;
    }
    static team::RotaWindow& typedRota(const QString& info)
    {
        team::RotaWindow& r = team::RotaWindow::get();
        QTest::keyClicks(r.infofield, info);
        return r;
    }
    // A start of the program on the folder, as far as the welcome window in front.
    static void start()
    {
        destroyAllWindows();
        app::App app;
        app::mainwindow::get().show();
        app.Event_Open();
    }
    QString keptMessage(const QStringList& lines) const
    {
        return QStringLiteral(
                   "Selvane was last ended without a chance to ask you about work you had not saved, so "
                   "it kept that work in its folder, %1:\n\n")
                   .arg(QDir::toNativeSeparators(m_dir.path())) +
               lines.join(QLatin1Char('\n'));
    }
    static QStringList keptFiles(const QString& folder)
    {
        return QDir(folder).entryList({QStringLiteral("Unsaved*")}, QDir::Files, QDir::Name);
    }
};

const QString kRotaLine =
    QStringLiteral("The rota is \"Unsaved rota.Rta\": \"Load a Rota\" in the rota window opens it.");

} // namespace

// Quit, by its button or the welcome window's close box, asks about a changed rota and a changed
// meeting list, each with Save, Don't Save and Cancel. A Cancel or a cancelled save dialog on
// either ends nothing and lets nothing go, not even what the other question was told not to save.
TEST_F(KeptWorkTest, QuitAsksAboutAChangedRotaAndMeetingListBeforeEitherIsLetGo)
{
    struct Case
    {
        const char* what;
        bool rota, plan; // changed
        bool closeBox;   // else the Quit button
        std::deque<SaveAnswer> answers;
        QStringList chosen; // in the save dialogs, in turn; empty: cancelled
        QStringList asked;
        bool ends;
        bool rotaLeft, planLeft; // still changed
    };
    const QString rotaQ = QStringLiteral("Save the changes to the rota before quitting?");
    const QString planQ = QStringLiteral("Save the changes to the meeting list before quitting?");
    const Case cases[] = {
        {"a plan, let go", false, true, false, {SaveAnswer::DontSave}, {}, {planQ}, true, false, false},
        {"a plan, cancelled", false, true, false, {SaveAnswer::Cancel}, {}, {planQ}, false, false, true},
        {"a plan, its save cancelled",
         false,
         true,
         true,
         {SaveAnswer::Save},
         {QString()},
         {planQ},
         false,
         false,
         true},
        {"a plan, saved",
         false,
         true,
         true,
         {SaveAnswer::Save},
         {QStringLiteral("Easter")},
         {planQ},
         true,
         false,
         false},
        {"both, the rota let go and the plan cancelled",
         true,
         true,
         false,
         {SaveAnswer::DontSave, SaveAnswer::Cancel},
         {},
         {rotaQ, planQ},
         false,
         true,
         true},
        {"both, the rota cancelled", true, true, true, {SaveAnswer::Cancel}, {}, {rotaQ}, false, true, true},
        {"both, the rota saved and the plan's save cancelled",
         true,
         true,
         false,
         {SaveAnswer::Save, SaveAnswer::Save},
         {QStringLiteral("June"), QString()},
         {rotaQ, planQ},
         false,
         false,
         true},
        {"both let go",
         true,
         true,
         true,
         {SaveAnswer::DontSave, SaveAnswer::DontSave},
         {},
         {rotaQ, planQ},
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        destroyAllWindows();
        app::App app;
        programEnds = 0;
        seams.confirmation->saveQuestions.clear();
        seams.confirmation->saveAnswers = c.answers;
        seams.fileDialogs->names.clear();
        for (const QString& name : c.chosen)
            seams.fileDialogs->names.push_back(name.isEmpty() ? QString() : appPath(name));
        team::RotaWindow& rota = typedRota(c.rota ? QStringLiteral("Whitsun") : QString());
        meetings::meetingwindow& plan = typedPlan(c.plan ? QStringLiteral(" Easter") : QString());
        const QString info = plan.info->text();
        rota.hide(); // as their Exit buttons leave them
        plan.hide();
        QPointer<app::mainwindow> welcome = &app::mainwindow::get(); // a close box that ends deletes it
        welcome->show();

        if (c.closeBox) {
            welcome->close();
            QCoreApplication::processEvents();
        } else {
            click(welcome->PushButton1);
            if (app::goodbye::exists() && app::goodbye::get().isVisible())
                app::goodbye::get().Timer1_Action();
        }

        EXPECT_EQ(seams.confirmation->saveQuestions, c.asked);
        EXPECT_EQ(programEnds, c.ends ? 1 : 0);
        EXPECT_EQ(welcome && welcome->isVisible(), !c.ends);
        EXPECT_EQ(rota.rotaChanged(), c.rotaLeft);
        EXPECT_EQ(plan.planChanged(), c.planLeft);
        EXPECT_EQ(plan.info->text(), info);                // nothing on show is let go
        EXPECT_EQ(keptFiles(m_dir.path()), QStringList()); // the questions were answered: nothing kept
        if (c.chosen.value(0) == QStringLiteral("Easter")) {
            EXPECT_EQ(meetings::meetinglist::decode(readFile(QStringLiteral("Easter.lst"))).info, info);
        }
        if (c.chosen.value(0) == QStringLiteral("June")) {
            EXPECT_EQ(team::rotafile::decode(readFile(QStringLiteral("June.Rta")))->info,
                      QStringLiteral("Whitsun"));
        }
        for (const QString& name : {QStringLiteral("Easter.lst"), QStringLiteral("June.Rta")})
            QFile::remove(appPath(name));
    }
}

// An ending that cannot ask (the desktop session ending, a signal) keeps a changed meeting list as
// "Unsaved meeting.lst", numbered and never over another file, which "Load List" opens; the next
// start tells of it and of a kept rota once, and the start after says nothing.
TEST_F(KeptWorkTest, AnEndingWithoutQuestionsKeepsThePlanAndTheNextStartTellsItOnce)
{
    copyFixtureFolder(QStringLiteral("full")); // no message of missing files
    writeFile(QStringLiteral("Unsaved meeting.lst"), QByteArray("the user's own"));
    {
        app::App app;
        typedPlan(QStringLiteral(" Easter"));
        typedRota(QStringLiteral("Whitsun"));
        ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
        EXPECT_FALSE(app::meetingChanged());
        app.programEnding(); // a second ending finds nothing more to keep
    }
    EXPECT_TRUE(seams.confirmation->saveQuestions.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("Unsaved meeting.lst")), QByteArray("the user's own"));
    EXPECT_EQ(keptFiles(m_dir.path()),
              QStringList({"Unsaved meeting 2.lst", "Unsaved meeting.lst", "Unsaved rota.Rta"}));

    seams.messages->shown.clear();
    start();
    EXPECT_EQ(seams.messages->shown,
              QStringList{keptMessage(
                  {kRotaLine, QStringLiteral("The meeting list is \"Unsaved meeting 2.lst\": \"Load "
                                             "List\" in the meeting window's File menu opens it.")})});
    seams.fileDialogs->names = {appPath(QStringLiteral("Unsaved meeting 2.lst"))};
    meetings::meetingwindow& m = meetings::meetingwindow::get();
    m.chooseMenuItem(QStringLiteral("FileLoadList"));
    EXPECT_EQ(m.info->text(), QStringLiteral("Type meeting info here, date, time etc. Easter"));

    seams.messages->shown.clear();
    start();
    EXPECT_EQ(seams.messages->shown, QStringList());
}

// What the message told leaves the note only once the person has closed it. A signal that ends the
// program while it is up leaves it all for the next start to tell again, with the rota that ending
// kept; a rota kept while it is up by an ending that did not end the program (the desktop session's)
// stays in the note when the message is closed, and is told by the next start, alone.
TEST_F(KeptWorkTest, WhatWasToldLeavesTheNoteOnlyOnceItsMessageIsClosed)
{
    copyFixtureFolder(QStringLiteral("full"));
    writeFile(QStringLiteral("Unsaved meeting.lst"), QByteArray());
    const QString meetingLine = QStringLiteral("The meeting list is \"Unsaved meeting.lst\": \"Load List\" "
                                               "in the meeting window's File menu opens it.");
    struct Case
    {
        const char* what;
        bool ends;
        QByteArray noteAfter;
        QStringList toldNext;
    };
    const Case cases[] = {
        {"a signal ends the program while it is up",
         true,
         "Unsaved meeting.lst\nUnsaved rota.Rta\n",
         {meetingLine, kRotaLine}},
        {"the desktop session keeps the rota while it is up", false, "Unsaved rota.Rta\n", {kRotaLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        destroyAllWindows();
        QFile::remove(appPath(QStringLiteral("Unsaved rota.Rta")));
        writeFile(app::kKeptNoteName, "Unsaved meeting.lst\n");
        programEnds = 0;
        seams.messages->shown.clear();
        {
            app::App app;
            app.endOnSignals();
            seams.messages->onShow = [&] {
                seams.messages->onShow = nullptr;
                typedRota(QStringLiteral("Whitsun"));
                if (c.ends) {
                    ::raise(SIGTERM);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return programEnds == 1; }));
                } else {
                    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
                }
            };
            app::mainwindow::get().show();
            app.Event_Open();
        }
        EXPECT_EQ(seams.messages->shown, QStringList{keptMessage({meetingLine})});
        EXPECT_EQ(readFile(app::kKeptNoteName), c.noteAfter);

        seams.messages->shown.clear();
        start();
        EXPECT_EQ(seams.messages->shown, QStringList{keptMessage(c.toldNext)});
        EXPECT_FALSE(QFile::exists(appPath(app::kKeptNoteName)));
    }
}

// Only the start that removes the note of kept work tells of it: one that cannot (a folder that
// cannot be written) says nothing and leaves it for the next. What the note names is told only
// while it is there.
TEST_F(KeptWorkTest, KeptWorkIsToldByTheStartThatCanRemoveItsNote)
{
    copyFixtureFolder(QStringLiteral("full"));
    writeFile(QStringLiteral("Unsaved rota.Rta"), QByteArray());
    writeFile(app::kKeptNoteName, QByteArray("Unsaved rota.Rta\nUnsaved meeting.lst\n../Unsaved rota.Rta\n"));
    {
        ScopedFaultyDisk disk;
        disk->readOnlyFolder = m_dir.path();
        start();
    }
    EXPECT_EQ(seams.messages->shown, QStringList());
    EXPECT_TRUE(QFile::exists(appPath(app::kKeptNoteName)));

    start();
    EXPECT_EQ(seams.messages->shown, QStringList{keptMessage({kRotaLine})});
    EXPECT_FALSE(QFile::exists(appPath(app::kKeptNoteName)));
}

// An ending cut short while it keeps work (a kill that follows the signal) never leaves a kept file
// untold: the file is named in the note before it is written, and the next start tells of each
// file the note names that is there, passing over a name whose file never came.
TEST_F(KeptWorkTest, AnEndingCutShortWhileKeepingLeavesNoKeptFileUntold)
{
    copyFixtureFolder(QStringLiteral("full"));
    struct Killed
    {
    };
    // The kill comes just after the file is written, or just before.
    const auto keepUntilKilled = [](bool fileWritten) {
        try {
            app::keepUnsaved(app::kUnsavedRotaName, team::rotafile::kExtension, [&](const QString& path) {
                if (fileWritten)
                    team::rotafile::writeFile(path,
                                              team::rotafile::Rota{{}, QStringLiteral("Whitsun"), {}, {}});
                throw Killed{};
            });
        } catch (const Killed&) {
        }
    };
    keepUntilKilled(true);
    keepUntilKilled(false);
    ASSERT_EQ(keptFiles(m_dir.path()), QStringList{QStringLiteral("Unsaved rota.Rta")});

    start();
    EXPECT_EQ(seams.messages->shown, QStringList{keptMessage({kRotaLine})});
}

// The display going away, which the platform says in a warning just before it ends the program
// (from the main thread, or from the thread that reads a Wayland compositor's events), keeps the
// work as a signal's ending does, and leaves the end to the platform; no other warning does
// anything.
TEST_F(KeptWorkTest, TheWarningOfALostDisplayKeepsTheWorkAndNoOtherWarningDoes)
{
    struct Case
    {
        const char* what;
        const char* warning;
        bool fromAnotherThread;
        bool keeps;
    };
    const Case cases[] = {
        {"another error of the X connection",
         "QXcbConnection: XCB error: 3 (BadWindow), sequence: 412, resource id: 0, major code: 18 "
         "(ChangeProperty), minor code: 0",
         false, false},
        {"the X server gone", "The X11 connection broke (error 1). Did the X11 server die?", false, true},
        {"Xlib's I/O error", "The X11 connection broke: I/O error (code 1)", false, true},
        {"the Wayland compositor gone", "The Wayland connection broke. Did the Wayland compositor die?", true,
         true},
        {"the Wayland connection failed", "The Wayland connection experienced a fatal error: Protocol error",
         false, true},
    };
    // The ending gives what would be told to the error output, there being no screen.
    const auto realMessagesBack = qScopeGuard([] { platform::useMessageBoxes(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        destroyAllWindows();
        const QStringList left = keptFiles(m_dir.path()) << app::kKeptNoteName;
        for (const QString& name : left)
            QFile::remove(appPath(name));
        programEnds = 0;
        {
            app::App app;
            app.endOnSignals();
            const team::RotaWindow& rota = typedRota(QStringLiteral("Whitsun"));
            if (c.fromAnotherThread) {
                // The warning returns once the main thread, running its events, has kept the work.
                std::atomic<bool> returned = false;
                std::thread reader([&] {
                    qWarning("%s", c.warning);
                    returned = true;
                });
                EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 20000));
                reader.join();
            } else {
                qWarning("%s", c.warning);
            }
            EXPECT_EQ(rota.rotaChanged(), !c.keeps);
        }
        EXPECT_EQ(keptFiles(m_dir.path()),
                  c.keeps ? QStringList{QStringLiteral("Unsaved rota.Rta")} : QStringList());
        EXPECT_EQ(programEnds, 0);
    }
}
