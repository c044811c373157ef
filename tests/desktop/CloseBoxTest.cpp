#include "DesktopTest.h"
#include "Library.h"

#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "printing/pwindow.h"
#include "projector/DeskControls.h"
#include "projector/Pjwindow.h"
#include "projector/Words.h"
#include "shell/SvWindow.h"
#include "shell/TopHooks.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <ostream>

using namespace desktop;
using shell::WindowId;

namespace {

// Fills a window's controls as a person does, and checks afterwards that they still hold it.
struct Work
{
    WindowId id;
    std::function<void()> prepare; // the data the window shows, before it is made
    std::function<void(shell::SvWindow&)> fill;
    std::function<void(shell::SvWindow&)> check;
};

void PrintTo(const Work& work, std::ostream* os)
{
    *os << windowName(work.id).toStdString();
}

template <class W> W& as(shell::SvWindow& w)
{
    return static_cast<W&>(w);
}

void typeInto(QWidget* field, const QString& text)
{
    ASSERT_TRUE(desktop::typeInto(field, text));
}

void click(QAbstractButton* button, bool checked)
{
    clickOn(button);
    ASSERT_TRUE(waitFor([&] { return button->isChecked() == checked; }))
        << "a click did not change " << button->objectName().toStdString();
}

// The middle of a list's cell, on the screen.
QPoint cellOnScreen(const QTreeWidget* list, int row, int column = 0)
{
    const QRect cell = list->visualRect(list->model()->index(row, column));
    return list->viewport()->mapToGlobal(cell.center());
}

// Once a window went, another of the program's has the keyboard (the welcome window when nothing
// else is on show): the window is then opened again, as a person does.
bool keyboardMovedOn(const QWidget* gone)
{
    return waitFor([&] {
        const QWidget* keyboard = windowWithKeyboard();
        return keyboard && keyboard != gone;
    });
}

// A row renamed in place: a double-click opens its editor, the name is typed over and Return
// keeps it.
void renameRow(shell::ListBox* list, int row, const QString& name)
{
    const QPoint at = cellOnScreen(list, row);
    clickAt(at);
    clickAt(at);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && list->isAncestorOf(editor);
    })) << "no editor opened on row "
        << row;
    typeInto(editor, name);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return list->cell(row) == name; }));
}

const QStringList kTypes = {QStringLiteral("All types"), QStringLiteral("Hymn")};
const QStringList kKeptTypes = kTypes + QStringList{QStringLiteral("Gospel")};

const std::vector<Work>& work()
{
    static const std::vector<Work> all = {
        {WindowId::Members, [] { testlib::setCards({{QStringLiteral("Ann")}}); },
         [](shell::SvWindow& w) {
             auto& m = as<team::personelwindow>(w);
             clickOn(m.editbutt);
             ASSERT_TRUE(waitFor([&] { return !m.phone->isReadOnly(); })) << "Edit did not open the card";
             typeInto(m.phone, QStringLiteral("555 0100"));
             typeInto(m.mychurch, QStringLiteral("Grace Chapel"));
         },
         [](shell::SvWindow& w) {
             auto& m = as<team::personelwindow>(w);
             EXPECT_EQ(m.name->text(), QStringLiteral("Ann"));
             EXPECT_EQ(m.phone->text(), QStringLiteral("555 0100"));
             EXPECT_EQ(m.mychurch->text(), QStringLiteral("Grace Chapel"));
         }},
        {WindowId::Rota,
         [] {
             testlib::setCards({{QStringLiteral("Ann")}, {QStringLiteral("Bob")}});
         },
         [](shell::SvWindow& w) {
             auto& r = as<team::RotaWindow>(w);
             typeInto(r.infofield, QStringLiteral("Easter"));
             clickAt(cellOnScreen(r.Box, 1, 2));
             ASSERT_TRUE(waitFor([&] { return r.Box->hasFocus() && r.Box->currentIndex().column() == 2; }));
             typeText(QStringLiteral("Whitsun"));
             pressKey(Qt::Key_Return);
             ASSERT_TRUE(waitFor([&] { return r.Box->cell(1, 2) == QStringLiteral("Whitsun"); }));
         },
         [](shell::SvWindow& w) {
             auto& r = as<team::RotaWindow>(w);
             EXPECT_EQ(r.infofield->text(), QStringLiteral("Easter"));
             EXPECT_EQ(r.Box->cell(1, 2), QStringLiteral("Whitsun"));
         }},
        {WindowId::Songs, [] { testlib::setLibrary({testlib::Song(QStringLiteral("Shine"))}); },
         [](shell::SvWindow& w) {
             auto& s = as<songs::Songwindow>(w);
             clickOn(s.editbutt);
             ASSERT_TRUE(waitFor([&] { return !s.titlefield->isReadOnly(); }))
                 << "Edit did not open the song";
             typeInto(s.titlefield, QStringLiteral("Shine On"));
             typeInto(s.LyricsField, QStringLiteral("Shine on us"));
         },
         [](shell::SvWindow& w) {
             auto& s = as<songs::Songwindow>(w);
             EXPECT_EQ(s.titlefield->text(), QStringLiteral("Shine On"));
             EXPECT_EQ(s.LyricsField->toPlainText(), QStringLiteral("Shine on us"));
         }},
        {WindowId::Meetings, [] { testlib::setLibrary({testlib::Song(QStringLiteral("Shine"))}); },
         [](shell::SvWindow& w) {
             auto& m = as<meetings::meetingwindow>(w);
             ASSERT_TRUE(waitFor([&] { return m.box->rowCount() == 1; }));
             QLabel* slot = m.titledisplay(2);
             ASSERT_TRUE(dragWithMouse(cellOnScreen(m.box, 0), slot->mapToGlobal(slot->rect().center()), [&] {
                 return slot->text().contains(QStringLiteral("Shine"));
             })) << "the song was not planned into the slot";
             typeInto(m.coments(2), QStringLiteral("Opening"));
             typeInto(m.info, QStringLiteral("Easter morning"));
         },
         [](shell::SvWindow& w) {
             auto& m = as<meetings::meetingwindow>(w);
             EXPECT_TRUE(m.titledisplay(2)->text().contains(QStringLiteral("Shine")))
                 << m.titledisplay(2)->text().toStdString();
             EXPECT_EQ(m.coments(2)->text(), QStringLiteral("Opening"));
             EXPECT_EQ(m.info->text(), QStringLiteral("Easter morning"));
         }},
        // Its close box is Cancel: what was kept stays, a change not kept is put back.
        {WindowId::Filters,
         [] {
             for (const QString& type : kTypes)
                 songs::Filters::get().songtypes->addRow(type);
             songs::Filters::get().hide();
         },
         [](shell::SvWindow& w) {
             auto& f = as<songs::Filters>(w);
             clickAt(cellOnScreen(f.songtypes, 0));
             ASSERT_TRUE(waitFor([&] { return f.addtypebutt->isEnabled(); }));
             clickOn(f.addtypebutt);
             ASSERT_TRUE(waitFor([&] { return f.songtypes->rowCount() == 3; }));
             ASSERT_NO_FATAL_FAILURE(renameRow(f.songtypes, 2, QStringLiteral("Gospel")));
             clickOn(f.KeepButt);
             ASSERT_TRUE(waitFor([&] { return !f.isVisible(); }));
             ASSERT_TRUE(keyboardMovedOn(&f));
             ASSERT_TRUE(inFront(f));
             ASSERT_NO_FATAL_FAILURE(renameRow(f.songtypes, 1, QStringLiteral("Psalm")));
         },
         [](shell::SvWindow& w) { EXPECT_EQ(as<songs::Filters>(w).songtypes->rows(), kKeptTypes); }},
        {WindowId::Preview,
         [] {
             testlib::setLibrary({testlib::Song(QStringLiteral("Shine"))});
             SVmodule::current = 0;
         },
         [](shell::SvWindow& w) {
             auto& p = as<printing::pwindow>(w);
             for (QAbstractButton* on : std::initializer_list<QAbstractButton*>{
                      p.usabutt, p.titleoffbutt, p.boldoffbutt, p.cclioffbutt, p.bluebutt})
                 ASSERT_NO_FATAL_FAILURE(click(on, true));
             ASSERT_NO_FATAL_FAILURE(click(p.printfootbutt, false));
         },
         [](shell::SvWindow& w) {
             auto& p = as<printing::pwindow>(w);
             for (const QAbstractButton* on : std::initializer_list<QAbstractButton*>{
                      p.usabutt, p.titleoffbutt, p.boldoffbutt, p.cclioffbutt, p.bluebutt})
                 EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
             EXPECT_FALSE(p.printfootbutt->isChecked());
         }},
        // What it shows comes from the projector desk.
        {WindowId::Output, [] {},
         [](shell::SvWindow&) {
             auto& desk = projector::Pjwindow::get();
             ASSERT_TRUE(inFront(desk));
             typeInto(desk.messagefield, QStringLiteral("Welcome all"));
             clickOn(desk.sendmessbutt);
             ASSERT_TRUE(waitFor([] {
                 return projector::Words::get().StaticText1->value() == QStringLiteral("Welcome all");
             }));
         },
         [](shell::SvWindow& w) {
             EXPECT_EQ(as<projector::Words>(w).StaticText1->value(), QStringLiteral("Welcome all"));
         }},
        {WindowId::Calendar, [] {},
         [](shell::SvWindow& w) {
             typeInto(as<calendar::cwindow>(w).textfield(4), QStringLiteral("Rehearsal"));
         },
         [](shell::SvWindow& w) {
             EXPECT_EQ(as<calendar::cwindow>(w).textfield(4)->text(), QStringLiteral("Rehearsal"));
         }},
    };
    return all;
}

// The output window never takes the keyboard: it is on show once it is on screen.
bool onShow(shell::SvWindow& w, WindowId id)
{
    if (id == WindowId::Output) {
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    }
    return inFront(w);
}

class CloseBoxTest : public DesktopTest, public ::testing::WithParamInterface<Work>
{
};

} // namespace

// A window that holds settings or unsaved data only hides when its close box is used through the
// window manager: what its controls were given is there when it is shown again.
TEST_P(CloseBoxTest, AWindowThatHoldsDataHidesAndKeepsItsControls)
{
    const Work& work = GetParam();
    work.prepare();
    QPointer<shell::SvWindow> w = shell::navigation::window(work.id);
    ASSERT_TRUE(w);
    ASSERT_TRUE(onShow(*w, work.id)) << w->objectName().toStdString() << " never came on screen";
    ASSERT_NO_FATAL_FAILURE(work.fill(*w));
    ASSERT_TRUE(w->isVisible());

    closeByWindowManager(w);
    ASSERT_TRUE(waitFor([&] { return !w || !w->isVisible(); }))
        << w->objectName().toStdString() << " is still on show after its close box";
    ASSERT_TRUE(w) << "the window was destroyed, and the data in its controls with it";
    ASSERT_TRUE(keyboardMovedOn(w));
    ASSERT_TRUE(onShow(*w, work.id)) << w->objectName().toStdString() << " did not come back";
    work.check(*w);
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseBoxTest, ::testing::ValuesIn(work()),
                         [](const auto& info) { return windowName(info.param.id).toStdString(); });
