/*
 * Tests the tips window that the transpose window's note icon opens. The fixture swaps
 * `shell::modalShow` for a recorder that notes each window's object name and shows the window
 * without blocking; the destructor puts the saved function back. The tests check the tips window's
 * fixed layout and the tips text. They also check that it opens centred over the transpose window.
 * Finally, they check that Close or Escape only hides it, keeping what was typed, while the close
 * box deletes it, so the next click shows the tips as first written.
 */
#include "Library.h"
#include "WindowTest.h"

#include "platformgui/Fonts.h"
#include "store/SVmodule.h"
#include "transpose/TransposeServices.h"
#include "transpose/infowindow.h"
#include "transpose/twindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <functional>

namespace {

// The note icon of the transpose window, with the tips window's modal showing recorded and the
// window shown in its place, so nothing blocks.
class TipsWindowTest : public WindowTest
{
protected:
    // The real modal show is saved before it is replaced, so the destructor can restore it and
    // later tests get the real behaviour back.
    TipsWindowTest() : m_realShow(shell::modalShow())
    {
        testlib::setLibrary(
            {testlib::Song("Shine", "F", {}, "Author Unknown", testlib::crLines({"F", "la"}))});
        // Recording the object name lets a test tell which window went through the modal path.
        // Calling `shown` instead of running a modal loop keeps the test from waiting on a click
        // that never comes.
        shell::modalShow() = [this](shell::SvWindow& w) {
            shownModally.append(w.objectName());
            shown(w);
        };
    }
    ~TipsWindowTest() override { shell::modalShow() = m_realShow; }

    static transpose::twindow& transposeWindow()
    {
        // Song 0 is the only song in the library set up above.
        SVmodule::current = 0;
        return shown(static_cast<transpose::twindow&>(
            transpose::windowFor(QStringLiteral("Shine"), QStringLiteral("F"))));
    }

    // A click on the note icon; the tips window it showed.
    transpose::infowindow& clickNote(transpose::twindow& t)
    {
        click(t.Canvas1);
        // `exists` is checked before `get`, so the test sees that the click made the window, not
        // the `get` call.
        EXPECT_TRUE(transpose::infowindow::exists());
        return transpose::infowindow::get();
    }

    QStringList shownModally;

private:
    std::function<void(shell::SvWindow&)> m_realShow;
};

} // namespace

TEST_F(TipsWindowTest, TheWindowIsLaidOutAsDesignedAndStaysSoWhenResized)
{
    transpose::infowindow& w = transpose::infowindow::get();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Info Window"));
    EXPECT_EQ(w.size(), QSize(336, 248));
    EXPECT_EQ(w.minimumSize(), QSize(64, 64));
    EXPECT_EQ(w.closebutt->text(), QStringLiteral("Close"));
    EXPECT_FALSE(w.closebutt->isDefault());
    EXPECT_FALSE(w.closebutt->autoDefault());

    QPlainTextEdit* text = w.EditField1;
    EXPECT_EQ(text->font().family(), platform::fonts::family(QStringLiteral("Times CE")));
    EXPECT_EQ(text->font().pixelSize(), 12);
    EXPECT_EQ(text->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(text->tabChangesFocus());
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(text->palette().color(QPalette::Text), QColor(Qt::black));

    // The sizes tried are the design size, a larger one and a smaller one above the 64 by 64
    // minimum. The button and the text field keep the same geometry at all three, so neither moves
    // nor stretches.
    for (const QSize size : {QSize(336, 248), QSize(600, 500), QSize(100, 80)}) {
        w.resize(size);
        EXPECT_EQ(w.control(QStringLiteral("closebutt"))->geometry(), QRect(134, 207, 69, 20))
            << size.width();
        EXPECT_EQ(w.control(QStringLiteral("EditField1"))->geometry(), QRect(20, 14, 296, 174))
            << size.width();
    }
}

TEST_F(TipsWindowTest, TheTipsAreEightParagraphsApart)
{
    // Paragraphs are taken as text between blank lines, that is, between two line feeds in a row.
    const QStringList paragraphs =
        transpose::infowindow::get().EditField1->toPlainText().split(QStringLiteral("\n\n"));
    ASSERT_EQ(paragraphs.size(), 8);
    for (const QString& p : paragraphs) {
        EXPECT_FALSE(p.isEmpty());
        // A lone line feed would mean a line break inside a paragraph; a trailing one would leave
        // a "\n" in the last part.
        EXPECT_FALSE(p.contains(u'\n')) << p.toStdString(); // one line end between none, none after the last
    }
    EXPECT_EQ(paragraphs[0].split(u' ').size(), 3);
    EXPECT_TRUE(paragraphs[0].endsWith(u'!'));
    EXPECT_EQ(
        paragraphs.mid(1, 6),
        QStringList({
            "If you see a segment of the song that is not transposed, try adding a carriage return above "
            "that section in the left window to move it down one line.",
            "None transposition is usually due to line spacing.",
            "Remember, you can change the spacing in the right hand window after all is transposed. You can "
            "also add in any directives like: chorus, verse 1, etc.",
            "If you wish, you can print the transposed result without having to \"Keep these Changes\"",
            "Be aware, that the transposed chords may be out of alignment. If G becomes Ab all the chords to "
            "the right will be shunted one character along. You should check for this in the right hand "
            "window and correct anything before hitting keep changes, or printing.",
            "If you discover anything odd, do let me know.",
        }));
    EXPECT_TRUE(paragraphs[7].contains(u'@'));
}

TEST_F(TipsWindowTest, TheNoteIconShowsTheTipsModallyOverTheTransposeWindow)
{
    transpose::twindow& t = transposeWindow();
    t.move(200, 120);
    transpose::infowindow& tips = clickNote(t);
    EXPECT_EQ(shownModally, QStringList{QStringLiteral("infowindow")});
    EXPECT_TRUE(tips.isVisible());
    EXPECT_EQ(tips.EditField1->toPlainText(), transpose::infowindow::get().EditField1->toPlainText());
    // Over the window that showed it, its middle on the transpose window's middle.
    EXPECT_EQ(tips.pos() + QPoint(336 / 2, 248 / 2), t.pos() + QPoint(791 / 2, 577 / 2));
    EXPECT_TRUE(t.isVisible());
}

// "Close" and Escape hide the window and keep what was typed into the tips; the close box ends it.
TEST_F(TipsWindowTest, CloseAndEscapeKeepTheTypedTextTheCloseBoxDoesNot)
{
    // Each way must only hide the window; the loop then checks that the same object comes back
    // with the typed "!" still in it.
    const std::pair<const char*, std::function<void(transpose::infowindow&)>> ways[] = {
        {"Close", [](transpose::infowindow& w) { click(w.closebutt); }},
        {"Escape in the text",
         [](transpose::infowindow& w) { QTest::keyClick(w.EditField1, Qt::Key_Escape); }},
        {"Escape on the button",
         [](transpose::infowindow& w) { QTest::keyClick(w.closebutt, Qt::Key_Escape); }},
    };
    transpose::twindow& t = transposeWindow();
    const QString tips = clickNote(t).EditField1->toPlainText();
    for (const auto& [way, leave] : ways) {
        transpose::infowindow& w = clickNote(t);
        QTest::keyClick(w.EditField1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(w.EditField1, QStringLiteral("!"));
        const QString typed = w.EditField1->toPlainText();
        leave(w);
        EXPECT_FALSE(w.isVisible()) << way;
        EXPECT_TRUE(t.isVisible()) << way;

        transpose::infowindow& again = clickNote(t);
        // The same address shows the window was reused, not rebuilt.
        EXPECT_EQ(&again, &w) << way;
        EXPECT_EQ(again.EditField1->toPlainText(), typed) << way;
    }
    EXPECT_TRUE(t.isVisible());

    // A guarded pointer becomes null when the object is deleted, so it can be tested after the
    // close.
    QPointer<transpose::infowindow> gone(&transpose::infowindow::get());
    gone->close();
    // A deletion scheduled with `deleteLater` only runs when posted deferred-delete events are
    // processed. Without this call, `gone` would still point at the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    // The new window shows the text read before any typing, so the edits went away with the
    // deleted window.
    EXPECT_EQ(clickNote(t).EditField1->toPlainText(), tips);
}
