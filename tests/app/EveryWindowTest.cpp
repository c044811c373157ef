#include "EveryWindow.h"
#include "ProgramTest.h"
#include "Readability.h"

#include "Library.h"
#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "printing/pwindow.h"
#include "projector/Pjwindow.h"
#include "projector/Words.h"
#include "shell/Controls.h"
#include "shell/DMDisplayWindow.h"
#include "shell/SureWindow.h"
#include "shell/Widgets.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "team/Headingswindow.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"
#include "transpose/infowindow.h"
#include "transpose/twindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <functional>

namespace {

class EveryWindowTest : public ProgramTest
{
protected:
    EveryWindowTest()
    {
        testlib::setLibrary({{"Amazing Grace", "G"}, {"Be Thou My Vision", "D"}, {"All Hail", "A"}});
        testlib::setCards(
            {{"Ann", "", "", "Guitar", ""}, {"Bob", "", "", "Bass", ""}, {"Cy", "", "", "Gong", ""}});
    }

    // A key as the keyboard sends it: to the control with the focus, or else to the window in
    // front; the key state says it is down meanwhile.
    void press(shell::SvWindow& w, Qt::Key key, int macCode)
    {
        if (macCode >= 0)
            seams.keyState->down = {macCode};
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &w, key);
        seams.keyState->down.clear();
    }

    // The controls of a window a person sees: every named widget on show but for the window's
    // plain containers, lines and panels.
    static QList<QWidget*> controls(shell::SvWindow& w)
    {
        QList<QWidget*> out;
        for (QWidget* c : shownWidgets(w)) {
            if (qobject_cast<QMenuBar*>(c) || c->metaObject() == &QFrame::staticMetaObject)
                continue;
            if (c->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractScrollArea*>(c) &&
                !c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() &&
                !qobject_cast<QAbstractButton*>(c) && !qobject_cast<QComboBox*>(c))
                continue; // a box or a canvas that holds controls
            if (const auto* l = qobject_cast<QLabel*>(c); l && l->text().isEmpty() && l->pixmap().isNull())
                continue; // a label that shows nothing yet
            out.append(c);
        }
        return out;
    }
};

} // namespace

// The first key after a window opens does what the window's keys do, whatever control the window
// would find first: Page Up steps through the songs at once, a letter searches.
TEST_F(EveryWindowTest, TheFirstKeyAfterOpeningDoesWhatTheWindowSays)
{
    struct Case
    {
        const char* name;
        std::function<shell::SvWindow&()> window;
        Qt::Key key;
        int macCode; // -1 for a key the windows read as typed text
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"songs: Page Up shows the next song", []() -> shell::SvWindow& { return songs::Songwindow::get(); },
         Qt::Key_PageUp, platform::mackey::PageUp,
         [] {
             return SVmodule::current == 1 &&
                    songs::Songwindow::get().titlefield->text() == "Be Thou My Vision";
         }},
        {"songs: End shows the last song", []() -> shell::SvWindow& { return songs::Songwindow::get(); },
         Qt::Key_End, platform::mackey::End, [] { return SVmodule::current == 2; }},
        {"meeting: a letter searches the library",
         []() -> shell::SvWindow& { return meetings::meetingwindow::get(); }, Qt::Key_A, -1,
         [] { return meetings::meetingwindow::get().box->rowCount() == 2; }},
        {"desk: a letter finds songs", []() -> shell::SvWindow& { return projector::Pjwindow::get(); },
         Qt::Key_A, -1, [] { return projector::Pjwindow::get().found->rowCount() == 2; }},
        {"members: a letter searches the roles",
         []() -> shell::SvWindow& { return team::personelwindow::get(); }, Qt::Key_G, -1,
         [] { return team::personelwindow::get().member->rowCount() == 2; }},
        {"calendar: Page Down shows the month before",
         []() -> shell::SvWindow& { return calendar::cwindow::get(); }, Qt::Key_PageDown,
         platform::mackey::PageDown, [] { return calendar::cwindow::get().month->currentIndex() == 10; }},
        {"calendar: Home shows January", []() -> shell::SvWindow& { return calendar::cwindow::get(); },
         Qt::Key_Home, platform::mackey::Home,
         [] { return calendar::cwindow::get().month->currentIndex() == 0; }},
        {"rota: typing goes into the information line",
         []() -> shell::SvWindow& { return team::RotaWindow::get(); }, Qt::Key_X, -1,
         [] { return team::RotaWindow::get().infofield->text() == QLatin1String("x"); }},
        {"welcome: Help opens the help viewer", []() -> shell::SvWindow& { return app::mainwindow::get(); },
         Qt::Key_F1, platform::mackey::Help,
         [] { return shell::DMDisplayWindow::exists() && shell::DMDisplayWindow::get().isVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        destroyAllWindows();
        SVmodule::current = 0;
        shell::SvWindow& w = c.window();
        openWindow(w);
        press(w, c.key, c.macCode);
        EXPECT_TRUE(c.done());
    }
    // Escape, the cancel button's key, closes every dialog at once.
    for (const WindowCase& c : everyWindow()) {
        const QString name = QString::fromUtf8(c.name);
        if (!QStringList({"filter editor", "print preview", "transpose", "transposition tips", "headings",
                          "help", "question"})
                 .contains(name))
            continue;
        SCOPED_TRACE(c.name);
        destroyAllWindows();
        QPointer<shell::SvWindow> w = &c.window();
        openWindow(*w);
        press(*w, Qt::Key_Escape, platform::mackey::Escape);
        EXPECT_TRUE(!w || !w->isVisible());
    }
}

// Under a dark desktop theme every text of every window reads as well as under a light one, and
// never worse than 3 to 1: no white text on the song window's white fields, no black labels on
// dark grey.
TEST_F(EveryWindowTest, EveryWindowReadsUnderADarkTheme)
{
    for (const WindowCase& c : everyWindow()) {
        SCOPED_TRACE(c.name);
        destroyAllWindows();
        shell::SvWindow& w = c.window();
        std::map<QWidget*, double> light;
        {
            ScopedPalette theme(lightPalette());
            openWindow(w);
            for (QWidget* control : controls(w))
                if (const auto colours = textColours(control))
                    light[control] = shell::widgets::contrast(colours->text, colours->back);
            w.hide();
        }
        ScopedPalette theme(darkPalette());
        openWindow(w);
        int checked = 0;
        for (QWidget* control : controls(w)) {
            const auto colours = textColours(control);
            if (!colours || !light.count(control))
                continue;
            ++checked;
            const double dark = shell::widgets::contrast(colours->text, colours->back);
            EXPECT_GE(dark, std::min(3.0, light[control]) - 0.01)
                << control->metaObject()->className() << " " << control->objectName().toStdString() << ": "
                << colours->text.name().toStdString() << " on " << colours->back.name().toStdString();
        }
        EXPECT_GT(checked, 0);
        w.hide();
    }
}

// A screen reader can name every control of every window: its caption, or the label beside it.
TEST_F(EveryWindowTest, EveryControlHasAName)
{
    for (const WindowCase& c : everyWindow()) {
        SCOPED_TRACE(c.name);
        destroyAllWindows();
        shell::SvWindow& w = c.window();
        openWindow(w);
        for (QWidget* control : controls(w)) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
    }
}

TEST_F(EveryWindowTest, ControlsAreNamedAsTheirWindowsShowThem)
{
    const auto spoken = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    songs::Songwindow& songs = songs::Songwindow::get();
    openWindow(songs);
    EXPECT_EQ(spoken(songs.titlefield), QStringLiteral("Song Title"));
    EXPECT_EQ(spoken(songs.sungfield), QStringLiteral("Sung count"));
    EXPECT_EQ(spoken(songs.Titles), QStringLiteral("Library"));
    printing::pwindow& preview = printing::pwindow::get();
    openWindow(preview);
    EXPECT_EQ(spoken(preview.boldonbutt), QStringLiteral("Bold Text: on"));
    EXPECT_EQ(spoken(preview.titleoffbutt), QStringLiteral("Title & Key: off"));
    EXPECT_EQ(spoken(preview.usabutt), QStringLiteral("Paper size: USA letter"));
    click(preview.chordbutt); // Chords mode: the same radio now colours the chords
    preview.boldoffbutt->setFocus();
    EXPECT_EQ(spoken(preview.boldonbutt), QStringLiteral("Coloured Chords: on"));
    meetings::meetingwindow& meeting = meetings::meetingwindow::get();
    openWindow(meeting);
    EXPECT_EQ(spoken(meeting.coments(0)), QStringLiteral("Song 1 comment"));
}
