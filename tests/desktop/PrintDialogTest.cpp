#include "DesktopTest.h"
#include "Library.h"
#include "PipeRescue.h"

#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/Seams.h"
#include "platformgui/Seams.h"
#include "shell/Controls.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <sys/stat.h>

using namespace desktop;

namespace {

// The real print dialog and message boxes on a desktop.
class PrintDialogTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        platform::install(std::unique_ptr<platform::Messages>());
        platform::install(std::unique_ptr<platform::PrintService>());
    }
};

// Answers the next message box that takes the keyboard with Return, from inside the event loop it
// runs, once the print dialog (itself modal, and in front until then) has given way to it.
void answerNextMessage(std::function<void(const QString& text)> shown)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || windowWithKeyboard() != box)
            return;
        poll->stop();
        poll->deleteLater();
        shown(box->text());
        pressKey(Qt::Key_Return);
    });
    poll->start(20);
}

// An item of a window's menu bar chosen with the mouse: its menu opened by a click on its title,
// then a click on the item.
void clickMenuItem(shell::SvWindow& window, const QString& itemName)
{
    QAction* item = window.menuItem(itemName);
    auto* menu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
    QMenuBar* bar = window.menuBar();
    ASSERT_TRUE(menu && bar) << itemName.toStdString() << " is no item of a menu bar";
    clickAt(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()));
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); })) << "the menu of " << itemName.toStdString();
    clickAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
}

// The completions the print dialog's file field offers for a name typed there, open. The field
// completes from folders it has read, as the root folder is once the dialog is up.
bool openCompletions(QLineEdit* field, const QString& typed)
{
    clickOn(field);
    if (!waitFor([&] { return field->hasFocus(); }))
        return false;
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeText(typed);
    QCompleter* completer = field->completer();
    return completer && waitFor([&] {
               return field->text() == typed && completer->completionCount() > 0 &&
                      completer->popup()->isVisible();
           });
}

} // namespace

// A key held a moment longer than a tap repeats. Escape held in the print dialog closes the dialog
// and nothing else: the window that asked is still on show and in front, as it was, whichever way
// the dialog was opened; and Escape held in the file field's completions closes only them.
TEST_F(PrintDialogTest, AnEscapeHeldInThePrintDialogClosesItAlone)
{
    testlib::setLibrary({testlib::Song("Abide"), testlib::Song("Be Still"), testlib::Song("Come")});
    struct Asker
    {
        const char* what;
        std::function<shell::SvWindow&()> window;
        std::function<void(shell::SvWindow&)> print;        // as a person asks for the print dialog
        std::function<QStringList(shell::SvWindow&)> state; // what a stray key would change
    };
    const Asker askers[] = {
        {"the song window, Print One from its menu",
         []() -> shell::SvWindow& { return songs::Songwindow::get(); },
         [](shell::SvWindow& w) { clickMenuItem(w, QStringLiteral("print1")); },
         [](shell::SvWindow& w) {
             const auto& s = static_cast<songs::Songwindow&>(w);
             return s.Titles->rows() << QString::number(SVmodule::current);
         }},
        {"the meeting planner, Print List by its keys",
         []() -> shell::SvWindow& { return meetings::meetingwindow::get(); },
         [](shell::SvWindow&) { pressKey(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier); },
         [](shell::SvWindow& w) {
             const auto& m = static_cast<meetings::meetingwindow&>(w);
             return m.box->rows() << m.info->text();
         }},
    };
    for (const Asker& asker : askers) {
        for (const bool completions : {false, true}) {
            SCOPED_TRACE(std::string(asker.what) + (completions ? ", with completions open" : ""));
            shell::SvWindow& window = asker.window();
            ASSERT_TRUE(inFront(window));
            const QStringList before = asker.state(window);
            const QStringList onShow = windowsOnShow();
            bool answered = false;
            QPointer<QWidget> dialog;
            answerNextModal([&](QWidget* modal) {
                dialog = modal;
                auto* field = modal->findChild<QLineEdit*>(QStringLiteral("filename"));
                if (completions) {
                    // "root" and "run" in the root folder.
                    if (!field || !openCompletions(field, QStringLiteral("/r"))) {
                        ADD_FAILURE() << "the file field offered no completions";
                        modal->close();
                        return;
                    }
                    EXPECT_TRUE(holdKey(Qt::Key_Escape));
                    EXPECT_FALSE(field->completer()->popup()->isVisible());
                    EXPECT_TRUE(modal->isVisible()) << "the completions' Escape closed the dialog";
                    EXPECT_TRUE(waitFor([&] { return windowWithKeyboard() == modal; }));
                }
                answered = true;
                EXPECT_TRUE(holdKey(Qt::Key_Escape));
                closeIfStillOpen(modal);
            });
            asker.print(window);
            ASSERT_TRUE(waitFor([&] { return answered && !QApplication::activeModalWidget(); }));
            EXPECT_TRUE(!dialog || !dialog->isVisible());
            EXPECT_EQ(windowsOnShow(), onShow);
            EXPECT_TRUE(waitFor([&] { return window.isActiveWindow() && windowWithKeyboard() == &window; }));
            EXPECT_EQ(asker.state(window), before);
        }
    }
}

// A pipe typed as the PDF file of the print dialog is refused with a message naming it, before
// anything opens it (which would wait for ever for a reader); once the message is answered, the
// dialog is still there for another name, and Escape leaves it with nothing printed.
TEST_F(PrintDialogTest, APipeAsThePdfFileIsRefusedAndTheDialogStays)
{
    const QString pipe = appPath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const PipeRescue rescue(pipe, 20000);
    calendar::cwindow& diary = calendar::cwindow::get();
    ASSERT_TRUE(inFront(diary));

    QString shown;
    bool stayed = false;
    bool answered = false;
    answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the modal window is no print dialog";
            modal->close();
            return;
        }
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!field || !field->isEnabled() || !buttons) {
            ADD_FAILURE() << "the dialog offers no PDF file";
            modal->close();
            return;
        }
        clickOn(field);
        EXPECT_TRUE(waitFor([&] { return field->hasFocus(); }));
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeText(pipe);
        EXPECT_TRUE(waitFor([&] { return field->text() == pipe; }));
        // The field's completion offers the name typed: taken, it leaves the name as it is.
        if (QCompleter* completer = field->completer(); completer && completer->popup()->isVisible()) {
            pressKey(Qt::Key_Escape);
            EXPECT_TRUE(waitFor([&] { return !completer->popup()->isVisible(); }));
        }
        answerNextMessage([&](const QString& text) { shown = text; });
        clickOn(buttons->button(QDialogButtonBox::Ok));
        EXPECT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
        EXPECT_TRUE(waitFor(
            [&] { return QApplication::activeModalWidget() == dialog && windowWithKeyboard() == dialog; }));
        stayed = dialog->isVisible();
        answered = true;
        pressKey(Qt::Key_Escape);
    });
    clickOn(diary.printbutt(0));
    ASSERT_TRUE(waitFor([&] { return answered && !QApplication::activeModalWidget(); }, 30000));

    EXPECT_FALSE(rescue.rescued()) << "the print dialog opened the pipe and waited";
    EXPECT_EQ(shown, QStringLiteral("\"%1\" is a pipe: a printout can only be written to a file.\n"
                                    "Please choose a different file name.")
                         .arg(pipe));
    EXPECT_TRUE(stayed);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
