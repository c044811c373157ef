#include "DesktopTest.h"
#include "Library.h"
#include "OnScreen.h"
#include "ShortenedTexts.h"

#include "app/App.h"
#include "app/Quit.h"
#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/MeetingList.h"
#include "meetings/meetingwindow.h"
#include "platform/Errors.h"
#include "platformgui/Seams.h"
#include "shell/SureWindow.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "team/RotaFile.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <deque>
#include <iterator>
#include <optional>
#include <vector>

using namespace desktop;

namespace {

// The program on a desktop, with its real message boxes and questions; what would block beyond
// them (file dialogs, printing) stays the tests'.
class WorkKeptTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        platform::install(std::unique_ptr<platform::Messages>()); // real message boxes
        platform::install(
            std::make_unique<shell::WindowConfirmation>()); // and questions, as the program asks them
    }

    // The modal window on show once it has the keyboard, answered by a click on one of its buttons
    // as a person makes it.
    static void clickModalButton(QMessageBox::StandardButton which)
    {
        answerNextModal([which](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                clickOn(box->button(which));
            else {
                ADD_FAILURE() << "the modal window is no message box";
                modal->close();
            }
        });
    }

    // Answers the modal windows to come, one after the other, each once it has the keyboard, with
    // the answers in turn; `asked` gets the text of each. Returns at once.
    static void answerInTurn(std::deque<std::function<void(QWidget*)>> answers, QStringList& asked)
    {
        auto* poll = new QTimer(qApp);
        QObject::connect(
            poll, &QTimer::timeout, poll, [poll, answers, &asked, last = QPointer<QWidget>()]() mutable {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || !modal->isVisible() || windowWithKeyboard() != modal || (last && last == modal))
                    return;
                last = modal; // a box still closing is not asked twice
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    asked.append(box->text());
                answers.front()(modal);
                answers.pop_front();
                if (answers.empty())
                    poll->deleteLater();
            });
        poll->start(20);
    }
    static std::function<void(QWidget*)> button(QMessageBox::StandardButton which)
    {
        return [which](QWidget* modal) { clickOn(qobject_cast<QMessageBox*>(modal)->button(which)); };
    }
    static std::function<void(QWidget*)> key(Qt::Key k)
    {
        return [k](QWidget*) { pressKey(k); };
    }

    // Typed into the meeting list's info line as a person types, the window left by its Exit.
    static void typeIntoPlan(meetings::meetingwindow& plan, const QString& text)
    {
        ASSERT_TRUE(inFront(plan));
        clickOn(plan.info);
        ASSERT_TRUE(waitFor([&] { return plan.info->hasFocus(); }));
        typeText(text);
        // Every key of it, not just the first: the info line is read as soon as this returns. (Over
        // the info line's first words, which the click selected.)
        ASSERT_TRUE(waitFor([&] { return plan.info->text().endsWith(text) && plan.planChanged(); }));
    }

    // The rota in front, `text` typed into its empty info line, every key of it taken.
    static void typeIntoRota(team::RotaWindow& rota, const QString& text)
    {
        ASSERT_TRUE(inFront(rota));
        clickOn(rota.infofield);
        ASSERT_TRUE(waitFor([&] { return rota.infofield->hasFocus(); }));
        typeText(text);
        ASSERT_TRUE(waitFor([&] { return rota.infofield->text() == text && rota.rotaChanged(); }));
    }

    QString shown; // the text of the last message box answered
};

const QString kRotaQuestion = QStringLiteral("Save the changes to the rota before quitting?");
const QString kPlanQuestion = QStringLiteral("Save the changes to the meeting list before quitting?");

} // namespace

// With the members backup unwritable (a folder of its name), Edit and Add New Member tell so; once
// the message is answered and the window has the keyboard again, the card is open for typing and
// what is typed goes into it.
TEST_F(WorkKeptTest, AfterAFailedBackupTheCardStaysOpen)
{
    const std::pair<const char*, std::function<void(team::personelwindow&)>> commands[] = {
        {"Edit", [](team::personelwindow& m) { clickOn(m.editbutt); }},
        {"Add New Member", [](team::personelwindow&) { pressKey(Qt::Key_N, Qt::ControlModifier); }},
    };
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("membak4.svd")));
    app::App app;
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        destroyAllWindows();
        testlib::setCards({{"Ann"}});
        team::personelwindow& m = team::personelwindow::get();
        ASSERT_TRUE(inFront(m));
        answerNextModal(Qt::Key_Return, [this](const QString& text) { shown = text; });
        command(m);
        ASSERT_TRUE(waitFor([&] { return m.confirmbutt->isEnabled() && m.isActiveWindow(); }));
        ASSERT_TRUE(
            waitFor([&] { return windowWithKeyboard() == &m && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(shown, QStringLiteral("The file \"%1\" could not be written: it is a folder.")
                             .arg(appPath(QStringLiteral("membak4.svd"))));
        EXPECT_FALSE(m.name->isReadOnly());
        EXPECT_TRUE(m.confirmbutt->isEnabled());
        EXPECT_FALSE(m.editbutt->isEnabled());
        const QString before = m.name->text();
        typeText(QStringLiteral("x"));
        EXPECT_TRUE(waitFor([&] { return m.name->text() == before + QLatin1Char('x'); }));
        clickOn(m.confirmbutt);
        EXPECT_TRUE(waitFor([&] { return m.editbutt->isEnabled() && m.member->isEnabled(); }));
    }
}

// The message a closing window's save shows (the texts of an old Mac file shortened) is answered,
// and a window of the program is on screen with the keyboard: the welcome window.
TEST_F(WorkKeptTest, AMessageFromAClosingWindowLeavesTheWelcomeWindow)
{
    for (const ShortenedTextsCase& k : windowsThatShortenTexts()) {
        SCOPED_TRACE(k.what);
        destroyAllWindows();
        copyFixture(k.fixture, k.file);
        app::App app;
        QPointer<shell::SvWindow> w = &k.open();
        ASSERT_TRUE(inFront(*w));
        app::mainwindow::get().hide();
        if (auto* diary = qobject_cast<calendar::cwindow*>(w.data())) {
            clickOn(diary->textfield(0));
            ASSERT_TRUE(waitFor([&] { return diary->textfield(0)->hasFocus(); }));
            typeText(QStringLiteral("Rehearsal"));
            ASSERT_TRUE(waitFor([&] { return SVmodule::calhaschanged; }));
        }
        shown.clear();
        answerNextModal(Qt::Key_Return, [this](const QString& text) { shown = text; });
        closeByWindowManager(w);
        ASSERT_TRUE(waitFor([&] { return !w || !w->isVisible(); }));
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Some texts were longer"))) << shown.toStdString();
        app::mainwindow& welcome = app::mainwindow::get();
        EXPECT_TRUE(waitFor([&] { return welcome.isVisible() && windowWithKeyboard() == &welcome; }));
        EXPECT_EQ(programEnds, 0);
    }
}

// Quit with a changed rota asks in the desktop's form. Cancel (Escape) and a cancelled save dialog
// go back to the program with nothing lost; "Don't Save" quits.
TEST_F(WorkKeptTest, QuitWithAChangedRotaHasACancelThatChangesNothing)
{
    app::App app;
    team::RotaWindow& rota = team::RotaWindow::get();
    ASSERT_NO_FATAL_FAILURE(typeIntoRota(rota, QStringLiteral("Easter")));
    clickOn(rota.ExitButt);
    app::mainwindow& welcome = app::mainwindow::get();
    ASSERT_TRUE(waitFor([&] { return welcome.isActiveWindow() && windowWithKeyboard() == &welcome; }));

    const std::pair<const char*, Qt::Key> keep[] = {
        {"Cancel", Qt::Key_Escape}, {"Save, its dialog cancelled", Qt::Key_Return}, // Save is the default
    };
    for (const auto& [what, key] : keep) {
        SCOPED_TRACE(what);
        seams.fileDialogs->requests.clear();
        shown.clear();
        answerNextModal(key, [this](const QString& text) { shown = text; });
        clickOn(welcome.PushButton1);
        ASSERT_TRUE(waitFor([&] {
            return !shown.isEmpty() && welcome.isActiveWindow() && !QApplication::activeModalWidget();
        }));
        EXPECT_EQ(shown, QStringLiteral("Save the changes to the rota before quitting?"));
        EXPECT_EQ(programEnds, 0);
        EXPECT_EQ(rota.infofield->text(), QStringLiteral("Easter"));
        EXPECT_TRUE(rota.rotaChanged());
        EXPECT_EQ(seams.fileDialogs->requests.size(), std::string(what) == "Cancel" ? 0 : 1);
    }

    clickModalButton(QMessageBox::Discard); // "Don't Save"
    clickOn(welcome.PushButton1);
    EXPECT_TRUE(waitFor([] { return app::goodbye::exists() && app::goodbye::get().isVisible(); }));
    EXPECT_FALSE(rota.rotaChanged()); // let go: nothing of it is kept on the way out
}

// What is typed into a cell of the rota, its editor still open and the window in front, is kept
// when the program is ended by a signal (a logout, a closed terminal).
TEST_F(WorkKeptTest, ACellStillBeingTypedIsKeptWhenASignalEndsTheProgram)
{
    testlib::setCards({{"Ann"}, {"Bob"}});
    app::App app;
    app.endOnSignals();
    team::RotaWindow& rota = team::RotaWindow::get();
    rota.buildGrid();
    ASSERT_TRUE(inFront(rota));
    const QRect cell = rota.Box->visualRect(rota.Box->model()->index(1, 2));
    clickAt(rota.Box->viewport()->mapToGlobal(cell.center()));
    ASSERT_TRUE(waitFor([&] { return rota.Box->hasFocus() && rota.Box->currentIndex().column() == 2; }));
    typeText(QStringLiteral("Whitsun"));
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        editor = cellEditor(rota.Box);
        return editor && editor->text() == QStringLiteral("Whitsun");
    }));
    ASSERT_EQ(rota.Box->cell(1, 2), QString()); // still only in the open editor

    ::raise(SIGTERM);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(appPath(QStringLiteral("Unsaved rota.Rta"))); }));
    EXPECT_EQ(programEnds, 1);
    const std::optional<team::rotafile::Rota> kept =
        team::rotafile::decode(readFile(QStringLiteral("Unsaved rota.Rta")));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->rows.at(1).at(2), QStringLiteral("Whitsun"));
}

// Each run of the program that listens for the ending signals is ended by one; once a run is over,
// the signals do again what they did before it listened.
TEST_F(WorkKeptTest, EachRunEndsOnASignalAndGivesTheSignalsBackAtItsEnd)
{
    const int ending[] = {SIGTERM, SIGHUP, SIGINT};
    std::vector<struct sigaction> before(std::size(ending));
    for (std::size_t i = 0; i < std::size(ending); ++i)
        ::sigaction(ending[i], nullptr, &before[i]);
    for (const int run : {1, 2}) {
        SCOPED_TRACE(run);
        app::App app;
        app.endOnSignals();
        ::raise(ending[run]); // a hang-up, then a Ctrl+C
        EXPECT_TRUE(waitFor([&] { return programEnds == run; }));
    }
    for (std::size_t i = 0; i < std::size(ending); ++i) {
        struct sigaction now = {};
        ::sigaction(ending[i], nullptr, &now);
        EXPECT_EQ(now.sa_handler, before[i].sa_handler) << "signal " << ending[i];
    }
}

// With a changed rota and a changed meeting list, the welcome window's close box and Quit ask about
// both, in the desktop's form. A Cancel on either changes nothing, not even for the one already
// answered "Don't Save"; with both let go, the program ends.
TEST_F(WorkKeptTest, QuitWithAChangedRotaAndMeetingListAsksAboutBoth)
{
    app::App app;
    team::RotaWindow& rota = team::RotaWindow::get();
    ASSERT_NO_FATAL_FAILURE(typeIntoRota(rota, QStringLiteral("Easter")));
    clickOn(rota.ExitButt);
    meetings::meetingwindow& plan = meetings::meetingwindow::get();
    ASSERT_NO_FATAL_FAILURE(typeIntoPlan(plan, QStringLiteral(" Harvest")));
    const QString info = plan.info->text();
    clickOn(plan.ExitButt);
    app::mainwindow& welcome = app::mainwindow::get();
    ASSERT_TRUE(waitFor([&] { return welcome.isActiveWindow() && windowWithKeyboard() == &welcome; }));

    struct Round
    {
        const char* what;
        bool closeBox;
        std::deque<std::function<void(QWidget*)>> answers;
        QStringList asked;
        bool ends;
    };
    const Round rounds[] = {
        {"close box: the rota let go, the list cancelled",
         true,
         {button(QMessageBox::Discard), key(Qt::Key_Escape)},
         {kRotaQuestion, kPlanQuestion},
         false},
        {"Quit: the rota cancelled, the list not asked",
         false,
         {key(Qt::Key_Escape)},
         {kRotaQuestion},
         false},
        {"close box: both let go",
         true,
         {button(QMessageBox::Discard), button(QMessageBox::Discard)},
         {kRotaQuestion, kPlanQuestion},
         true},
    };
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.what);
        QStringList asked;
        answerInTurn(r.answers, asked);
        if (r.closeBox)
            closeByWindowManager(&welcome);
        else
            clickOn(welcome.PushButton1);
        if (r.ends) {
            ASSERT_TRUE(waitFor([&] { return programEnds == 1; }));
        } else {
            ASSERT_TRUE(waitFor([&] {
                return asked.size() == r.asked.size() && !QApplication::activeModalWidget() &&
                       windowWithKeyboard() == &welcome;
            }));
            EXPECT_EQ(programEnds, 0);
            EXPECT_TRUE(rota.rotaChanged());
            EXPECT_TRUE(plan.planChanged());
            EXPECT_EQ(plan.info->text(), info);
        }
        EXPECT_EQ(asked, r.asked);
    }
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("Unsaved rota.Rta"))));
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("Unsaved meeting.lst"))));
}

// "Load List" (Ctrl+O) over a changed list asks first: Escape keeps the list and opens nothing;
// "Don't Save" goes on to the open dialog and the list chosen.
TEST_F(WorkKeptTest, LoadListOverAChangedListAsksFirst)
{
    meetings::meetinglist::Plan harvest = meetings::meetinglist::decode({});
    harvest.info = QStringLiteral("Harvest");
    writeFile(QStringLiteral("harvest.lst"), meetings::meetinglist::encode(harvest));
    app::App app;
    meetings::meetingwindow& plan = meetings::meetingwindow::get();
    ASSERT_NO_FATAL_FAILURE(typeIntoPlan(plan, QStringLiteral(" Easter")));
    const QString typed = plan.info->text();

    const std::pair<std::function<void(QWidget*)>, QStringList> answers[] = {
        {key(Qt::Key_Escape), {}},
        {button(QMessageBox::Discard), {QStringLiteral("open:SelvaneBin:")}},
    };
    for (const auto& [answer, dialogs] : answers) {
        seams.fileDialogs->requests.clear();
        seams.fileDialogs->names = {appPath(QStringLiteral("harvest.lst"))};
        QStringList asked;
        answerInTurn({answer}, asked);
        pressKey(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] {
            return asked.size() == 1 && !QApplication::activeModalWidget() && windowWithKeyboard() == &plan;
        }));
        EXPECT_EQ(asked, QStringList{
                             QStringLiteral("Save the changes to the meeting list before loading another?")});
        EXPECT_EQ(seams.fileDialogs->requests, dialogs);
        EXPECT_EQ(plan.info->text(), dialogs.isEmpty() ? typed : QStringLiteral("Harvest"));
    }
}

// A changed meeting list is kept when a signal ends the program; the program started next on the
// folder tells of it in a message that has the keyboard, and the start after that says nothing.
TEST_F(WorkKeptTest, ASignalKeepsTheMeetingListAndTheNextStartTellsOfItOnce)
{
    copyFixtureFolder(QStringLiteral("full")); // files whose reading says nothing
    {
        app::App app;
        app.endOnSignals();
        meetings::meetingwindow& plan = meetings::meetingwindow::get();
        ASSERT_NO_FATAL_FAILURE(typeIntoPlan(plan, QStringLiteral(" Harvest")));
        ::raise(SIGTERM);
        ASSERT_TRUE(waitFor([&] { return QFile::exists(appPath(QStringLiteral("Unsaved meeting.lst"))); }));
        ASSERT_TRUE(waitFor([&] { return QFile::exists(appPath(app::kKeptNoteName)); }));
        EXPECT_EQ(programEnds, 1);
    }
    EXPECT_TRUE(meetings::meetinglist::decode(readFile(QStringLiteral("Unsaved meeting.lst")))
                    .info.contains(QStringLiteral(" Harvest")));
    destroyAllWindows();

    onscreen::Program next(m_dir.path());
    ASSERT_TRUE(next.start());
    ASSERT_TRUE(next.waitForKeyboardIn(QStringLiteral("Selvane"))) << "the kept list was not told";
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(next.waitForKeyboardIn(QStringLiteral("Welcome to Selvane")));
    ASSERT_TRUE(next.endBySignal());
    EXPECT_FALSE(QFile::exists(appPath(app::kKeptNoteName))); // nothing left to tell

    onscreen::Program after(m_dir.path());
    ASSERT_TRUE(after.start());
    EXPECT_TRUE(after.waitForKeyboardIn(QStringLiteral("Welcome to Selvane"))) << "told a second time";
    EXPECT_TRUE(after.endBySignal());
    EXPECT_TRUE(QFile::exists(appPath(QStringLiteral("Unsaved meeting.lst"))));
}

// The kept list is told until the person has closed its message: the program killed, or ended by a
// signal, while the message is up leaves the note, and the next start tells it again. Once closed,
// the start after that says nothing.
TEST_F(WorkKeptTest, KeptWorkIsToldAgainWhenTheProgramEndsWhileItsMessageIsUp)
{
    copyFixtureFolder(QStringLiteral("full")); // files whose reading says nothing
    writeFile(QStringLiteral("Unsaved meeting.lst"), QByteArray());
    writeFile(app::kKeptNoteName, "Unsaved meeting.lst\n");
    const std::pair<const char*, int> endings[] = {{"killed", SIGKILL}, {"a signal", SIGTERM}};
    for (const auto& [what, signal] : endings) {
        SCOPED_TRACE(what);
        onscreen::Program program(m_dir.path());
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.waitForKeyboardIn(QStringLiteral("Selvane"), 30000))
            << "the kept list was not told";
        ::kill(pid_t(program.process.processId()), signal);
        ASSERT_TRUE(program.process.waitForFinished(30000));
        EXPECT_EQ(readFile(app::kKeptNoteName), QByteArray("Unsaved meeting.lst\n"));
    }

    onscreen::Program next(m_dir.path());
    ASSERT_TRUE(next.start());
    ASSERT_TRUE(next.waitForKeyboardIn(QStringLiteral("Selvane"), 30000))
        << "the kept list was not told again";
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(next.waitForKeyboardIn(QStringLiteral("Welcome to Selvane")));
    // The window manager gives the keyboard back as the message goes; the note is cleared once
    // the program has gone on from it.
    ASSERT_TRUE(onscreen::waitUntilHandled(onscreen::windowWithKeyboard().id));
    EXPECT_FALSE(QFile::exists(appPath(app::kKeptNoteName)));
    ASSERT_TRUE(next.endBySignal());

    onscreen::Program after(m_dir.path());
    ASSERT_TRUE(after.start());
    EXPECT_TRUE(after.waitForKeyboardIn(QStringLiteral("Welcome to Selvane"), 30000)) << "told a second time";
    EXPECT_TRUE(after.endBySignal());
}
