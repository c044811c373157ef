#include "MemoryBudget.h"
#include "ProgramTest.h"
#include "ShownWindows.h"

#include "app/App.h"
#include "app/Prefs.h"
#include "app/Quit.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/Errors.h"
#include "printing/pwindow.h"
#include "projector/Pjwindow.h"
#include "projector/ProjectorSetup.h"
#include "projector/Words.h"
#include "shell/TopHooks.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWindow>
#include <functional>
#include <stdexcept>

namespace {
const QStringList kSteps = {"loadmembers", "personelwindow", "loadprefs", "loadsongs",
                            "Songwindow",  "loadcalendar",   "cwindow",   "loadimages",
                            "getfonts",    "Pjwindow",       "scripture"};

class StartupTest : public ProgramTest
{
protected:
    // The program's start: the welcome window on show, then the Open event.
    void start(app::App& app)
    {
        app::mainwindow::get().show();
        app.Event_Open();
    }
    static bool shown(QWidget* w) { return w && w->isVisible(); }
};
} // namespace

// A window that came on screen while the program starts, even for a moment, would take the
// activation from the welcome window on a desktop, and with it the keyboard. Every window made at
// start-up is made hidden, whatever files the folder holds; the output window comes with the desk.
// (A first start then leads from the welcome window to the members window, once started.)
TEST_F(StartupTest, NoWindowButTheWelcomeWindowComesOnScreenWhileTheProgramStarts)
{
    struct Case
    {
        const char* folder; // of tests/data/shell, or none
        bool images;
    };
    for (const Case& c :
         {Case{nullptr, false}, Case{"full", false}, Case{"full", true}, Case{"older", false}}) {
        SCOPED_TRACE(std::string(c.folder ? c.folder : "no files") + (c.images ? " and Images" : ""));
        destroyAllWindows();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(appPath(name));
        if (c.folder)
            copyFixtureFolder(QLatin1String(c.folder));
        if (c.images)
            QDir(m_dir.path()).mkdir(QStringLiteral("Images"));
        app::App app;
        ShownWindows shownWindows;
        start(app);
        QStringList expected{QStringLiteral("mainwindow")};
        if (!c.folder)
            expected.append(QStringLiteral("personelwindow"));
        EXPECT_EQ(shownWindows.names, expected);
        EXPECT_TRUE(songs::Songwindow::exists() && meetings::meetingwindow::exists() &&
                    projector::Words::exists());

        // Each comes on screen when it is shown after the start: the output window with the desk.
        const auto onScreen = [](const QWidget& w) {
            return w.windowHandle() && w.windowHandle()->isVisible();
        };
        app::mainwindow::get().hide();
        shell::navigation::show(shell::WindowId::Songs);
        EXPECT_TRUE(onScreen(songs::Songwindow::get()));
        shell::navigation::show(shell::WindowId::Desk);
        EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(projector::Words::get()); }));
    }
}

TEST_F(StartupTest, OpenRunsItsStepsInOrder)
{
    app::App app;
    QStringList seen;
    app.stepObserver = [&](const QString& step) { seen.append(step); };
    start(app);
    EXPECT_EQ(seen, kSteps);
}

TEST_F(StartupTest, AFailingStepIsReportedAndTheLaterStepsStillRun)
{
    copyFixtureFolder(QStringLiteral("full"));
    app::App app;
    QStringList seen;
    app.stepObserver = [&](const QString& step) {
        seen.append(step);
        if (step == QLatin1String("loadmembers"))
            throw platform::NilObjectError();
        if (step == QLatin1String("loadsongs"))
            throw platform::OutOfBoundsError();
    };
    start(app);
    EXPECT_EQ(seen, kSteps);
    EXPECT_EQ(seams.messages->shown,
              QStringList({platform::kNilObjectMessage, platform::kOutOfBoundsMessage}));
    EXPECT_EQ(SVmodule::scripture.ubound(), 6);
    EXPECT_FALSE(team::personelwindow::get().isVisible());
    EXPECT_FALSE(projector::Pjwindow::get().isVisible());
}

// A folder that never held a data file is a first start: nothing in it went missing, so nothing
// warns of it. The person is greeted over the welcome window and led to "About you" in the members
// window; until they enter a church the printouts carry none.
TEST_F(StartupTest, AFirstStartGreetsAndLeadsToTheProfileWithoutWarningOfMissingFiles)
{
    writeFile(QStringLiteral("notes.txt"), "the person's own"); // no data file of the program's
    app::App app;
    start(app);
    EXPECT_EQ(seams.messages->shown,
              QStringList{app::kFirstStartGreeting.arg(QDir::toNativeSeparators(m_dir.path()))});
    EXPECT_EQ(seams.messages->beeps, 0);
    team::personelwindow& members = team::personelwindow::get();
    EXPECT_TRUE(members.isVisible());
    EXPECT_FALSE(app::mainwindow::get().isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{
             &team::RotaWindow::get(), &songs::Songwindow::get(), &songs::Filters::get(),
             &printing::pwindow::get(), &calendar::cwindow::get(), &projector::Pjwindow::get(),
             &meetings::meetingwindow::get(), &projector::Words::get()})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(members.mychurch->text(), QString());
    EXPECT_TRUE(SVmodule::prefshavechanged); // the first run's end makes the file
    EXPECT_EQ(SVmodule::songs, 0);

    members.chooseMenuItem(QStringLiteral("print1"));
    ASSERT_FALSE(seams.printService->jobs.empty());
    EXPECT_EQ(seams.printService->jobs.back()->texts().front().text, QStringLiteral("Member..."));

    // Its Close comes back to the welcome window, the hub.
    click(members.Cancel);
    EXPECT_TRUE(app::mainwindow::get().isVisible());

    // The end of the first run makes the files a later start looks for, so the next start, no
    // longer a first one, warns of nothing.
    SVmodule::saveChangedData();
    for (const char* name : {"lyrics6.svd", "members4.svd", "prefs2.svd"})
        EXPECT_TRUE(QFile::exists(appPath(QLatin1String(name)))) << name;
    destroyAllWindows();
    seams.messages->shown.clear();
    seams.messages->beeps = 0;
    app::App next;
    start(next);
    EXPECT_EQ(seams.messages->shown, QStringList());
    EXPECT_EQ(seams.messages->beeps, 0);
    EXPECT_EQ(team::personelwindow::get().mychurch->text(), QString()); // not asked for again
}

// A folder that held data files once (any one of them, a backup, the preferences, or a copy kept
// aside) and has lost them is no first start: each file missing is told as it always was, the
// church asks for the profile when the preferences are gone, and nothing greets.
TEST_F(StartupTest, AFolderThatHeldDataFilesTellsOfThoseMissing)
{
    const QString membersMissing = QStringLiteral("Can't find the members file!");
    const QString songsMissing = QStringLiteral("The lyrics file (lyrics6.svd or lyrics5.svd) is missing.");
    const QString newPrefs = QStringLiteral("New prefs file, re enter personal info.");
    const QString songsFaulty = QStringLiteral("These songs may have missing Lyrics: "); // yet read
    struct Case
    {
        const char* name;
        const char* fixture; // copied in as the file; without one the file holds a few bytes
        QStringList told;    // the first line of each message, in order
    };
    const Case cases[] = {
        {"members4.svd", "shell/full/members4.svd", {songsMissing}},
        {"members.svd", "members-old.svd", {songsMissing}},
        {"membak4.svd", nullptr, {membersMissing, songsMissing}},
        {"membak.svd", nullptr, {membersMissing, songsMissing}},
        {"lyrics6.svd", "shell/full/lyrics6.svd", {membersMissing}},
        {"lyrics5.svd", "lyrics5-faults.svd", {membersMissing, songsFaulty}},
        {"lyrics4.svd", "lyrics4-macroman.svd", {membersMissing}},
        {"lybak6.svd", nullptr, {membersMissing, songsMissing}},
        {"lybak5.svd", nullptr, {membersMissing, songsMissing}},
        {"lybak4.svd", nullptr, {membersMissing, songsMissing}},
        {"calendar.svd", "shell/full/calendar.svd", {membersMissing, songsMissing}},
        {"calendarbak.svd", nullptr, {membersMissing, songsMissing}},
        {"prefs2.svd", "shell/full/prefs2.svd", {membersMissing, songsMissing}},
        {"lyrics6.svd.unreadable", nullptr, {membersMissing, songsMissing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        destroyAllWindows();
        SVmodule::initialise();
        app::prefs::forgetLoaded();
        seams.messages->shown.clear();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(appPath(name));
        if (c.fixture)
            copyFixture(QLatin1String(c.fixture), QLatin1String(c.name));
        else
            writeFile(QLatin1String(c.name), "kept");
        app::App app;
        start(app);
        QStringList told;
        for (const QString& message : std::as_const(seams.messages->shown))
            told.append(message.section(QLatin1Char('\n'), 0, 0));
        EXPECT_EQ(told, c.told);
        EXPECT_TRUE(app::mainwindow::get().isVisible());
        EXPECT_FALSE(team::personelwindow::get().isVisible());
        const bool prefs = c.name == QLatin1String("prefs2.svd");
        EXPECT_EQ(team::personelwindow::get().mychurch->text(),
                  prefs ? QStringLiteral("Example Chapel") : newPrefs);
    }
}

TEST_F(StartupTest, AnImagesFolderFillsTheBackdropsAndHidesTheDeskAndTheOutputWindow)
{
    copyFixtureFolder(QStringLiteral("full"));
    QDir(m_dir.path()).mkdir(QStringLiteral("Images"));
    writeFile(QStringLiteral("Images/cross.jpg"), "x");
    writeFile(QStringLiteral("Images/Beach.png"), "x");
    app::App app;
    start(app);
    QComboBox* backdrops = projector::Pjwindow::get().backdrops;
    ASSERT_EQ(backdrops->count(), 3);
    EXPECT_EQ(backdrops->itemText(0), QStringLiteral("Select image"));
    EXPECT_EQ(backdrops->itemText(1), QStringLiteral("Beach.png"));
    EXPECT_EQ(backdrops->itemText(2), QStringLiteral("cross.jpg"));
    EXPECT_EQ(backdrops->currentIndex(), 0);
    EXPECT_FALSE(projector::Words::get().isVisible());
    EXPECT_FALSE(projector::Pjwindow::get().isVisible());
    EXPECT_TRUE(app::mainwindow::get().isVisible());
}

TEST_F(StartupTest, LoadImagesWithoutTheFolderMakesNoWindow)
{
    SVmodule::loadimages();
    EXPECT_FALSE(projector::Pjwindow::exists());
    EXPECT_FALSE(projector::Words::exists());
}

TEST_F(StartupTest, GetFontsAddsEveryInstalledFont)
{
    const QStringList installed = projector::installedFonts();
    SVmodule::getfonts();
    QComboBox* fonts = projector::Pjwindow::get().fontpopup;
    ASSERT_EQ(fonts->count(), 4 + installed.size()); // behind the desk's four own rows
    EXPECT_EQ(fonts->itemText(3), QStringLiteral("courier"));
    for (qsizetype i = 0; i < installed.size(); ++i)
        EXPECT_EQ(fonts->itemText(int(4 + i)), installed[i]);
}

TEST_F(StartupTest, TheDeskMakesTheMeetingWindowHiddenAndLabelsItsFontSize)
{
    projector::Pjwindow& desk = projector::Pjwindow::get();
    ASSERT_TRUE(meetings::meetingwindow::exists());
    EXPECT_FALSE(meetings::meetingwindow::get().isVisible());
    EXPECT_EQ(desk.fontsizetext->text(), QStringLiteral("Font size:30"));
    EXPECT_EQ(desk.y(), 50);
    EXPECT_EQ(desk.x(), 5);
}

TEST_F(StartupTest, SevenVersesOfFortyToOneHundredAndTwentyFiveCharacters)
{
    app::App app;
    start(app);
    ASSERT_EQ(SVmodule::scripture.ubound(), 6);
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(SVmodule::scripture(i), SVmodule::verses()[i]);
        EXPECT_GE(SVmodule::scripture(i).size(), 40) << i;
        EXPECT_LE(SVmodule::scripture(i).size(), 125) << i;
    }
}

TEST_F(StartupTest, WithEveryFileTheDataAndProfileAreOnShowInTheirWindows)
{
    copyFixtureFolder(QStringLiteral("full"));
    app::App app;
    start(app);
    EXPECT_TRUE(seams.messages->shown.isEmpty())
        << seams.messages->shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SVmodule::records, 1);
    EXPECT_EQ(SVmodule::personel(0, 1), QStringLiteral("Ben Example"));
    EXPECT_EQ(SVmodule::songs, 1);
    EXPECT_EQ(songs::Songwindow::get().Titles->rowCount(), 2);
    EXPECT_EQ(SVmodule::calendar(1, 1), QStringLiteral("Band practice"));
    EXPECT_EQ(app::mainwindow::get().myname->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(app::mainwindow::get().mychurch->text(), QStringLiteral("Example Chapel"));
    EXPECT_TRUE(printing::pwindow::get().usabutt->isChecked());
    EXPECT_TRUE(team::RotaWindow::exists());
    for (QWidget* w : std::initializer_list<QWidget*>{&team::personelwindow::get(), &team::RotaWindow::get(),
                                                      &songs::Songwindow::get(), &songs::Filters::get(),
                                                      &printing::pwindow::get(), &calendar::cwindow::get(),
                                                      &projector::Pjwindow::get()})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(app::mainwindow::get().isVisible());
}

// A song file that cannot be held in memory is told at start-up and left as it is: Edit Mode,
// Safe Mode, closing the song window and Quit write nothing over it or its backup, each save says
// why instead, and the next start, with memory to hold it, reads it whole.
TEST_F(StartupTest, ASongFileThatCannotBeHeldIsLeftAsItIsUntilTheNextStart)
{
    copyFixtureFolder(QStringLiteral("full"));
    const QByteArray library = readFile(QStringLiteral("lyrics6.svd"));
    {
        app::App app;
        const ScopedMemoryBudget budget(16);
        SVmodule::readSongsAhead();
        start(app);
        ASSERT_EQ(seams.messages->shown.size(), 1);
        EXPECT_TRUE(seams.messages->shown[0].startsWith(
            QStringLiteral("\"lyrics6.svd\" could not be read: there was not enough memory to hold it.")));
        EXPECT_EQ(songs::Songwindow::get().Titles->rowCount(), 0);
        songs::Songwindow& w = ::shown(songs::Songwindow::get());
        click(w.editbutt);
        click(w.confirmbutt);
        w.close();
        SVmodule::quiting();
        EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd")), library);
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("lybak6.svd"))));
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("lyrics6.svd.unreadable"))));
        const QStringList refusals = seams.messages->shown.filter(QStringLiteral("Nothing was saved to"));
        EXPECT_EQ(refusals.size(), 2); // the automatic backup at Edit Mode, the song file at Close
    }
    SVmodule::initialise();
    SVmodule::loadsongs();
    EXPECT_EQ(SVmodule::songs, 1);
}

TEST_F(StartupTest, OnlyOlderFormatsAreReadWithoutAMessage)
{
    copyFixtureFolder(QStringLiteral("older"));
    app::App app;
    start(app);
    EXPECT_TRUE(seams.messages->shown.isEmpty())
        << seams.messages->shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SVmodule::personel(4, 0), QStringLiteral("No e-mail data"));
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fTitle, 0), QStringLiteral("Old Hymn"));
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fTextFont, 0), QStringLiteral("2"));
    EXPECT_EQ(songs::Songwindow::get().Titles->rowCount(), 1);
    EXPECT_TRUE(team::RotaWindow::exists());
    EXPECT_FALSE(team::RotaWindow::get().isVisible());
}

// An error that leaves a real handler (a menu command of the welcome window) reaches the
// application's own event, which tells the two kinds the program knows and no other; the command
// goes no further and the program carries on.
TEST_F(StartupTest, AnErrorLeavingACommandIsToldByTheApplicationForTheTwoKnownKindsOnly)
{
    struct Case
    {
        const char* kind;
        std::function<void()> raise;
        QStringList shown;
    };
    const Case cases[] = {
        {"nil object", [] { throw platform::NilObjectError(); }, {platform::kNilObjectMessage}},
        {"out of bounds", [] { throw platform::OutOfBoundsError(); }, {platform::kOutOfBoundsMessage}},
        {"another run-time error", [] { throw std::runtime_error("other"); }, {}},
        {"not a run-time error", [] { throw 42; }, {}},
    };
    const QString command = QStringLiteral("FilePrintsetup");
    {
        app::App app;
        app::mainwindow& w = app::mainwindow::get();
        for (const Case& c : cases) {
            seams.messages->shown.clear();
            const int standIn = ScopedCoreSeams::standInErrors;
            bool wentOn = false;
            w.addMenuHandler(command, [&] {
                c.raise();
                wentOn = true;
            });
            w.chooseMenuItem(command);
            EXPECT_FALSE(wentOn) << c.kind;
            EXPECT_EQ(seams.messages->shown, c.shown) << c.kind;
            EXPECT_EQ(ScopedCoreSeams::standInErrors, standIn) << c.kind << ": not the application's event";
        }
        bool ran = false;
        w.addMenuHandler(command, [&] { ran = true; });
        w.chooseMenuItem(command);
        EXPECT_TRUE(ran);
    }
    // Once the application has ended, errors no longer reach its event.
    const int standIn = ScopedCoreSeams::standInErrors;
    platform::runHandler([] { throw platform::NilObjectError(); });
    EXPECT_EQ(ScopedCoreSeams::standInErrors, standIn + 1);
}
