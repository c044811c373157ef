/*
 * Drives the desk's sending controls and checks what reaches the output window's StaticText1 and
 * how the part labels are coloured. marks() turns each part's text colour into one letter, so the
 * single red letter shows which part was sent last. onScreen() reads the output window's stored
 * value. Songs are picked with clickRow on the found list, and expected texts come from
 * partsOf(n). Each test's steps share the desk's state, so the result of one step is where the
 * next one starts.
 */
#include "DeskTestSupport.h"

#include "shell/Widgets.h"

#include <QPlainTextEdit>
#include <QPushButton>

using SendingTest = DeskTest;

namespace {
// The colour of each part, as a row of letters: "k" black, "r" red, "?" any other.
QString marks(const projector::Pjwindow& d)
{
    QString m;
    // One letter per part, so the expected strings below have eight letters, the first for part 1.
    for (int i = 0; i < projector::kParts; ++i) {
        const QColor c = shell::widgets::textColour(d.part(i));
        // Exact colour equality: any shade other than pure black or pure red gives "?", which no
        // expected string accepts.
        m += c == QColor(Qt::black) ? QLatin1Char('k')
             : c == QColor(Qt::red) ? QLatin1Char('r')
                                    : QLatin1Char('?');
    }
    return m;
}

QString onScreen()
{
    // Reads the stored value, not the shown text, which can differ, as with line breaks in a
    // message.
    return projector::Words::get().StaticText1->value();
}
} // namespace

TEST_F(SendingTest, APartIsSentByItsClickOrItsKeyAndOnlyTheClickDisablesClearMessage)
{
    projector::Pjwindow& d = desk();
    clickRow(d.found, 2);
    // Sending a message first turns "Clear Message" on, so the first case can show that a key
    // leaves it enabled.
    click(d.sendmessbutt);
    ASSERT_TRUE(d.clearmessbutt->isEnabled());

    struct Case
    {
        const char* how;
        std::function<void()> send;
        QString screen;
        const char* marks;
        bool clearMessage; // "Clear Message" enabled afterwards
    };
    // The cases run in order on one desk. For example, "key 0" starts from the red mark left by
    // the click on empty part 7, and the test expects it to empty the screen without moving that
    // mark. Once a click has turned "Clear Message" off, the later cases expect it to stay off.
    const Case cases[] = {
        {"key 1", [&] { type(d, Qt::Key_1, QStringLiteral("1")); }, partsOf(2)[0], "rkkkkkkk", true},
        {"key 2", [&] { type(d, Qt::Key_2, QStringLiteral("2")); }, partsOf(2)[1], "krkkkkkk", true},
        {"a click on part 1", [&] { click(d.part(0)); }, partsOf(2)[0], "rkkkkkkk", false},
        {"a click on an empty part", [&] { click(d.part(6)); }, QString(), "kkkkkkrk", false},
        {"key 0", [&] { type(d, Qt::Key_0, QStringLiteral("0")); }, QString(), "kkkkkkrk", false},
        {"a click on part 2", [&] { click(d.part(1)); }, partsOf(2)[1], "krkkkkkk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.send();
        EXPECT_EQ(onScreen(), c.screen);
        EXPECT_EQ(marks(d), QLatin1String(c.marks));
        EXPECT_EQ(d.clearmessbutt->isEnabled(), c.clearMessage);
    }

    // A new song's parts are all black; the screen keeps the part last sent.
    clickRow(d.found, 4);
    // Choosing song 4 resets every mark to black, but it does not resend anything.
    EXPECT_EQ(marks(d), QStringLiteral("kkkkkkkk"));
    EXPECT_EQ(onScreen(), partsOf(2)[1]);
}

TEST_F(SendingTest, AMessageGoesToTheScreenAsTypedAndClearMessageEmptiesOnlyTheField)
{
    projector::Pjwindow& d = desk();
    // "Clear Message" starts disabled until something is sent.
    ASSERT_FALSE(d.clearmessbutt->isEnabled());

    // The field untouched sends its first words.
    click(d.sendmessbutt);
    EXPECT_EQ(onScreen(), QStringLiteral("Type messages here..."));
    EXPECT_TRUE(d.clearmessbutt->isEnabled());

    // Lines typed stay lines on the screen.
    click(d.messagefield);
    // Selects the hint so the typed words replace it rather than join it.
    d.messagefield->selectAll();
    QTest::keyClicks(d.messagefield, QStringLiteral("Welcome"));
    QTest::keyClick(d.messagefield, Qt::Key_Return);
    QTest::keyClicks(d.messagefield, QStringLiteral("Coffee <after> & tea"));
    clickRow(d.found, 1);
    click(d.part(0));
    // Clicking a part of song 1 turns "Clear Message" off again, so the send below starts from the
    // disabled state.
    ASSERT_FALSE(d.clearmessbutt->isEnabled());
    click(d.sendmessbutt);
    // Return is stored as a carriage return in the value, while the label shows a newline. The
    // angle brackets and ampersand reach the label literally, since its format is plain text.
    EXPECT_EQ(onScreen(), QStringLiteral("Welcome\rCoffee <after> & tea"));
    EXPECT_EQ(projector::Words::get().StaticText1->text(), QStringLiteral("Welcome\nCoffee <after> & tea"));
    EXPECT_EQ(marks(d), QStringLiteral("rkkkkkkk")); // the part sent before stays marked
    EXPECT_EQ(partTexts(d), partsOf(1));

    click(d.clearmessbutt);
    // Only the field is emptied; the message stays on the screen.
    EXPECT_EQ(d.messagefield->toPlainText(), QString());
    EXPECT_FALSE(d.clearmessbutt->isEnabled());
    EXPECT_EQ(onScreen(), QStringLiteral("Welcome\rCoffee <after> & tea"));

    // An empty field empties the screen, and the parts keep their marks.
    click(d.sendmessbutt);
    EXPECT_EQ(onScreen(), QString());
    EXPECT_EQ(marks(d), QStringLiteral("rkkkkkkk"));

    // A press let go away from the button sends nothing but enables "Clear Message".
    click(d.clearmessbutt);
    d.messagefield->setPlainText(QStringLiteral("Not yet"));
    projector::Words::get().StaticText1->setValue(QStringLiteral("On show"));
    QTest::mousePress(d.sendmessbutt, Qt::LeftButton);
    // Releasing 40 pixels up and left of the button is not a click, so nothing is sent. "Clear
    // Message" is still enabled, so the enabling comes from the press.
    QTest::mouseRelease(d.sendmessbutt, Qt::LeftButton, {}, QPoint(-40, -40));
    EXPECT_TRUE(d.clearmessbutt->isEnabled());
    EXPECT_EQ(onScreen(), QStringLiteral("On show"));
}

// The field begins with a hint: clicked or tabbed into, what is typed replaces it, and that alone
// goes to the screen.
TEST_F(SendingTest, AMessageTypedIntoTheUntouchedFieldReplacesItsFirstWords)
{
    const QString hint = QStringLiteral("Type messages here...");
    projector::Pjwindow& d = desk();
    ASSERT_EQ(d.messagefield->toPlainText(), hint);
    struct Way
    {
        const char* how;
        std::function<void()> reach;
    };
    const Way ways[] = {
        {"a click", [&] { click(d.messagefield->viewport()); }},
        {"Tab from the library list",
         [&] {
             clickRow(d.found, 1);
             // Stops after 30 presses so that a focus chain that never reaches the field ends in
             // the failed ASSERT below rather than looping forever.
             for (int presses = 0; presses < 30 && !d.messagefield->hasFocus(); ++presses)
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        clickRow(d.found, 1); // the field gives the keyboard up
        // Puts the hint back each round, because the previous round replaced it.
        d.messagefield->setPlainText(hint);
        way.reach();
        ASSERT_TRUE(d.messagefield->hasFocus());
        QTest::keyClicks(d.messagefield, QStringLiteral("Welcome!"));
        EXPECT_EQ(d.messagefield->toPlainText(), QStringLiteral("Welcome!"));
        click(d.sendmessbutt);
        EXPECT_EQ(onScreen(), QStringLiteral("Welcome!"));
    }
}

TEST_F(SendingTest, ClearMainScreenBlackensThePartsAndClearPartsEmptiesThem)
{
    projector::Pjwindow& d = desk();
    clickRow(d.found, 3);
    // Key 2 sends the second part, so that part is red before the screen is cleared.
    type(d, Qt::Key_2, QStringLiteral("2"));
    d.messagefield->setPlainText(QStringLiteral("Kept"));

    click(d.clearmainbutt);
    EXPECT_EQ(onScreen(), QString());
    EXPECT_EQ(marks(d), QStringLiteral("kkkkkkkk"));
    // Clearing the main screen keeps the song's part texts.
    EXPECT_EQ(partTexts(d), partsOf(3));
    EXPECT_EQ(d.messagefield->toPlainText(), QStringLiteral("Kept"));

    type(d, Qt::Key_1, QStringLiteral("1"));
    click(d.clearpartsbutt);
    EXPECT_EQ(partTexts(d), noParts());
    // Clearing the parts blanks their texts but keeps the red mark, the screen's text and the
    // chosen song.
    EXPECT_EQ(marks(d), QStringLiteral("rkkkkkkk")); // empty, and still marked
    EXPECT_EQ(onScreen(), partsOf(3)[0]);
    EXPECT_EQ(d.songid, 3);
    click(d.part(0));
    // The emptied part sends an empty text.
    EXPECT_EQ(onScreen(), QString());
}

TEST_F(SendingTest, ThePointerLeavingTheMessageFieldGivesTheKeysBackToTheDesk)
{
    projector::Pjwindow& d = desk();
    clickRow(d.found, 6);
    click(d.messagefield);
    ASSERT_TRUE(d.messagefield->hasFocus());
    d.messagefield->moveCursor(QTextCursor::End);
    // With the field focused, the key goes into the text instead of sending a part.
    type(d, Qt::Key_1, QStringLiteral("1")); // typed into the message
    EXPECT_EQ(d.messagefield->toPlainText(), QStringLiteral("Type messages here...1"));
    // The screen still shows the greeting the output window starts with.
    EXPECT_EQ(onScreen(), QStringLiteral("Drag me to the projector"));

    QTest::mouseMove(d.messagefield);
    QTest::mouseMove(d.centralWidget(), QPoint(600, 30)); // over the top panel
    // Moving the pointer off the field removes the focus, so the next key reaches the desk.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    type(d, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(onScreen(), partsOf(6)[0]);
    EXPECT_EQ(d.messagefield->toPlainText(), QStringLiteral("Type messages here...1"));
}

TEST_F(SendingTest, WhateverIsSentBringsBackTheOutputWindowWithTheNewText)
{
    projector::Pjwindow& d = desk();
    projector::Words& out = projector::Words::get();
    clickRow(d.found, 2);
    d.messagefield->setPlainText(QStringLiteral("Coffee after"));

    struct Way
    {
        const char* how;
        std::function<void()> send;
        QString screen;
    };
    // Every way of sending is tried after each of the two ways of putting the window away, ten
    // runs in all.
    const Way ways[] = {
        {"a click on a part", [&] { click(d.part(1)); }, partsOf(2)[1]},
        {"a number key", [&] { type(d, Qt::Key_1, QStringLiteral("1")); }, partsOf(2)[0]},
        {"Send This Message To Projector", [&] { click(d.sendmessbutt); }, QStringLiteral("Coffee after")},
        {"the key 0", [&] { type(d, Qt::Key_0, QStringLiteral("0")); }, QString()},
        {"Clear Main Screen", [&] { click(d.clearmainbutt); }, QString()},
    };
    struct Away
    {
        const char* how;
        std::function<void()> put;
    };
    const Away aways[] = {
        {"closed by its close box", [&] { out.close(); }},
        {"minimised", [&] { out.showMinimized(); }},
    };
    for (const Away& away : aways) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(away.how) + ", then " + way.how);
            // "Before" differs from every expected value, so each check shows the send replaced
            // the text.
            out.StaticText1->setValue(QStringLiteral("Before"));
            // The desk in front, as on a desktop, where the output window never takes the focus:
            // nothing activates the desk again when the output window goes.
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            QCoreApplication::processEvents(); // the desk's own activation done with
            away.put();
            QCoreApplication::processEvents();
            // Runs any pending deleteLater before checking that the output window still exists.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(projector::Words::exists());
            // The window must really be hidden or minimised, so that showing it again can only
            // come from the send.
            ASSERT_TRUE(!out.isVisible() || out.isMinimized());
            way.send();
            EXPECT_TRUE(out.isVisible());
            // Sending also takes the window out of its minimised state.
            EXPECT_FALSE(out.isMinimized());
            EXPECT_EQ(out.StaticText1->value(), way.screen);
            EXPECT_TRUE(d.isVisible());
        }
    }
}
