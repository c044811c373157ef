/*
 * Tests the confirmation window that SVmodule::checksure relies on: its layout as built, how Do
 * it!, Cancel, Escape and the close box set SVmodule::sure, that Return and Enter answer nothing,
 * and that the window is hidden and reused after an answer but made afresh after its close box.
 * Every test reaches the one window through SureWindow::get and prepares it with a question before
 * showing it, so the shared sure flag and the window's lifetime carry over between steps. The last
 * test goes through a confirmation seam that answers from a scripted list and records each
 * question it is asked.
 */
#include "WindowTest.h"

#include "shell/Confirm.h"
#include "shell/SureWindow.h"
#include "store/SVmodule.h"

#include <QLabel>
#include <QPushButton>

namespace {
class ConfirmTest : public WindowTest
{
protected:
    // The question as checksure asks it, with the window shown as an ordinary window.
    shell::SureWindow& ask(const QString& question)
    {
        // prepare comes before show so that the label already holds this question when the window
        // appears.
        shell::SureWindow& w = shell::SureWindow::get();
        w.prepare(question);
        w.show();
        return w;
    }
};
} // namespace

TEST_F(ConfirmTest, TheWindowAsBuilt)
{
    shell::SureWindow& w = shell::SureWindow::get();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(w.surefield->text(), QStringLiteral("Label:"));
    // The positions are checked pixel for pixel, so moving a control in the window's layout breaks
    // this test.
    EXPECT_EQ(w.surefield->geometry(), QRect(73, 30, 316, 20));
    EXPECT_FALSE(w.surefield->wordWrap());
    EXPECT_EQ(w.cancelbutt->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(w.doitbutt->text(), QStringLiteral("Do it!"));
    EXPECT_EQ(w.cancelbutt->geometry(), QRect(73, 92, 69, 20));
    EXPECT_EQ(w.doitbutt->geometry(), QRect(228, 93, 69, 20));
    // Neither default nor autoDefault, so Return can never press Do it! by itself;
    // ReturnAnswersNothing depends on this.
    EXPECT_FALSE(w.doitbutt->isDefault() || w.doitbutt->autoDefault());
}

TEST_F(ConfirmTest, DoItConfirmsAndHides)
{
    SVmodule::sure = false;
    shell::SureWindow& w = ask(QStringLiteral("Delete visible member?"));
    EXPECT_EQ(w.surefield->text(), QStringLiteral("Delete visible member?"));
    click(w.doitbutt);
    EXPECT_TRUE(SVmodule::sure);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(shell::SureWindow::exists()); // answering only hides it: the next question reuses it
}

TEST_F(ConfirmTest, CancelEscapeAndTheCloseBoxLeaveTheAnswerNo)
{
    enum class Way { Cancel, Escape, CloseBox };
    for (Way way : {Way::Cancel, Way::Escape, Way::CloseBox}) {
        SVmodule::sure = true; // a yes to an earlier question never confirms this one
        shell::SureWindow& w = ask(QStringLiteral("Reset this list?"));
        // prepare itself clears sure, as this check shows before any button is touched.
        EXPECT_FALSE(SVmodule::sure);
        switch (way) {
        case Way::Cancel:
            click(w.cancelbutt);
            break;
        case Way::Escape:
            QTest::keyClick(&w, Qt::Key_Escape);
            break;
        case Way::CloseBox:
            w.close();
            break;
        }
        EXPECT_FALSE(SVmodule::sure);
        // The close box schedules the window's deletion, and delivering DeferredDelete events
        // makes it happen now; after Cancel or Escape the window may still exist, but it must be
        // hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(shell::SureWindow::exists() && shell::SureWindow::get().isVisible());
    }
}

TEST_F(ConfirmTest, AfterItsCloseBoxTheNextQuestionMakesTheWindowAfresh)
{
    shell::SureWindow* first = &ask(QStringLiteral("Print all songs?"));
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shell::SureWindow::exists());
    shell::SureWindow& second = ask(QStringLiteral("Print all songs with chords?"));
    EXPECT_EQ(second.surefield->text(), QStringLiteral("Print all songs with chords?"));
}

TEST_F(ConfirmTest, ReturnAnswersNothing)
{
    shell::SureWindow& w = ask(QStringLiteral("Load the bakup file?"));
    // Return and Enter go to the window and to each button in turn, six presses in all, and none
    // of them may answer or hide the window.
    for (QWidget* target : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.doitbutt),
                            static_cast<QWidget*>(w.cancelbutt)}) {
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(SVmodule::sure);
}

TEST_F(ConfirmTest, ChecksureLeavesTheAnswerInSure)
{
    // The seam answers yes and then no, in that order, to the next two questions asked.
    seams.confirmation->answers = {true, false};
    SVmodule::checksure(QStringLiteral("Delete: Morning Song ?"));
    EXPECT_TRUE(SVmodule::sure);
    // A question with an empty name in it is still asked as it stands, with its two spaces.
    SVmodule::checksure(QStringLiteral("Delete:  ?"));
    EXPECT_FALSE(SVmodule::sure);
    EXPECT_EQ(seams.confirmation->questions,
              QStringList({QStringLiteral("Delete: Morning Song ?"), QStringLiteral("Delete:  ?")}));
}
