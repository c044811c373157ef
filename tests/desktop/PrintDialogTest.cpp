#include "DesktopTest.h"
#include "PipeRescue.h"

#include "calendar/cwindow.h"
#include "platform/Seams.h"
#include "platformgui/Seams.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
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

} // namespace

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
        EXPECT_TRUE(waitFor([&] {
            return QApplication::activeModalWidget() == dialog && windowWithKeyboard() == dialog;
        }));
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
