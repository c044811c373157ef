#include "DesktopTest.h"
#include "Library.h"

#include "platform/Seams.h"
#include "platformgui/Seams.h"
#include "shell/Controls.h"
#include "shell/SureWindow.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <QPointer>

using namespace desktop;

namespace {

// The program on a desktop with every dialog it opens as it opens them: messages, its own question
// window, file dialogs and the page-setup dialog.
class HeldKeyDesktopTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        platform::install(std::unique_ptr<platform::Messages>());
        platform::install(std::make_unique<shell::WindowConfirmation>());
        platform::install(std::unique_ptr<platform::FileDialogs>());
        platform::install(std::unique_ptr<platform::PrintService>());
    }
};

} // namespace

// Escape held a moment longer than a tap in a dialog that a command of the song window opened (its
// question window, a message, a file dialog, the page setup) closes the dialog, and the repeats of
// the key do nothing more: the song window is on show and in front, and the library as it was.
TEST_F(HeldKeyDesktopTest, AnEscapeHeldInADialogClosesItAlone)
{
    testlib::setLibrary({testlib::Song("Abide"), testlib::Song("Be Still"), testlib::Song("Come")});
    songs::Songwindow& window = songs::Songwindow::get();
    const struct
    {
        const char* command;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
    } cases[] = {
        {"Repair Song File: a message", Qt::ControlModifier, Qt::Key_R},
        {"Delete Song: the question", Qt::ControlModifier, Qt::Key_D},
        {"Export Song as Text: a file dialog", Qt::ControlModifier, Qt::Key_E},
        {"Page Setup", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(inFront(window));
        const QStringList titles = window.Titles->rows();
        const int current = SVmodule::current;
        const float lastSong = SVmodule::songs;
        const QStringList onShow = windowsOnShow();
        QPointer<QWidget> dialog;
        bool answered = false;
        answerNextModal([&](QWidget* modal) {
            dialog = modal;
            answered = true;
            EXPECT_TRUE(holdKey(Qt::Key_Escape));
            closeIfStillOpen(modal);
        });
        pressKey(c.key, c.modifiers);
        ASSERT_TRUE(waitFor([&] { return answered && !QApplication::activeModalWidget(); }));
        EXPECT_FALSE(dialog && dialog->isVisible());
        EXPECT_EQ(windowsOnShow(), onShow);
        EXPECT_TRUE(waitFor([&] { return window.isActiveWindow() && windowWithKeyboard() == &window; }));
        EXPECT_EQ(window.Titles->rows(), titles);
        EXPECT_EQ(SVmodule::current, current);
        EXPECT_EQ(SVmodule::songs, lastSong);
    }
}
