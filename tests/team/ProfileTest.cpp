/*
 * Tests the members window's three profile fields (name, role, church): how far typing may go,
 * title-casing when a field is left, the preferences-changed flag, the copies shown in the welcome
 * labels and `label(10)`, and the profile kept in `store::userprofile` once the window is gone.
 * Each test gets its window from `team::personelwindow::get()` or `members()`, acts on it with
 * simulated keys, clicks or menu items, and then reads the window, the store and the global
 * `prefshavechanged`. `kProfileFields` lets one loop run the same checks on every field. Tests
 * that watch the flag reset it to false before each action, so only that action can set it.
 */
#include "DragDrop.h"
#include "MembersTest.h"

#include "printing/PageRoutines.h"
#include "printing/PrintServices.h"

#include <QApplication>
#include <QClipboard>

using namespace SVmodule;

namespace {
class ProfileTest : public MembersTest
{
protected:
    // Before each test the card list holds a single card.
    ProfileTest() { testlib::setCards({{"Ann", "1 Road", "555 1", "Alto", ""}}); }
};

// Pairs a profile field with the welcome label that mirrors it, so tests can loop over the fields.
struct ProfileField
{
    // A pointer to member, applied as `m.*p.field`, so each loop turn reads the field of whichever
    // window is current.
    QLineEdit* team::personelwindow::*field;
    const char* welcomeLabel; // nullptr: copied nowhere
};
// Order is name, role, church; only the role has no welcome label.
const ProfileField kProfileFields[] = {
    {&team::personelwindow::myname, "myname"},
    {&team::personelwindow::myrole, nullptr},
    {&team::personelwindow::mychurch, "mychurch"},
};
} // namespace

// Typing stops at the limit, but `setText` may go past it. Trace for the church (limit 38): 43 x's
// typed leave 38; `setText` of 48 y's keeps 48; Backspace leaves 47; Z is refused, so still 47.
TEST_F(ProfileTest, TheProfileFieldsLimitTypingButNotTheProgram)
{
    team::personelwindow& m = team::personelwindow::get();
    const std::pair<QLineEdit*, int> fields[] = {{m.myname, 50}, {m.myrole, 50}, {m.mychurch, 38}};
    for (const auto& [field, limit] : fields) {
        QTest::keyClicks(field, QString(limit + 5, QLatin1Char('x')));
        EXPECT_EQ(field->text().size(), limit) << field->objectName().toStdString();
        field->setText(QString(limit + 10, QLatin1Char('y'))); // from the preferences file, say
        EXPECT_EQ(field->text().size(), limit + 10);
        // Moves the cursor to the end without selecting, so Backspace removes one character
        // instead of a selection.
        field->end(false);
        QTest::keyClick(field, Qt::Key_Backspace); // a long text can still be shortened
        EXPECT_EQ(field->text().size(), limit + 9);
        QTest::keyClick(field, Qt::Key_Z);
        EXPECT_EQ(field->text().size(), limit + 9);
    }
}

// Before the window exists the church name is empty and auto-backup is not off. Clicking `bakbutt`
// turns backup off and stores the profile, and the print options pick up the church while the
// paper stays A4.
TEST_F(ProfileTest, TheProfileAndBackupToggleAsOtherWindowsReadThem)
{
    EXPECT_EQ(store::userprofile::churchName(), QString());
    EXPECT_FALSE(store::storeHooks().membersAutoBackupOff());
    EXPECT_FALSE(team::personelwindow::exists()); // reading never makes the window
    team::personelwindow& m = team::personelwindow::get();
    m.myname->setText(QStringLiteral("John Smith"));
    m.myrole->setText(QStringLiteral("Bass"));
    m.mychurch->setText(QStringLiteral("Example Chapel"));
    click(m.bakbutt);
    EXPECT_EQ(store::userprofile::userName(), QStringLiteral("John Smith"));
    EXPECT_EQ(store::userprofile::profile().role, QStringLiteral("Bass"));
    EXPECT_EQ(store::userprofile::churchName(), QStringLiteral("Example Chapel"));
    EXPECT_TRUE(store::storeHooks().membersAutoBackupOff());
    EXPECT_EQ(printing::printOptions().church, QStringLiteral("Example Chapel"));
    EXPECT_EQ(printing::printOptions().paper, printing::Paper::A4);
}

// Each key typed in the church field shows at once in its welcome label and in `label(10)`,
// checked against the text so far.
TEST_F(ProfileTest, TheNameAndChurchFollowTheTypingLetterByLetter)
{
    team::personelwindow& m = members();
    QString typed;
    for (const QChar c : QStringLiteral("St Ann")) {
        QTest::keyClick(m.mychurch, c.toLatin1());
        typed += c;
        EXPECT_EQ(welcomeLabel("mychurch")->text(), typed);
        EXPECT_EQ(m.label(10)->text(), typed);
    }
    QTest::keyClicks(m.myname, QStringLiteral("Jo"));
    EXPECT_EQ(welcomeLabel("myname")->text(), QStringLiteral("Jo"));

    // The role is kept, and shown nowhere else.
    QTest::keyClicks(m.myrole, QStringLiteral("Bass"));
    EXPECT_EQ(welcomeLabel("myname")->text(), QStringLiteral("Jo"));
    EXPECT_EQ(welcomeLabel("mychurch")->text(), QStringLiteral("St Ann"));
    EXPECT_EQ(m.label(10)->text(), QStringLiteral("St Ann"));
    EXPECT_EQ(store::userprofile::profile().role, QStringLiteral("Bass"));
}

// For each field: leaving it with Tab raises each word's first letter, an empty field stays empty,
// and no beep sounds at any point.
TEST_F(ProfileTest, LeavingAProfileFieldPutsItInTitleCase)
{
    for (const ProfileField& p : kProfileFields) {
        team::personelwindow& m = members();
        // Applies the member pointer to the window just fetched.
        QLineEdit* f = m.*p.field;
        SCOPED_TRACE(f->objectName().toStdString());
        QTest::mouseClick(f, Qt::LeftButton);
        QTest::keyClicks(f, QStringLiteral("pat sample"));
        QTest::keyClick(f, Qt::Key_Tab);
        EXPECT_EQ(f->text(), QStringLiteral("Pat Sample"));
        if (p.welcomeLabel) {
            EXPECT_EQ(welcomeLabel(p.welcomeLabel)->text(), QStringLiteral("Pat Sample"));
        }
        // Only first letters are raised: the others stay as typed.
        QTest::mouseClick(f, Qt::LeftButton);
        // Selects all so the typed text replaces "Pat Sample" instead of being added to it.
        f->selectAll();
        QTest::keyClicks(f, QStringLiteral("st McDonald's SW1A 1AA"));
        QTest::keyClick(f, Qt::Key_Tab);
        EXPECT_EQ(f->text(), QStringLiteral("St McDonald's SW1A 1AA"));
        f->clear();
        QTest::mouseClick(f, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Tab);
        EXPECT_TRUE(f->text().isEmpty());
    }
    // Counted over all three fields.
    EXPECT_EQ(seams.messages->beeps, 0);
}

// Printable, cursor and Return keys set the flag; Shift alone does not.
TEST_F(ProfileTest, EveryKeyTypedInAProfileFieldMarksThePreferencesChanged)
{
    team::personelwindow& m = members();
    click(m.editbutt); // the profile is edited the same while a card is open
    struct Key
    {
        Qt::Key key;
        bool marks;
    };
    const Key keys[] = {
        {Qt::Key_A, true}, {Qt::Key_Left, true}, {Qt::Key_Return, true}, {Qt::Key_Shift, false}};
    for (const ProfileField& p : kProfileFields) {
        QLineEdit* f = m.*p.field;
        for (const Key& k : keys) {
            SCOPED_TRACE(f->objectName().toStdString() + " " + std::to_string(k.key));
            // Cleared before each key, so each check sees only that press and release.
            prefshavechanged = false;
            QTest::keyPress(f, k.key);
            QTest::keyRelease(f, k.key);
            EXPECT_EQ(prefshavechanged, k.marks);
        }
    }
    // Text the program puts in marks nothing.
    prefshavechanged = false;
    // Text put in by the program leaves the flag false.
    m.mychurch->setText(QStringLiteral("From the file"));
    EXPECT_FALSE(prefshavechanged);
}

// Cut, Paste and Clear from the menu, and a drop, each set the flag and leave the stored profile
// equal to the three fields.
TEST_F(ProfileTest, EveryChangeThePersonMakesMarksThePreferencesChanged)
{
    team::personelwindow& m = members();
    struct Way
    {
        const char* what;
        std::function<void(QLineEdit*)> change;
        QString after;
    };
    // Builds one change per menu item: focus the field and select all its text, so the item acts
    // on the whole of it.
    const auto menuItem = [&m](const char* item) {
        return [&m, item](QLineEdit* f) {
            f->setFocus();
            f->selectAll();
            m.chooseMenuItem(QLatin1String(item));
        };
    };
    const Way ways[] = {
        {"Cut", menuItem("EditCut"), QString()},
        {"Paste", menuItem("EditPaste"), QStringLiteral("Hope Hall")},
        {"Clear", menuItem("EditClear"), QString()},
        {"drop",
         [&m](QLineEdit* f) {
             f->clear(); // the text dropped is then all the field holds
             // Cleared after the `clear()` so the flag checked later comes from the drop alone.
             prefshavechanged = false;
             EXPECT_TRUE(dragdrop::dropText(&m, f, QStringLiteral("Hope Hall")));
         },
         QStringLiteral("Hope Hall")},
    };
    for (const ProfileField& p : kProfileFields) {
        QLineEdit* f = m.*p.field;
        for (const Way& w : ways) {
            SCOPED_TRACE(f->objectName().toStdString() + " " + w.what);
            // Resets all three fields to "St Ann" each turn. That text differs from the
            // clipboard's "Hope Hall", so Paste and the drop show a real change.
            store::userprofile::setProfile(
                {QStringLiteral("St Ann"), QStringLiteral("St Ann"), QStringLiteral("St Ann")});
            QApplication::clipboard()->setText(QStringLiteral("Hope Hall"));
            prefshavechanged = false;
            w.change(f);
            EXPECT_EQ(f->text(), w.after);
            EXPECT_TRUE(prefshavechanged);
            const store::userprofile::Profile& kept = store::userprofile::profile();
            // Joining with "|" compares all three parts in one check.
            EXPECT_EQ(kept.name + "|" + kept.role + "|" + kept.church,
                      m.myname->text() + "|" + m.myrole->text() + "|" + m.mychurch->text());
        }
    }
}

// A shift-click empties a field, its welcome label and, by the end, `label(10)`, leaving the
// stored profile equal to a default one. Shift-clicking a field that is already empty leaves the
// flag false.
TEST_F(ProfileTest, AShiftClickEmptiesAProfileFieldAndMarksThePreferencesChanged)
{
    store::userprofile::setProfile(
        {QStringLiteral("Jo Bloggs"), QStringLiteral("Bass"), QStringLiteral("St Ann")});
    team::personelwindow& m = members();
    for (const ProfileField& p : kProfileFields) {
        QLineEdit* f = m.*p.field;
        SCOPED_TRACE(f->objectName().toStdString());
        prefshavechanged = false;
        shiftClick(f);
        EXPECT_TRUE(f->text().isEmpty());
        EXPECT_TRUE(prefshavechanged); // or the next preferences write would keep the old text
        if (p.welcomeLabel) {
            EXPECT_TRUE(welcomeLabel(p.welcomeLabel)->text().isEmpty());
        }

        // An empty field emptied again changes nothing.
        prefshavechanged = false;
        shiftClick(f);
        EXPECT_FALSE(prefshavechanged);
    }
    EXPECT_TRUE(m.label(10)->text().isEmpty());
    EXPECT_EQ(store::userprofile::profile(), store::userprofile::Profile());
}

// After the window is destroyed the store still holds what was typed. A new window shows it again,
// and a later `setProfile` reaches the open window's fields.
TEST_F(ProfileTest, TheProfileOutlivesTheMembersWindow)
{
    team::personelwindow& m = members();
    QTest::keyClicks(m.myname, QStringLiteral("Jo Bloggs"));
    QTest::keyClicks(m.myrole, QStringLiteral("Keys"));
    QTest::keyClicks(m.mychurch, QStringLiteral("St Ann"));
    shell::WindowAccessor<team::personelwindow>::destroy(); // the instance ends
    EXPECT_EQ(store::userprofile::userName(), QStringLiteral("Jo Bloggs"));
    EXPECT_EQ(store::userprofile::churchName(), QStringLiteral("St Ann"));
    EXPECT_EQ(printing::printOptions().church, QStringLiteral("St Ann"));

    // A fresh instance, filled from the store.
    team::personelwindow& again = members();
    EXPECT_EQ(again.myname->text(), QStringLiteral("Jo Bloggs"));
    EXPECT_EQ(again.myrole->text(), QStringLiteral("Keys"));
    EXPECT_EQ(again.mychurch->text(), QStringLiteral("St Ann"));
    EXPECT_EQ(again.label(10)->text(), QStringLiteral("St Ann"));

    // Set from elsewhere (the preferences), the profile reaches the fields on show.
    store::userprofile::setProfile(
        {QStringLiteral("Al"), QStringLiteral("Drums"), QStringLiteral("Hope Hall")});
    EXPECT_EQ(again.myname->text(), QStringLiteral("Al"));
    EXPECT_EQ(again.mychurch->text(), QStringLiteral("Hope Hall"));
    EXPECT_EQ(welcomeLabel("mychurch")->text(), QStringLiteral("Hope Hall"));
}
