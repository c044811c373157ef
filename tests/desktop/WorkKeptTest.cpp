#include "DesktopTest.h"
#include "Library.h"
#include "ShortenedTexts.h"

#include "app/App.h"
#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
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
#include <QWidget>
#include <csignal>
#include <optional>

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

    QString shown; // the text of the last message box answered
};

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
        EXPECT_EQ(shown, platform::kNilObjectMessage);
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
    ASSERT_TRUE(inFront(rota));
    clickOn(rota.infofield);
    ASSERT_TRUE(waitFor([&] { return rota.infofield->hasFocus(); }));
    typeText(QStringLiteral("Easter"));
    ASSERT_TRUE(waitFor([&] { return rota.infofield->text() == QStringLiteral("Easter"); }));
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
    const std::optional<team::rotafile::Rota> kept =
        team::rotafile::decode(readFile(QStringLiteral("Unsaved rota.Rta")));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->rows.at(1).at(2), QStringLiteral("Whitsun"));
}
