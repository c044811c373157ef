#include "DesktopTest.h"
#include "OnScreen.h"
#include "OwnDesktop.h"

#include "app/Quit.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "meetings/MeetingList.h"
#include "meetings/meetingwindow.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "team/RotaFile.h"
#include "team/RotaWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <optional>

using namespace desktop;

namespace {

// What the person was doing when the display went away.
enum class Work {
    RotaCell,    // typing into a cell of the rota, the cell's editor still open
    MeetingList, // typing into the meeting list's info line
    // typing a day's note into the calendar, a changed rota left behind, while another program
    // replaced the calendar file
    CalendarDay,
};

// Where the controls the person uses stand in their windows. The program started on the test's
// own desktop lays its windows out as this build does here.
struct Places
{
    QPoint rotaLauncher, meetingLauncher; // on the welcome window
    QPoint cell;                          // of row 2, column 3, on the rota
    QPoint rotaToCalendar;                // the rota's button to the calendar
    QPoint meetingInfo;
    QPoint firstDay; // the calendar's note for the 1st
};

QPoint placeOf(const QWidget* control, QPoint inControl)
{
    return control->mapTo(control->window(), inControl);
}
QPoint placeOf(const QWidget* control)
{
    return placeOf(control, control->rect().center());
}

// The program's display goes away (its X server ends) while work is being typed: what a signal's
// ending keeps is kept, the data files changed are saved, and the next start tells of the kept
// work. Nothing waits for a screen that is gone: what the saves tell goes to the error output.
class LostDisplayTest : public DesktopTest, public ::testing::WithParamInterface<Work>
{
protected:
    // The places, from this build's own windows on the test's desktop.
    static std::optional<Places> places()
    {
        Places p;
        app::mainwindow& welcome = app::mainwindow::get();
        team::RotaWindow& rota = team::RotaWindow::get();
        meetings::meetingwindow& plan = meetings::meetingwindow::get();
        calendar::cwindow& diary = calendar::cwindow::get();
        for (QWidget* w : std::initializer_list<QWidget*>{&welcome, &rota, &plan, &diary})
            if (!inFront(*w))
                return std::nullopt;
        if (rota.Box->model()->rowCount() < 2)
            return std::nullopt;
        p.rotaLauncher = placeOf(welcome.rota);
        p.meetingLauncher = placeOf(welcome.meeting);
        p.cell = placeOf(rota.Box->viewport(), rota.Box->visualRect(rota.Box->model()->index(1, 2)).center());
        p.rotaToCalendar = placeOf(rota.calbutt);
        p.meetingInfo = placeOf(plan.info);
        p.firstDay = placeOf(diary.textfield(0));
        destroyAllWindows();
        return p;
    }

    // The program, built beside the tests, started from the test's folder on a desktop of its own,
    // its error output kept for the test.
    void start(onscreen::Program& program, const OwnDesktop& desk)
    {
        program.process.setProcessEnvironment(desk.environment());
        program.process.start(QDir(m_dir.path()).filePath(QStringLiteral("Selvane")), {});
        ASSERT_TRUE(program.process.waitForStarted(10000));
    }

    // The window a click on a button of another brings to the front, once it has the keyboard.
    static unsigned long open(OwnDesktop& desk, qint64 pid, unsigned long from, QPoint button,
                              const QString& title)
    {
        return desk.clickAt(from, button) ? desk.waitForKeyboardIn(pid, title) : 0;
    }

    // Text typed into a field of a window after a click on it; the window, or 0 when the click did
    // not reach it.
    static unsigned long typeInto(OwnDesktop& desk, unsigned long window, QPoint field, const QString& text)
    {
        if (!window || !desk.clickAt(window, field))
            return 0;
        desk.typeText(text);
        return window;
    }

    // The rota in front, `text` typed into a cell of its second row, the cell's editor left open.
    static unsigned long typeIntoRota(OwnDesktop& desk, qint64 pid, unsigned long welcome, const Places& at,
                                      const QString& text)
    {
        const unsigned long rota =
            open(desk, pid, welcome, at.rotaLauncher, QStringLiteral("Selvane - Rota Window"));
        return typeInto(desk, rota, at.cell, text);
    }
};

const QString kOtherProgramsCalendar = QStringLiteral("written by another program\n");

} // namespace

TEST_P(LostDisplayTest, TheWorkIsKeptAndToldAtTheNextStart)
{
    copyFixtureFolder(QStringLiteral("full")); // files whose reading says nothing
    SVmodule::loadmembers();                   // the rows of the program's rota
    const std::optional<Places> at = places();
    ASSERT_TRUE(at.has_value()) << "this build's windows did not come on screen";

    QByteArray errors;
    {
        OwnDesktop desk;
        ASSERT_TRUE(desk.ready()) << "no X server and window manager of the test's own";
        onscreen::Program program(m_dir.path());
        ASSERT_NO_FATAL_FAILURE(start(program, desk));
        const qint64 pid = program.process.processId();
        const unsigned long welcome = desk.waitForKeyboardIn(pid, QStringLiteral("Welcome to Selvane"));
        ASSERT_NE(welcome, 0UL);

        unsigned long typing = 0; // the window being typed into when the display goes
        switch (GetParam()) {
        case Work::RotaCell:
            typing = typeIntoRota(desk, pid, welcome, *at, QStringLiteral("Whitsun"));
            break;
        case Work::MeetingList:
            typing = typeInto(
                desk,
                open(desk, pid, welcome, at->meetingLauncher, QStringLiteral("Selvane - Meeting Window")),
                at->meetingInfo, QStringLiteral(" Harvest"));
            break;
        case Work::CalendarDay:
            if (const unsigned long rota = typeIntoRota(desk, pid, welcome, *at, QStringLiteral("Easter"))) {
                const unsigned long diary =
                    open(desk, pid, rota, at->rotaToCalendar, QStringLiteral("Selvane - Calendar"));
                writeFile(QStringLiteral("calendar.svd"), kOtherProgramsCalendar.toUtf8());
                typing = typeInto(desk, diary, at->firstDay, QStringLiteral("Rehearsal"));
            }
            break;
        }
        ASSERT_NE(typing, 0UL) << "the window to type into did not take the keyboard";
        ASSERT_TRUE(desk.waitUntilHandled(typing)) << "the program did not take the keys";

        desk.crash();
        ASSERT_TRUE(program.process.waitForFinished(30000)) << "the program did not end with its display";
        errors = program.process.readAllStandardError();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_FALSE(errors.contains("Sanitizer") || errors.contains("runtime error"))
            << errors.toStdString();
    }

    QString kept;
    switch (GetParam()) {
    case Work::RotaCell:
    case Work::CalendarDay: {
        kept = QStringLiteral("Unsaved rota.Rta");
        const std::optional<team::rotafile::Rota> rota = team::rotafile::decode(readFile(kept));
        ASSERT_TRUE(rota.has_value());
        EXPECT_EQ(rota->rows.at(1).at(2),
                  GetParam() == Work::RotaCell ? QStringLiteral("Whitsun") : QStringLiteral("Easter"));
        break;
    }
    case Work::MeetingList:
        kept = QStringLiteral("Unsaved meeting.lst");
        EXPECT_TRUE(meetings::meetinglist::decode(readFile(kept)).info.contains(QStringLiteral(" Harvest")));
        break;
    }
    EXPECT_EQ(readFile(app::kKeptNoteName), kept.toUtf8() + '\n');
    if (GetParam() == Work::CalendarDay) {
        // Selvane's own calendar saved, the other program's kept beside it, and the person told so
        // on the error output, with no screen left for a message.
        SVmodule::loadcalendar();
        bool typed = false;
        for (int month = 0; month < 12; ++month)
            typed = typed || SVmodule::calendar(0, month).contains(QStringLiteral("Rehearsal"));
        EXPECT_TRUE(typed) << "the day typed was not saved";
        const QStringList aside =
            QDir(m_dir.path()).entryList({QStringLiteral("calendar.svd.changed*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << aside.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(readFile(aside.first()), kOtherProgramsCalendar.toUtf8());
        EXPECT_TRUE(errors.contains("calendar.svd was changed outside Selvane")) << errors.toStdString();
    }

    // The next start, on a desktop that is there, tells of the kept work in a message that has the
    // keyboard; once it is answered, nothing is left to tell. It reads the note, whatever the work
    // was: one row is enough, as the program starts slowly on a busy machine.
    if (GetParam() != Work::RotaCell)
        return;
    OwnDesktop desk;
    ASSERT_TRUE(desk.ready());
    onscreen::Program next(m_dir.path());
    ASSERT_NO_FATAL_FAILURE(start(next, desk));
    const qint64 pid = next.process.processId();
    ASSERT_NE(desk.waitForKeyboardIn(pid, QStringLiteral("Selvane")), 0UL) << "the kept work was not told";
    desk.typeText(QStringLiteral("\n"));
    ASSERT_NE(desk.waitForKeyboardIn(pid, QStringLiteral("Welcome to Selvane")), 0UL);
    next.process.terminate();
    EXPECT_TRUE(next.process.waitForFinished(30000));
    EXPECT_FALSE(QFile::exists(appPath(app::kKeptNoteName)));
    EXPECT_TRUE(QFile::exists(appPath(kept)));
}

INSTANTIATE_TEST_SUITE_P(Work, LostDisplayTest,
                         ::testing::Values(Work::RotaCell, Work::MeetingList, Work::CalendarDay),
                         [](const ::testing::TestParamInfo<Work>& info) {
                             switch (info.param) {
                             case Work::RotaCell:
                                 return "RotaCell";
                             case Work::MeetingList:
                                 return "MeetingList";
                             case Work::CalendarDay:
                                 return "CalendarDay";
                             }
                             return "";
                         });
