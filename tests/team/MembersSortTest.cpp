#include "MembersTest.h"

#include <QMap>
#include <QTest>

using namespace SVmodule;

// Every sort of the cards (Edit Safe, the sort-order button, coming back to the window) keeps the
// card the person was on: it is on show, its row selected and in sight, and the next edit lands on
// it, never on the card that took its place.

namespace {

// An e-mail typed into the card edited tells it from every other card, whatever its name and index.
const QString kMark = QStringLiteral("marked@example.org");

class MembersSortTest : public MembersTest
{
protected:
    // Cards in name order, as every sort leaves them, with so many that the list scrolls. Sorted
    // by role, Pat comes first and Ann last.
    MembersSortTest()
    {
        Cards cards = {{"Ann", "", "p-Ann", "Tuba", "Ann@example.org"}};
        for (int i = 0; i < 30; ++i) {
            const QString name = QStringLiteral("Member %1").arg(i, 2, 10, QLatin1Char('0'));
            cards.push_back({name, "", "p-" + name, "Singer", name + "@example.org"});
        }
        cards.push_back({"Pat", "", "p-Pat", "Alto", "Pat@example.org"});
        testlib::setCards(cards);
    }

    // The one card that holds the e-mail; -1 when none or more than one does.
    static int cardWith(const QString& email)
    {
        int found = -1;
        for (int i = 0; i <= int(SVmodule::records); ++i)
            if (personel(4, i) == email) {
                if (found >= 0)
                    return -1;
                found = i;
            }
        return found;
    }

    static int rowOf(const team::personelwindow& m, const QString& name)
    {
        for (int r = 0; r < m.member->rowCount(); ++r)
            if (m.member->cell(r).section(QLatin1Char(' '), 1).startsWith(name + QStringLiteral("...")))
                return r;
        return -1;
    }

    // A click on the card's row, scrolled into sight first as a person scrolls to it.
    static void chooseCard(team::personelwindow& m, const QString& name)
    {
        const int row = rowOf(m, name);
        ASSERT_GE(row, 0) << name.toStdString();
        m.member->scrollToItem(m.member->topLevelItem(row));
        clickRow(m.member, row);
        ASSERT_EQ(m.name->text(), name);
    }

    static void typeOver(QWidget* field, const QString& text)
    {
        shiftClick(field); // empties it
        QTest::keyClicks(field, text);
    }

    // Each card's phone, by its e-mail: a sort turns cards of equal names or roles among themselves.
    static QMap<QString, QString> phones()
    {
        QMap<QString, QString> all;
        for (int i = 0; i <= int(SVmodule::records); ++i)
            all.insert(personel(4, i), personel(2, i));
        return all;
    }

    // The card with the e-mail is on show, its row selected and in sight; the next edit goes into
    // it and into no other card.
    static void expectOnShowAndEditedNext(team::personelwindow& m, const QString& email, const QString& name)
    {
        const int at = cardWith(email);
        ASSERT_GE(at, 0);
        EXPECT_EQ(personel(0, at), name);
        EXPECT_EQ(m.name->text(), name);
        EXPECT_EQ(m.email->text(), email);
        EXPECT_EQ(m.member->listIndex(), at);
        EXPECT_TRUE(m.member->cell(at).startsWith(QStringLiteral("%1 %2...").arg(at).arg(name)));
        const QRect row = m.member->visualItemRect(m.member->topLevelItem(at));
        EXPECT_TRUE(m.member->viewport()->rect().contains(row)) << "the selected row is out of sight";

        QMap<QString, QString> expected = phones();
        click(m.editbutt);
        typeOver(m.phone, QStringLiteral("0777"));
        click(m.confirmbutt);
        expected[email] = QStringLiteral("0777");
        EXPECT_EQ(phones(), expected);
        EXPECT_EQ(m.phone->text(), QStringLiteral("0777"));
    }
};

struct CardCase
{
    const char* name;
    const char* edited; // the card given a new name; nullptr: a new card
    const char* typed;  // the name typed
    const char* shown;  // the name as the card keeps it (each word capitalised on leaving the field)
};

class EditSafeSortTest : public MembersSortTest, public ::testing::WithParamInterface<CardCase>
{
};

} // namespace

TEST_P(EditSafeSortTest, EditSafeStaysOnTheCardEditedAndTheNextEditLandsOnIt)
{
    const CardCase& c = GetParam();
    team::personelwindow& m = members();
    if (c.edited) {
        chooseCard(m, QLatin1String(c.edited));
        click(m.editbutt);
        typeOver(m.name, QLatin1String(c.typed));
    } else {
        QTest::keyClick(m.name, Qt::Key_N, Qt::ControlModifier); // Add New Member
        ASSERT_TRUE(m.confirmbutt->isEnabled());
        QTest::keyClicks(m.name, QLatin1String(c.typed));
    }
    typeOver(m.email, kMark);
    click(m.confirmbutt);
    expectOnShowAndEditedNext(m, kMark, QLatin1String(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditSafeSortTest,
    ::testing::Values(CardCase{"NewMemberBeforeEveryOther", nullptr, "aaron", "Aaron"},
                      CardCase{"NewMemberAfterEveryOther", nullptr, "zoe", "Zoe"},
                      CardCase{"NewMemberBetweenOthers", nullptr, "Bob", "Bob"},
                      CardCase{"NewMemberWithAnotherMembersName", nullptr, "ann", "Ann"},
                      CardCase{"RenamedMemberThatSortsEarlier", "Pat", "Abel", "Abel"},
                      CardCase{"RenamedMemberThatSortsLater", "Ann", "Will", "Will"},
                      CardCase{"RenamedMemberTakingAnotherMembersName", "Pat", "member 07", "Member 07"}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

TEST_F(MembersSortTest, TheSortOrderButtonKeepsTheCardOnShow)
{
    team::personelwindow& m = members();
    chooseCard(m, QStringLiteral("Member 04"));
    click(m.sortbutt); // by role: Pat (Alto) first, so every singer moves down
    ASSERT_EQ(m.sortbutt->text(), QStringLiteral("Sort by instrument"));
    expectOnShowAndEditedNext(m, QStringLiteral("Member 04@example.org"), QStringLiteral("Member 04"));

    chooseCard(m, QStringLiteral("Ann")); // last by role (Tuba), first by name
    click(m.sortbutt);
    ASSERT_EQ(m.sortbutt->text(), QStringLiteral("Sort by Name"));
    expectOnShowAndEditedNext(m, QStringLiteral("Ann@example.org"), QStringLiteral("Ann"));
}

// The person leaves the window in the middle of an edit (for another program, say) and comes back:
// the card being edited is still the one on show, and the one the next edit changes.
TEST_F(MembersSortTest, ComingBackDuringAnEditKeepsTheCardOnShow)
{
    team::personelwindow& m = members();
    chooseCard(m, QStringLiteral("Member 12"));
    click(m.editbutt);
    typeOver(m.name, QStringLiteral("Abel"));
    typeOver(m.email, kMark);
    shown(m);                                 // away and back
    ASSERT_FALSE(m.confirmbutt->isEnabled()); // the card is locked again
    expectOnShowAndEditedNext(m, kMark, QStringLiteral("Abel"));
}
