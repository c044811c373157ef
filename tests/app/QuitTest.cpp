#include "Library.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/Prefs.h"
#include "app/Quit.h"
#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/Errors.h"
#include "projector/Words.h"
#include "songs/Filters.h"
#include "store/PrefsFile.h"
#include "store/SVmodule.h"
#include "team/RotaFile.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace {
class QuitTest : public ProgramTest
{
protected:
    QuitTest()
    {
        app::DataSavers& s = app::dataSavers();
        s.prefs = [this] { record("prefs", SVmodule::prefshavechanged); };
        s.members = [this] { record("members", SVmodule::TextHasChanged); };
        s.songs = [this] { record("songs", SVmodule::SongHasChanged); };
        s.calendar = [this] { record("calendar", SVmodule::calhaschanged); };
    }
    void record(const char* name, bool& flag)
    {
        saved.append(QLatin1String(name));
        if (QLatin1String(name) == failing)
            throw platform::NilObjectError();
        flag = false;
    }
    static void setFlags(bool prefs, bool members, bool songs, bool calendar)
    {
        SVmodule::prefshavechanged = prefs;
        SVmodule::TextHasChanged = members;
        SVmodule::SongHasChanged = songs;
        SVmodule::calhaschanged = calendar;
    }
    // Typed into a cell of the rota grid whose editor is left open: no Return, no click elsewhere.
    static void typeIntoOpenCell(team::RotaWindow& r, int row, int column, const QString& text)
    {
        if (r.Box->rowCount() <= row) { // a row for each member card
            testlib::setCards(std::vector<QStringList>(size_t(row) + 1));
            r.buildGrid();
        }
        typeIntoCell(r.Box, row, column, text, false);
        ASSERT_EQ(r.Box->cell(row, column), QString()); // nothing handed over yet
    }
    // The info line of a rota kept in the application folder; nothing when none could be read there,
    // which fails the check that reads it and no more.
    std::optional<QString> keptInfo(const QString& name) const
    {
        const std::optional<team::rotafile::Rota> rota = team::rotafile::decode(readFile(name));
        return rota ? std::optional(rota->info) : std::nullopt;
    }
    QStringList saved;
    QString failing;
};
} // namespace

TEST_F(QuitTest, QuitSavesWhatTheFlagsMarkInOrderThenSaysGoodbye)
{
    struct Case
    {
        bool prefs, members, songs, calendar;
        QStringList saved;
    };
    const Case cases[] = {
        {false, false, false, false, {}},
        {true, true, true, true, {"prefs", "members", "songs", "calendar"}},
        {false, true, false, false, {"members"}},
        {true, false, true, false, {"prefs", "songs"}},
        {false, false, false, true, {"calendar"}},
    };
    for (const Case& c : cases) {
        saved.clear();
        shell::WindowAccessor<app::goodbye>::destroy();
        setFlags(c.prefs, c.members, c.songs, c.calendar);
        app::mainwindow::get().show();
        click(app::mainwindow::get().PushButton1);
        EXPECT_EQ(saved, c.saved);
        EXPECT_TRUE(app::goodbye::exists() && app::goodbye::get().isVisible());
    }
}

// The other files are still saved, so only the one that failed waits for the next try.
TEST_F(QuitTest, AFailedSaveEndsTheQuitThereAndLeavesTheProgramRunning)
{
    failing = QStringLiteral("members");
    setFlags(true, true, true, false);
    app::mainwindow::get().show();
    click(app::mainwindow::get().PushButton1);
    EXPECT_EQ(saved, QStringList({"prefs", "members", "songs"}));
    EXPECT_EQ(seams.messages->shown, QStringList({platform::kNilObjectMessage}));
    EXPECT_FALSE(app::goodbye::exists() && app::goodbye::get().isVisible());
    EXPECT_TRUE(SVmodule::TextHasChanged);
    EXPECT_FALSE(SVmodule::SongHasChanged);
    EXPECT_TRUE(app::mainwindow::get().isVisible());

    failing.clear();
    saved.clear();
    click(app::mainwindow::get().PushButton1); // a later Quit tries again
    EXPECT_EQ(saved, QStringList({"members"}));
    EXPECT_TRUE(app::goodbye::get().isVisible());
}

TEST_F(QuitTest, EndingTheProgramAnyOtherWaySavesWithoutSayingGoodbye)
{
    app::App app;
    setFlags(true, true, true, true);
    // The application about to quit: its last window closed, or the desktop session ending.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(saved, QStringList({"prefs", "members", "songs", "calendar"}));
    EXPECT_FALSE(app::goodbye::exists());
    EXPECT_EQ(programEnds, 0);

    saved.clear();
    SVmodule::calhaschanged = true;
    failing = QStringLiteral("calendar");
    app.programEnding(); // a failed save is told, never thrown into Qt
    EXPECT_EQ(saved, QStringList({"calendar"}));
    EXPECT_EQ(seams.messages->shown, QStringList({platform::kNilObjectMessage}));

    // A preferences file that cannot be written costs nothing else at an ending nobody can refuse.
    saved.clear();
    setFlags(true, true, true, true);
    failing = QStringLiteral("prefs");
    app.programEnding();
    EXPECT_EQ(saved, QStringList({"prefs", "members", "songs", "calendar"}));
    EXPECT_FALSE(SVmodule::SongHasChanged);
    EXPECT_TRUE(SVmodule::prefshavechanged);
}

TEST_F(QuitTest, TheGreetingTakesTheNameUpToItsFirstBlank)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("John Smith"), QStringLiteral("Goodbye John ")},
        {QStringLiteral("John"), QStringLiteral("Goodbye ")},
        {QString(), QStringLiteral("Goodbye ")},
        {QStringLiteral(" John"), QStringLiteral("Goodbye  ")},
    };
    for (const auto& [name, greeting] : cases) {
        team::personelwindow::get().myname->setText(name);
        app::goodbye& w = app::goodbye::get();
        EXPECT_EQ(w.StaticText3->text(), QStringLiteral("Goodbye"));
        shown(w);
        EXPECT_EQ(w.StaticText3->text(), greeting) << name.toStdString();
        shell::WindowAccessor<app::goodbye>::destroy();
    }
}

TEST_F(QuitTest, TheGoodbyeWindowEndsTheProgramOneAndAHalfSecondsLater)
{
    app::mainwindow::get().show();
    SVmodule::saybye();
    app::goodbye& w = app::goodbye::get();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(w.Timer1->isSingleShot());
    EXPECT_EQ(w.Timer1->interval(), 1500);
    EXPECT_EQ(programEnds, 0);

    w.Timer1_Action();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(app::mainwindow::get().isVisible());
    EXPECT_EQ(programEnds, 1);
}

TEST_F(QuitTest, TheTimerFiresWithoutAnyInput)
{
    app::goodbye& w = app::goodbye::get();
    w.show();
    w.Timer1->setInterval(10); // the wait itself is not what is tested
    w.Timer1->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return programEnds == 1; }, 2000));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(QuitTest, TheGoodbyeWindowShowsItsFixedTexts)
{
    app::goodbye& w = app::goodbye::get();
    EXPECT_EQ(w.StaticText1->text(),
              QStringLiteral("To God be the glory\nGreat things He has done\nSo loved He the "
                             "world\nThat He gave us His Son..."));
    EXPECT_EQ(w.StaticText2->text(), QStringLiteral("Praise the Lord!"));
    EXPECT_EQ(w.size(), QSize(300, 192));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0xFF, 0x0E, 0x1B));
    EXPECT_TRUE(w.StaticText3->font().underline());
    EXPECT_EQ(w.windowModality(), Qt::ApplicationModal); // nothing can be done while it says goodbye
}

TEST_F(QuitTest, RealFilesAreWrittenByFlag)
{
    app::resetDataSavers();
    testlib::setCards({{"Anna Example"}});
    setFlags(true, true, false, true);
    SVmodule::quiting();
    EXPECT_FALSE(readFile(QStringLiteral("prefs2.svd")).isEmpty());
    EXPECT_FALSE(readFile(QStringLiteral("members4.svd")).isEmpty());
    EXPECT_TRUE(readFile(QStringLiteral("lyrics6.svd")).isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("calendar.svd")).size(), 372);
    EXPECT_FALSE(SVmodule::prefshavechanged || SVmodule::TextHasChanged || SVmodule::calhaschanged);
}

TEST_F(QuitTest, OnlyTheWelcomeWindowsCloseBoxEndsTheProgramAndOnlyWithNothingElseOnShow)
{
    app::App app;
    // Another window closed while the welcome window is hidden: the welcome window comes back.
    app::mainwindow::get().hide();
    meetings::meetingwindow::get().show();
    meetings::meetingwindow::get().close();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(app::mainwindow::get().isVisible());

    // The welcome window closed while another window is on show: the program goes on.
    calendar::cwindow::get().show();
    app::mainwindow::get().close();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 0);

    // Closed with nothing else on show: the program ends, through the same saves as any ending.
    calendar::cwindow::get().hide();
    app::mainwindow::get().show();
    app::mainwindow::get().close();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(app::goodbye::exists());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}

// The goodbye window's end closes every window on show; the output window, which only hides on its
// close box, does not bring the welcome window back on the way out, which would refuse the end and
// leave the program running.
TEST_F(QuitTest, TheEndIsNotRefusedByAWindowThatHidesOnItsCloseBox)
{
    app::mainwindow::get().hide(); // as the goodbye window leaves it
    projector::Words::get().show();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_TRUE(quit.isAccepted());
    EXPECT_FALSE(app::mainwindow::get().isVisible());
    EXPECT_FALSE(projector::Words::get().isVisible());
}

// The program's own end (the goodbye window's, the welcome window's close box) ends the event loop
// whatever windows are on show: the output window on the projector with the desk beside it, both of
// which only hide on their close boxes.
TEST_F(QuitTest, TheProgramsEndLeavesTheEventLoopWithWindowsThatHideOnShow)
{
    app::setProgramEnder(nullptr);
    app::mainwindow::get().hide();
    projector::Words::get().show();
    shell::navigation::show(shell::WindowId::Desk);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [] { app::endProgram(); });
    QTimer hung;
    hung.setSingleShot(true);
    QObject::connect(&hung, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    hung.start(10000);
    EXPECT_EQ(loop.exec(), 0) << "the end was refused and the program kept running";
}

// A rota changed since it was last saved or loaded is never discarded unasked: quitting by the Quit
// button or by the welcome window's close box offers it for saving, with Save (the rota's save
// dialog), Don't Save and Cancel. Cancel, or cancelling the save dialog, returns to the program
// with nothing saved, let go or ended. An unchanged rota asks nothing. What is typed in a cell still
// being edited (its window left by the close box, the keyboard focus still in the cell) counts.
TEST_F(QuitTest, AChangedRotaIsOfferedForSavingBeforeTheProgramEnds)
{
    using platform::SaveAnswer;
    enum Typed { Nothing, Info, OpenCell };
    struct Case
    {
        const char* what;
        Typed typed;
        bool closeBox; // else the Quit button
        SaveAnswer answer;
        QString chosen; // in the save dialog; empty: cancelled
        bool ends;
    };
    const Case cases[] = {
        {"unchanged", Nothing, false, SaveAnswer::Cancel, {}, true},
        {"let go", Info, false, SaveAnswer::DontSave, {}, true},
        {"saved", Info, false, SaveAnswer::Save, QStringLiteral("Sunday.Rta"), true},
        {"save cancelled", Info, false, SaveAnswer::Save, {}, false},
        {"cancelled", Info, false, SaveAnswer::Cancel, {}, false},
        {"a cell still being typed, saved", OpenCell, false, SaveAnswer::Save, QStringLiteral("Sunday.Rta"),
         true},
        {"a cell still being typed, cancelled", OpenCell, false, SaveAnswer::Cancel, {}, false},
        {"close box, unchanged", Nothing, true, SaveAnswer::Cancel, {}, true},
        {"close box, let go", Info, true, SaveAnswer::DontSave, {}, true},
        {"close box, saved", Info, true, SaveAnswer::Save, QStringLiteral("Sunday.Rta"), true},
        {"close box, save cancelled", Info, true, SaveAnswer::Save, {}, false},
        {"close box, cancelled", Info, true, SaveAnswer::Cancel, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        destroyAllWindows();
        QFile::remove(appPath(QStringLiteral("Sunday.Rta")));
        app::App app;
        programEnds = 0;
        saved.clear();
        seams.confirmation->saveQuestions.clear();
        seams.confirmation->saveAnswer = c.answer;
        seams.fileDialogs->requests.clear();
        seams.fileDialogs->names = {c.chosen.isEmpty() ? QString() : appPath(c.chosen)};
        setFlags(false, true, false, false);
        team::RotaWindow& rota = team::RotaWindow::get();
        rota.show();
        if (c.typed == Info)
            QTest::keyClicks(rota.infofield, QStringLiteral("Easter"));
        else if (c.typed == OpenCell)
            typeIntoOpenCell(rota, 1, 2, QStringLiteral("Easter"));
        rota.close(); // the close box hides it, the cell still open
        QCoreApplication::processEvents();
        ASSERT_TRUE(app::mainwindow::get().isVisible()); // brought back: nothing else is on show

        if (c.closeBox) {
            app::mainwindow::get().close();
            QCoreApplication::processEvents();
        } else {
            click(app::mainwindow::get().PushButton1);
            if (app::goodbye::exists() && app::goodbye::get().isVisible())
                app::goodbye::get().Timer1_Action();
        }

        EXPECT_EQ(seams.confirmation->saveQuestions,
                  c.typed != Nothing ? QStringList({app::kQuitRotaQuestion}) : QStringList());
        EXPECT_EQ(seams.fileDialogs->requests.size(), c.answer == SaveAnswer::Save ? 1 : 0);
        EXPECT_EQ(programEnds, c.ends ? 1 : 0);
        EXPECT_EQ(app::mainwindow::get().isVisible(), !c.ends);
        // A cancelled Quit saves nothing yet; both ways that end make the saves first.
        EXPECT_EQ(saved, c.ends ? QStringList({"members"}) : QStringList());
        if (!c.chosen.isEmpty()) {
            const std::optional<team::rotafile::Rota> file = team::rotafile::decode(readFile(c.chosen));
            ASSERT_TRUE(file.has_value());
            EXPECT_EQ(c.typed == Info ? file->info : file->rows.at(1).at(2), QStringLiteral("Easter"));
        }
        // Whatever the answer, an ending keeps no rota of its own: it was saved or let go.
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("Unsaved rota.Rta"))));
        EXPECT_EQ(app::rotaChanged(), c.typed != Nothing && !c.ends);
        if (!c.ends) { // nothing lost: the rota is as it was typed
            EXPECT_EQ(c.typed == Info ? rota.infofield->text() : rota.Box->cell(1, 2),
                      QStringLiteral("Easter"));
        }
    }
}

// Where nobody can be asked (the desktop session ending, a signal), a changed rota is kept in the
// application folder under a name of its own, never over another file.
TEST_F(QuitTest, AnEndingWithoutQuestionsKeepsAChangedRotaInTheApplicationFolder)
{
    app::App app;
    app::resetDataSavers();
    team::RotaWindow& rota = team::RotaWindow::get();
    writeFile(QStringLiteral("Unsaved rota.Rta"), QByteArray("the user's own"));
    for (const char* text : {"Easter", "Whitsun"}) {
        QTest::keyClicks(rota.infofield, QLatin1String(text));
        ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
        EXPECT_FALSE(app::rotaChanged());
        app.programEnding(); // a second ending finds nothing more to keep
    }
    EXPECT_TRUE(seams.confirmation->questions.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("Unsaved rota.Rta")), QByteArray("the user's own"));
    EXPECT_EQ(keptInfo(QStringLiteral("Unsaved rota 2.Rta")), QStringLiteral("Easter"));
    EXPECT_EQ(keptInfo(QStringLiteral("Unsaved rota 3.Rta")), QStringLiteral("EasterWhitsun"));
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("Unsaved rota 4.Rta"))));
}

// What is typed in a cell of the rota or a row of the filter editor, not yet ended by Return, is
// kept when the program ends without a question (a signal, the desktop session ending) while its
// window is still in front: the rota in "Unsaved rota.Rta", the row with the preferences.
TEST_F(QuitTest, AnEndingWithoutQuestionsKeepsWhatIsTypedInOpenEditors)
{
    app::App app;
    app::resetDataSavers();
    team::RotaWindow& rota = team::RotaWindow::get();
    rota.show();
    typeIntoOpenCell(rota, 1, 2, QStringLiteral("Easter"));
    app.programEnding();
    const std::optional<team::rotafile::Rota> kept =
        team::rotafile::decode(readFile(QStringLiteral("Unsaved rota.Rta")));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->rows.at(1).at(2), QStringLiteral("Easter"));

    SVmodule::loadprefs(); // the filter lists, as at start-up
    songs::Filters& filters = songs::Filters::get();
    filters.show();
    typeIntoCell(filters.songtypes, 1, 0, QStringLiteral("Quiet"), false);
    SVmodule::prefshavechanged = true; // the lists were kept once already
    app.programEnding();
    const std::optional<store::PrefsRecord> written = store::readPrefsFile();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->songTypes.value(1), QStringLiteral("Quiet"));
}
