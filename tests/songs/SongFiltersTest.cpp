#include "Library.h"
#include "WindowTest.h"
#include "store/SVmodule.h"

#include "songs/Songwindow.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace SVmodule;

namespace {

// In these tests the first rows, "Any" and "Every song", act specially. Every other row is a name
// matched against the songs' type and list fields.
const QStringList kTypes{"Any", "Praise", "Worship", "Hymns", "Ministry", "Solos"};
const QStringList kLists{"Every song", "A list", "B list", "C list"};

class SongFiltersTest : public WindowTest
{
protected:
    // Each test starts from the same small library, so the expected rows below depend on its
    // contents.
    SongFiltersTest() { testlib::setLibrary(testlib::smallLibrary()); }

    // The window on show with its list and its four menus filled, as after start-up.
    static songs::Songwindow& shown(const QStringList& types = kTypes, const QStringList& lists = kLists)
    {
        songs::Songwindow& w = songs::Songwindow::get();
        // The menus are filled before the popup so the window opens as it does after start-up.
        w.setFilterMenus(types, lists);
        w.popup();
        return ::shown(w);
    }

    // Chooses the menu's row with this text, as a click on it does.
    static void choose(shell::ContextMenu* menu, const QString& row)
    {
        // `indexOf` gives -1 for a missing row. The ASSERT then ends only this helper, printing
        // the row, and the test itself goes on. The menu's actions are taken to be in the same
        // order as its rows.
        const int i = int(menu->rows().indexOf(row));
        ASSERT_GE(i, 0) << row.toStdString();
        menu->actions()[i]->trigger();
    }

    static void press(QWidget* w)
    {
        // The point (5, 5) lies inside any button or field, so the press lands on the widget.
        // `mapToGlobal` supplies the matching screen position.
        const QPoint at(5, 5);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    static QString caption(const QPushButton* b) { return songs::Songwindow::buttonCaption(b); }
};

} // namespace

TEST_F(SongFiltersTest, ListAndTypeFiltersNarrowTheTitleList)
{
    songs::Songwindow& w = shown();
    // Song 5 is not in "A list", so the checks below show that `current` only moves when a filter
    // selects a row.
    current = 5;
    w.display();

    // A list name alone lists nothing until a type is chosen.
    choose(w.listCM, "A list");
    EXPECT_EQ(caption(w.listbutt), QStringLiteral("A list"));
    EXPECT_TRUE(w.typebutt->isEnabled());
    EXPECT_EQ(caption(w.typebutt), QStringLiteral("Select Type"));
    EXPECT_EQ(w.Titles->rowCount(), 0);
    EXPECT_EQ(current, 5);

    // "Any": every song of the list, whatever its type; no row selected.
    choose(w.typeCM, "Any");
    // Song 1's list field is "a LIST", yet it is listed under "A list", so list names are matched
    // without letter case too.
    EXPECT_EQ(w.Titles->rows(),
              QStringList({"0 Amazing Grace", "1 all hail the power", "3 ", "6 10,000 Reasons"}));
    EXPECT_EQ(w.Titles->listIndex(), -1);
    EXPECT_EQ(current, 5);

    // Another list while "Any" is chosen.
    choose(w.listCM, "B list");
    EXPECT_EQ(w.Titles->rows(), QStringList({"2 Be Still", "5 Holy Holy Holy"}));
    // After "Any", a change of list selects the first row, and song 2 becomes current. The first
    // choice of "Any" left no row selected.
    EXPECT_EQ(w.Titles->listIndex(), 0);
    EXPECT_EQ(current, 2);

    // A type: that list's songs of that type (letter case ignored), the first one shown.
    choose(w.typeCM, "Hymns");
    EXPECT_EQ(caption(w.typebutt), QStringLiteral("Hymns"));
    EXPECT_EQ(w.Titles->rows(), QStringList({"5 Holy Holy Holy"}));
    EXPECT_EQ(w.Titles->listIndex(), 0);
    EXPECT_EQ(current, 5);
    EXPECT_EQ(w.titlefield->text(), QStringLiteral("Holy Holy Holy"));

    // Another list keeps the type.
    choose(w.listCM, "A list");
    EXPECT_EQ(w.Titles->rows(), QStringList({"0 Amazing Grace"}));
    EXPECT_EQ(current, 0);
    // No "A list" song is a solo, so the list empties while `current` stays at 0.
    choose(w.typeCM, "Solos");
    EXPECT_EQ(w.Titles->rowCount(), 0);
    EXPECT_EQ(current, 0);

    // "Every song": the whole library, the type filter reset, the first song shown.
    w.setReport(QStringLiteral("Check these songs:\r3\r"));
    choose(w.listCM, "Every song");
    EXPECT_EQ(caption(w.listbutt), QStringLiteral("Every song"));
    EXPECT_EQ(w.Titles->rowCount(), 8);
    EXPECT_EQ(w.Titles->cell(4), QStringLiteral("4 [Intro] Shine"));
    EXPECT_EQ(caption(w.typebutt), QStringLiteral("Select Type"));
    EXPECT_FALSE(w.typebutt->isEnabled());
    EXPECT_EQ(w.report(), QStringLiteral("Nothing to report"));
    EXPECT_EQ(w.Titles->listIndex(), 0);
    EXPECT_EQ(current, 0);
}

TEST_F(SongFiltersTest, EverySongAndAnyMeanWhatTheySayInAnyLetterCaseAndNowhereElse)
{
    // The filter editor may rename the first rows and add others.
    songs::Songwindow& w = shown({"All types", "Praise", "ANY"}, {"All songs", "a list", "every SONG"});

    choose(w.listCM, "All songs");
    // "All songs" acts as an ordinary list name, so the type filter opens and nothing is listed
    // yet.
    EXPECT_TRUE(w.typebutt->isEnabled());
    EXPECT_EQ(w.Titles->rowCount(), 0);
    choose(w.typeCM, "All types");
    EXPECT_EQ(w.Titles->rowCount(), 0);

    choose(w.listCM, "a list");
    EXPECT_EQ(w.Titles->rowCount(), 0); // no song has the type "All types"
    choose(w.typeCM, "ANY");
    EXPECT_EQ(w.Titles->rows(),
              QStringList({"0 Amazing Grace", "1 all hail the power", "3 ", "6 10,000 Reasons"}));
    EXPECT_EQ(w.Titles->listIndex(), -1);

    choose(w.listCM, "every SONG");
    EXPECT_EQ(w.Titles->rowCount(), 8);
    EXPECT_FALSE(w.typebutt->isEnabled());
    EXPECT_EQ(caption(w.typebutt), QStringLiteral("Select Type"));
}

TEST_F(SongFiltersTest, FiltersKeepTheHeadingOfTheLastSearch)
{
    songs::Songwindow& w = shown();
    // Typing "b" in the window runs a search whose heading the filters must then leave alone.
    QTest::keyClick(&w, 'b');
    ASSERT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with b"));
    choose(w.listCM, "B list");
    choose(w.typeCM, "Worship");
    EXPECT_EQ(w.Titles->rows(), QStringList({"2 Be Still"}));
    choose(w.listCM, "Every song");
    EXPECT_EQ(w.Titles->heading(0), QStringLiteral("Songs beginning with b"));
    EXPECT_EQ(w.Titles->rowCount(), 8);
}

TEST_F(SongFiltersTest, AListNameWithAnAmpersandIsShownAndFilteredAsWritten)
{
    // Song 2's list field is changed to match the new menu row. The caption must keep the "&"
    // rather than treat it as a shortcut marker.
    lyrics(fList, 2) = QStringLiteral("Rock & Roll");
    songs::Songwindow& w = shown(kTypes, {"Every song", "Rock & Roll"});
    choose(w.listCM, "Rock & Roll");
    EXPECT_EQ(caption(w.listbutt), QStringLiteral("Rock & Roll"));
    choose(w.typeCM, "Any");
    EXPECT_EQ(w.Titles->rows(), QStringList({"2 Be Still"}));
}

TEST_F(SongFiltersTest, PressesOpenTheMenusOfEnabledControls)
{
    songs::Songwindow& w = shown();
    press(w.listbutt);
    EXPECT_TRUE(w.listCM->isVisible());
    // The press opens the menu without leaving the button shown as held down.
    EXPECT_FALSE(w.listbutt->isDown());
    w.listCM->hide();

    // The type filter and the song's fields answer only once enabled.
    press(w.typebutt);
    press(w.listfield);
    press(w.typefield);
    EXPECT_FALSE(w.typeCM->isVisible());
    EXPECT_FALSE(w.listfieldCM->isVisible());
    EXPECT_FALSE(w.typefieldCM->isVisible());

    choose(w.listCM, "A list");
    press(w.typebutt);
    EXPECT_TRUE(w.typeCM->isVisible());
    w.typeCM->hide();

    // Pressed without the mouse (Space, a screen reader's Press), a filter opens its menu too.
    w.listbutt->setFocus();
    // Space and `click()` reach the buttons without any mouse press, and both still open the
    // menus.
    QTest::keyClick(w.listbutt, Qt::Key_Space);
    EXPECT_TRUE(w.listCM->isVisible());
    w.listCM->hide();
    w.typebutt->click();
    EXPECT_TRUE(w.typeCM->isVisible());
    w.typeCM->hide();

    // Edit enables the song's list and type fields, so from here their menus open.
    QTest::mouseClick(w.editbutt, Qt::LeftButton);
    press(w.listfield);
    EXPECT_TRUE(w.listfieldCM->isVisible());
    w.listfieldCM->hide();
    press(w.typefield);
    EXPECT_TRUE(w.typefieldCM->isVisible());
    w.typefieldCM->hide();
}

TEST_F(SongFiltersTest, ChoosingTheSongsListNameOrTypeStoresItAtOnce)
{
    songs::Songwindow& w = shown();
    current = 4;
    w.display();
    QTest::mouseClick(w.editbutt, Qt::LeftButton);
    w.listfield->setFocus();

    // The choice is written to song 4 at once, and the field gives up the keyboard focus.
    choose(w.listfieldCM, "B list");
    EXPECT_EQ(w.listfield->text(), QStringLiteral("B list"));
    EXPECT_EQ(lyrics(fList, 4), QStringLiteral("B list"));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);

    choose(w.typefieldCM, "Solos");
    EXPECT_EQ(w.typefield->text(), QStringLiteral("Solos"));
    EXPECT_EQ(lyrics(fType, 4), QStringLiteral("Solos"));
    EXPECT_FALSE(SongHasChanged); // committed by Safe Mode with the rest of the song

    // A choice the field already shows still reaches the song.
    lyrics(fType, 4) = QStringLiteral("stale");
    choose(w.typefieldCM, "Solos");
    EXPECT_EQ(lyrics(fType, 4), QStringLiteral("Solos"));

    // Only song 4 changed.
    for (int i = 0; i <= int(SVmodule::songs); ++i) {
        if (i == 4)
            continue;
        EXPECT_EQ(lyrics(fList, i), testlib::smallLibrary()[size_t(i)].list) << i;
        EXPECT_EQ(lyrics(fType, i), testlib::smallLibrary()[size_t(i)].type) << i;
    }

    // Confirm keeps the stored list name and disables the field again.
    QTest::mouseClick(w.confirmbutt, Qt::LeftButton);
    EXPECT_EQ(lyrics(fList, 4), QStringLiteral("B list"));
    EXPECT_EQ(w.listfield->text(), QStringLiteral("B list"));
    EXPECT_FALSE(w.listfield->isEnabled());
}

TEST_F(SongFiltersTest, TheSongsListAndTypeFieldsTakeNoTyping)
{
    songs::Songwindow& w = shown();
    current = 1;
    w.display();
    QTest::mouseClick(w.editbutt, Qt::LeftButton);
    for (QLineEdit* field : {w.listfield, w.typefield}) {
        field->setFocus();
        const QString before = field->text();
        // Typed letters, Backspace and Delete all leave the text unchanged, and the stored fields
        // keep their values.
        QTest::keyClicks(field, "xy");
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Delete);
        EXPECT_EQ(field->text(), before) << field->objectName().toStdString();
    }
    EXPECT_EQ(lyrics(fList, 1), QStringLiteral("a LIST"));
    EXPECT_EQ(lyrics(fType, 1), QStringLiteral("Praise"));

    // The focus goes when the mouse leaves the field.
    w.listfield->setFocus();
    ASSERT_TRUE(w.listfield->hasFocus());
    // A `Leave` event alone, without moving any real mouse, must take the focus away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.listfield, &leave);
    EXPECT_FALSE(w.listfield->hasFocus());
}

TEST_F(SongFiltersTest, AnEmptyLibraryFiltersToAnEmptyList)
{
    testlib::setLibrary({});
    songs::Songwindow& w = shown();
    current = 0;
    // With no songs, either list leaves the title list empty, with no row selected and no title
    // shown.
    for (const char* list : {"A list", "Every song"}) {
        choose(w.listCM, QLatin1String(list));
        EXPECT_EQ(w.Titles->rowCount(), 0) << list;
        EXPECT_EQ(w.Titles->listIndex(), -1) << list;
        EXPECT_EQ(w.titlefield->text(), QString()) << list;
    }
    choose(w.listCM, "B list");
    // Even with a list and a type chosen, `current` stays at 0.
    choose(w.typeCM, "Hymns");
    EXPECT_EQ(w.Titles->rowCount(), 0);
    EXPECT_EQ(current, 0);
}
