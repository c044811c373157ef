#include "DesktopTest.h"
#include "EveryControl.h"
#include "Library.h"

#include "app/Prefs.h"
#include "meetings/meetingwindow.h"
#include "projector/Backdrops.h"
#include "projector/Pjwindow.h"
#include "projector/ProjectorServices.h"
#include "projector/ProjectorSetup.h"
#include "projector/Words.h"
#include "shell/Controls.h"
#include "shell/SvWindow.h"
#include "shell/TopHooks.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"
#include "transpose/twindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <ostream>
#include <tuple>

using namespace desktop;
using shell::WindowId;

namespace {

// A window that holds settings or data, the data it shows, and what the walk over its controls
// needs to know of it.
struct Work
{
    WindowId id;
    std::function<void()> prepare; // the data the window shows, before it is shown
    std::function<FillPlan()> plan;
    // A window whose close box is Cancel keeps what was kept, not what was set: its Keep, after
    // which a second fill is the change the close box must put back.
    std::function<void(shell::SvWindow&)> keep = {};
    // What a person does to see again what the window shows anew at each showing.
    std::function<void(shell::SvWindow&, const QMap<QString, QString>& given)> backTo = {};
};

template <class W> W& as(QWidget* w)
{
    return *static_cast<W*>(w);
}

// Once a window went, the keyboard has settled elsewhere, and the program agrees where: with
// another of its windows (the welcome window when nothing else is on show), or with none while the
// only windows left never take it (the output window).
bool keyboardMovedOn(const QWidget* gone)
{
    // What the close box leaves to be done (the welcome window shown) is done first.
    QCoreApplication::processEvents();
    return waitFor([&] {
        const QWidget* keyboard = windowWithKeyboard();
        if (keyboard == gone || QApplication::activeWindow() != keyboard)
            return false;
        if (keyboard)
            return true;
        const auto windows = QApplication::topLevelWidgets();
        return std::none_of(windows.begin(), windows.end(), [&](const QWidget* w) {
            return w != gone && w->isVisible() && qobject_cast<const shell::SvWindow*>(w) &&
                   !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        });
    });
}

// Who has the keyboard, for a failure's message.
std::string keyboardHolder()
{
    const QWidget* w = windowWithKeyboard();
    return w ? w->objectName().toStdString() : std::string("no window of the program");
}

// The window on show, where the program knows it stands: clicks go where its controls are. (The
// output window never takes the keyboard: it is on show once it is on screen.)
bool onShow(shell::SvWindow& w, WindowId id)
{
    if (id == WindowId::Output) {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
    } else if (!inFront(w)) {
        ADD_FAILURE() << "the window manager did not give " << w.objectName().toStdString()
                      << " the keyboard";
        return false;
    }
    if (waitFor([&] { return insideOnScreen(&w) == w.mapToGlobal(QPoint(0, 0)); }))
        return true;
    const QPoint x = insideOnScreen(&w);
    const QPoint q = w.mapToGlobal(QPoint(0, 0));
    ADD_FAILURE() << w.objectName().toStdString() << " stands at " << x.x() << "," << x.y()
                  << " on screen, not at " << q.x() << "," << q.y();
    return false;
}

// The window is opened again as a person does, once the keyboard has left it. When the output
// window alone is left, which leads nowhere, the person comes back through the welcome window.
bool comeBack(shell::SvWindow& w, WindowId id)
{
    if (!keyboardMovedOn(&w))
        return false;
    if (!windowWithKeyboard() && !inFront(*shell::navigation::window(WindowId::Welcome)))
        return false;
    return onShow(w, id);
}

// A button whose caption is its state, clicked until the state is the run's, from the other state.
void toggleUntil(QWidget* button, const std::function<bool()>& isOn, Run run)
{
    const bool on = run == Run::On;
    if (isOn() == on) {
        clickOn(button);
        ASSERT_TRUE(waitFor([&] { return isOn() != on; }))
            << "a click did not change " << button->objectName().toStdString();
    }
    clickOn(button);
    ASSERT_TRUE(waitFor([&] { return isOn() == on; }))
        << "a click did not change " << button->objectName().toStdString();
}

// A value chosen from the contextual menu a press on the control opens (its rows the program's);
// the control shows the chosen row's text.
OwnWay menuChoice(const QString& name, std::function<shell::ContextMenu*()> menu,
                  std::function<QString(QWidget*)> shown)
{
    return {name, [menu, shown](QWidget* control, Run run) {
                shell::ContextMenu* m = menu();
                const QStringList rows = m->rows();
                const int row = optionFor(int(rows.size()), int(rows.indexOf(shown(control))), 0, run);
                ASSERT_GE(row, 0) << m->objectName().toStdString() << " offers nothing else";
                ASSERT_TRUE(chooseFromMenu(control, m, row));
                ASSERT_TRUE(waitFor([&] { return shown(control) == rows.at(row); }));
            }};
}

QString captionOf(QWidget* button)
{
    return static_cast<QPushButton*>(button)->text();
}

QString textOf(QWidget* field)
{
    return static_cast<QLineEdit*>(field)->text();
}

// The preferences read into the windows as start-up reads them (the windows they fill are made and
// hidden again), which leaves the output window for the projector desk to show and ends with the
// welcome window in front, where the person goes on from.
void preferencesAsAtStartUp()
{
    SVmodule::loadprefs();
    shell::navigation::hide(WindowId::Output);
    ASSERT_TRUE(inFront(*shell::navigation::window(WindowId::Welcome)));
}

// Songs with words in two parts, in two lists and types, so that each run's filters show songs.
std::vector<testlib::Song> library()
{
    std::vector<testlib::Song> songs;
    const char* titles[] = {"Abide", "Behold", "Come", "Dawn", "Even", "Fount"};
    for (int i = 0; i < 6; ++i) {
        testlib::Song s(QLatin1String(titles[i]), QStringLiteral("G"),
                        testlib::crLines({QStringLiteral("Verse of %1").arg(QLatin1String(titles[i])),
                                          QString(), QStringLiteral("Chorus")}));
        s.chords = testlib::crLines({QStringLiteral("G   C"), QLatin1String(titles[i])});
        s.sung = QStringLiteral("3");
        songs.push_back(i < 3 ? s.inList(QStringLiteral("A list")).ofType(QStringLiteral("Praise"))
                              : s.inList(QStringLiteral("B list")).ofType(QStringLiteral("Worship")));
    }
    return songs;
}

const std::vector<Work>& work()
{
    static const std::vector<Work> all = {
        {WindowId::Members,
         [] {
             testlib::setCards({{QStringLiteral("Ann")}, {QStringLiteral("Bob")}, {QStringLiteral("Cyd")}});
         },
         [] {
             FillPlan plan;
             plan.unset = {{QStringLiteral("StaticText1"), LeftAlone::SetByWindow}}; // a new verse each time
             // Each showing sorts the cards and shows the first, out of Edit.
             plan.notCompared = {QStringLiteral("member")};
             plan.ownWays = {{QStringLiteral("bakbutt"), [](QWidget* b, Run run) {
                                  toggleUntil(
                                      b, [] { return team::personelwindow::get().bakbuttValue(); }, run);
                              }}};
             plan.between = {[] {
                 auto& m = team::personelwindow::get();
                 clickOn(m.editbutt);
                 ASSERT_TRUE(waitFor([&] { return !m.phone->isReadOnly(); })) << "Edit did not open the card";
             }};
             return plan;
         },
         {},
         // The card edited is chosen again in the list. Coming back to the window during an edit
         // leaves the list disabled until Edit and Edit Safe have been clicked.
         [](shell::SvWindow& w, const QMap<QString, QString>& given) {
             auto& m = as<team::personelwindow>(&w);
             if (!m.member->isEnabled()) {
                 clickOn(m.editbutt);
                 ASSERT_TRUE(waitFor([&] { return m.confirmbutt->isEnabled(); }));
                 clickOn(m.confirmbutt);
                 ASSERT_TRUE(waitFor([&] { return m.member->isEnabled(); }));
             }
             const QString name = given.value(QStringLiteral("name"));
             int row = -1;
             for (int i = 0; i < m.member->rowCount(); ++i)
                 if (m.member->cell(i).contains(name))
                     row = i;
             ASSERT_GE(row, 0) << "no card named " << name.toStdString() << " is listed";
             clickAt(cellOnScreen(m.member, row));
             ASSERT_TRUE(waitFor([&] { return m.name->text() == name; })) << "the card did not come on show";
         }},
        {WindowId::Rota,
         [] {
             testlib::setCards({{QStringLiteral("Ann")}, {QStringLiteral("Bob")}});
         },
         [] { return FillPlan(); }},
        {WindowId::Songs,
         [] {
             testlib::setLibrary(library());
             preferencesAsAtStartUp(); // the filter menus
         },
         [] {
             const auto s = [] { return &songs::Songwindow::get(); };
             FillPlan plan;
             plan.unset = {{QStringLiteral("Report"), LeftAlone::ReadOnly}};
             plan.ownWays = {
                 menuChoice(
                     QStringLiteral("listbutt"), [s] { return s()->listCM; }, captionOf),
                 menuChoice(
                     QStringLiteral("typebutt"), [s] { return s()->typeCM; }, captionOf),
                 menuChoice(
                     QStringLiteral("listfield"), [s] { return s()->listfieldCM; }, textOf),
                 menuChoice(
                     QStringLiteral("typefield"), [s] { return s()->typefieldCM; }, textOf),
             };
             plan.texts = {{QStringLiteral("keyfield"), {QStringLiteral("Eb"), QStringLiteral("F#m")}},
                           {QStringLiteral("sungfield"), {QStringLiteral("7"), QStringLiteral("12")}},
                           {QStringLiteral("splitfield"), {QStringLiteral("35"), QStringLiteral("52")}}};
             plan.between = {[s] {
                 clickOn(s()->editbutt);
                 ASSERT_TRUE(waitFor([&] { return !s()->titlefield->isReadOnly(); }))
                     << "Edit did not open the song";
             }};
             return plan;
         }},
        {WindowId::Meetings, [] { testlib::setLibrary(library()); },
         [] {
             const auto m = [] { return &meetings::meetingwindow::get(); };
             FillPlan plan;
             // Each slot takes a song dragged from the library list, a different one in each slot.
             for (int i = 0; i < meetings::meetingwindow::kSlots; ++i)
                 plan.ownWays.push_back(
                     {QStringLiteral("titledisplay_%1").arg(i), [m, i](QWidget* slot, Run run) {
                          ASSERT_TRUE(waitFor([&] { return m()->box->rowCount() > 1; }));
                          const int row = (i + (run == Run::On ? 0 : 1)) % m()->box->rowCount();
                          const QString before = static_cast<QLabel*>(slot)->text();
                          ASSERT_TRUE(dragWithMouse(
                              cellOnScreen(m()->box, row), slot->mapToGlobal(slot->rect().center()),
                              [&] { return static_cast<QLabel*>(slot)->text() != before; }))
                              << "no song was planned into slot " << i;
                      }});
             // A slot's count is raised or lowered from the menu a click on it opens.
             for (int i = 0; i < meetings::meetingwindow::kSlots; ++i)
                 plan.ownWays.push_back(
                     {QStringLiteral("sung_%1").arg(i), [m](QWidget* count, Run run) {
                          const QString before = static_cast<QLabel*>(count)->text();
                          ASSERT_TRUE(chooseFromMenu(count, m()->cm, run == Run::On ? 0 : 1));
                          ASSERT_TRUE(waitFor([&] { return static_cast<QLabel*>(count)->text() != before; }));
                      }});
             return plan;
         }},
        {WindowId::Filters,
         [] {
             preferencesAsAtStartUp(); // the filter lists
         },
         [] { return FillPlan(); },
         [](shell::SvWindow& w) {
             auto& f = as<songs::Filters>(&w);
             clickOn(f.KeepButt);
             ASSERT_TRUE(waitFor([&] { return !f.isVisible(); }));
             ASSERT_TRUE(comeBack(f, WindowId::Filters)) << "the filter editor did not come back";
         }},
        {WindowId::Preview,
         [] {
             testlib::setLibrary(library());
             SVmodule::current = 1;
         },
         [] {
             FillPlan plan;
             plan.unset = {
                 // The close box is "Close": the editor is emptied, and the next showing loads the
                 // song then current, so that "Keep changes" never stores one song's text in another.
                 {QStringLiteral("EditField1"), LeftAlone::SetByWindow},
                 {QStringLiteral("storedfontfield"), LeftAlone::ReadOnly},
                 {QStringLiteral("storedleftmarginfield"), LeftAlone::ReadOnly},
                 {QStringLiteral("storedtopmarginfield"), LeftAlone::ReadOnly},
             };
             for (const char* triangle :
                  {"fontdec", "fontinc", "lmdec", "lminc", "tmdec", "tminc", "tsdec", "tsinc"})
                 plan.unset.push_back({QLatin1String(triangle), LeftAlone::NoValue}); // they step the sliders
             return plan;
         }},
        // What it shows comes from the projector desk.
        {WindowId::Output, [] {},
         [] {
             FillPlan plan;
             plan.unset = {{QStringLiteral("Canvas1"), LeftAlone::NoValue}}; // draws the backdrop
             plan.ownWays = {{QStringLiteral("StaticText1"), [](QWidget*, Run run) {
                                  auto& desk = projector::Pjwindow::get();
                                  ASSERT_TRUE(inFront(desk));
                                  const QString message = run == Run::On ? QStringLiteral("Welcome all")
                                                                         : QStringLiteral("Please stand");
                                  ASSERT_TRUE(typeInto(desk.messagefield, message));
                                  clickOn(desk.sendmessbutt);
                                  ASSERT_TRUE(waitFor([&] {
                                      return projector::Words::get().StaticText1->value() == message;
                                  }));
                              }}};
             return plan;
         }},
        {WindowId::Calendar, [] {},
         [] {
             FillPlan plan;
             plan.unset = {{QStringLiteral("month"), LeftAlone::SetByWindow}}; // each showing is this month's
             return plan;
         }},
        // Its lists and pop-ups are filled at start-up alone and last the whole run.
        {WindowId::Desk,
         [] {
             testlib::setLibrary(library());
             QDir().mkpath(projector::imagesFolder());
             for (const char* picture : {"Dawn.png", "Dusk.png", "Sea.png"}) {
                 QImage image(8, 8, QImage::Format_RGB32);
                 image.fill(Qt::darkBlue);
                 ASSERT_TRUE(image.save(QDir(projector::imagesFolder()).filePath(QLatin1String(picture))));
             }
             SVmodule::loadimages();
             SVmodule::getfonts();
             projector::setMeetingList(
                 {QStringLiteral("0...Abide"), QStringLiteral("2...Come"), QStringLiteral("4...Even")});
         },
         [] {
             FillPlan plan;
             // The four presets act as one group, across the panel and its group box.
             plan.radioGroups = {{QStringLiteral("bonwbutt"), QStringLiteral("wonbbutt"),
                                  QStringLiteral("yonbbutt"), QStringLiteral("yonrbutt")}};
             return plan;
         }},
    };
    return all;
}

using Case = std::tuple<Work, Run>;

void PrintTo(const Case& c, std::ostream* os)
{
    *os << windowName(std::get<0>(c).id).toStdString() << (std::get<1>(c) == Run::On ? " on" : " off");
}

class CloseBoxTest : public DesktopTest, public ::testing::WithParamInterface<Case>
{
};

} // namespace

// A window that holds settings or unsaved data only hides when its close box is used through the
// window manager: every control a person set holds it when the window is shown again, and so does
// every label and list the window fills.
TEST_P(CloseBoxTest, EveryControlKeepsWhatAPersonGaveIt)
{
    const auto& [work, run] = GetParam();
    ASSERT_NO_FATAL_FAILURE(work.prepare());
    QPointer<shell::SvWindow> w = shell::navigation::window(work.id);
    ASSERT_TRUE(w);
    ASSERT_TRUE(onShow(*w, work.id)) << w->objectName().toStdString() << " never came on screen";
    const FillPlan plan = work.plan();
    ASSERT_TRUE(fillEveryControl(*w, plan, run));
    if (work.keep) {
        ASSERT_NO_FATAL_FAILURE(work.keep(*w));
    }
    const QMap<QString, QString> given = holdings(*w, plan);
    if (work.keep) { // a change made and not kept
        ASSERT_TRUE(fillEveryControl(*w, plan, run == Run::On ? Run::Off : Run::On));
    }
    ASSERT_TRUE(w->isVisible());

    closeByWindowManager(w);
    ASSERT_TRUE(waitFor([&] { return !w || !w->isVisible(); }))
        << w->objectName().toStdString() << " is still on show after its close box";
    ASSERT_TRUE(w) << "the window was destroyed, and the data in its controls with it";
    ASSERT_TRUE(comeBack(*w, work.id))
        << w->objectName().toStdString() << " did not come back; the keyboard is with " << keyboardHolder();
    if (work.backTo) {
        ASSERT_NO_FATAL_FAILURE(work.backTo(*w, given));
    }
    const QMap<QString, QString> kept = holdings(*w, plan);
    for (auto it = given.begin(); it != given.end(); ++it)
        EXPECT_EQ(kept.value(it.key()), it.value()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseBoxTest,
                         ::testing::Combine(::testing::ValuesIn(work()),
                                            ::testing::Values(Run::On, Run::Off)),
                         [](const auto& info) {
                             return windowName(std::get<0>(info.param).id).toStdString() +
                                    (std::get<1>(info.param) == Run::On ? "_SetOn" : "_SetOff");
                         });

namespace {

// What the transpose window shows as it opens.
struct Opening
{
    int amount = -1;
    QString oldText, newText, newKey;
    int textSize = 0;
};

// Transpose, from the song window's menu, on the song chosen in its list; `inside` runs while the
// transpose window is on show, and must close or hide it.
void transposeSong(songs::Songwindow& s, int row, const std::function<bool(transpose::twindow&)>& inside)
{
    ASSERT_TRUE(inFront(s));
    clickAt(cellOnScreen(s.Titles, row));
    ASSERT_TRUE(waitFor([&] { return s.Titles->listIndex() == row; }));
    bool done = false;
    answerNextModal([&](QWidget* modal) {
        auto* t = qobject_cast<transpose::twindow*>(modal);
        if (!t) {
            ADD_FAILURE() << "the modal window is no transpose window";
            modal->hide();
        } else if (!waitFor([&] { return !t->viewfield->toPlainText().isEmpty(); })) {
            ADD_FAILURE() << "the transpose window shows no chords";
            t->hide();
        } else if (!inside(*t)) {
            t->hide();
        }
        done = true;
    });
    pressKey(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return done && !QApplication::activeModalWidget(); }));
}

} // namespace

// The transpose window is a dialog over the song window, and its close box is "Close - Abort": the
// amount chosen and the chords it made are stored nowhere, and the next Transpose begins afresh
// from the song then chosen (a window that only hid would still show the last song's text).
TEST_F(DesktopTest, TheTransposeWindowsCloseBoxStoresNothingAndTheNextTransposeBeginsAfresh)
{
    testlib::setLibrary(library());
    songs::Songwindow& s = songs::Songwindow::get();
    ASSERT_TRUE(inFront(s));
    pressKey(Qt::Key_Space); // every song in the list
    ASSERT_TRUE(waitFor([&] { return s.Titles->rowCount() == 6; }));
    const QStringList song = testlib::record(0);

    ASSERT_NO_FATAL_FAILURE(transposeSong(s, 0, [](transpose::twindow& t) {
        if (!chooseInPopup(t.tmenu, 2) || !waitFor([&] { return !t.newfield->toPlainText().isEmpty(); }))
            return false;
        clickOn(t.upArrow);
        if (!waitFor([&] { return t.viewfield->font().pixelSize() == 15; })) {
            ADD_FAILURE() << "the up arrow did not make the text larger";
            return false;
        }
        closeByWindowManager(&t);
        return true;
    }));
    EXPECT_EQ(testlib::record(0), song);

    Opening next;
    ASSERT_NO_FATAL_FAILURE(transposeSong(s, 3, [&](transpose::twindow& t) {
        next = {t.tmenu->currentIndex(), t.viewfield->toPlainText(), t.newfield->toPlainText(),
                t.nkfield->text(), t.viewfield->font().pixelSize()};
        pressKey(Qt::Key_Escape); // Close - Abort
        return true;
    }));
    EXPECT_EQ(next.amount, 0);
    EXPECT_EQ(next.oldText, QStringLiteral("G   C\nDawn"));
    EXPECT_EQ(next.newText, QString());
    EXPECT_EQ(next.newKey, QString());
    EXPECT_EQ(next.textSize, 12);
}
