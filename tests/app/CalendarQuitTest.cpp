#include "ProgramTest.h"
#include "ShortenedTexts.h"

#include "app/App.h"
#include "app/mainwindow.h"
#include "calendar/cwindow.h"
#include "platform/BinaryStream.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

class CalendarQuitTest : public ProgramTest
{
protected:
    CalendarQuitTest() { seams.clock->date = QDate(2025, 2, 14); }

    // Day d of month m as "calendar.svd" holds it.
    QString stored(int day, int month) const
    {
        platform::BinaryReader in(readFile(QStringLiteral("calendar.svd")));
        QString entry;
        for (int i = 0; i <= day * 12 + month && !in.atEnd(); ++i)
            entry = in.readText();
        return entry;
    }
};

} // namespace

// The start-up reads "calendar.svd" ("Feb 2" on February 2nd); the diary is changed in its window,
// the window left by Exit, and the program ended by the welcome window's Quit.
TEST_F(CalendarQuitTest, WhatTheDiaryWindowChangedIsInCalendarSvdAfterQuit)
{
    const struct
    {
        const char* what;
        std::function<void(calendar::cwindow&)> change;
        int day;
        QString expected;
    } cases[] = {
        {"a day typed",
         [](calendar::cwindow& c) { QTest::keyClicks(c.textfield(2), QStringLiteral("Rehearsal")); }, 2,
         "Rehearsal"},
        {"a filled day emptied by a Shift-click", [](calendar::cwindow& c) { shiftClick(c.textfield(1)); }, 1,
         ""},
        {"the backup loaded",
         [this](calendar::cwindow& c) {
             platform::BinaryWriter backup;
             backup.writeText(QStringLiteral("New Year"));
             for (int k = 1; k < 372; ++k)
                 backup.writeText(k == 4 * 12 + 1 ? QStringLiteral("Restored") : QString());
             writeFile(QStringLiteral("calendarbak.svd"), backup.bytes());
             click(c.loadbakbutt);
         },
         4, "Restored"},
    };
    for (const auto& k : cases) {
        destroyAllWindows();
        QFile::remove(appPath(QStringLiteral("calendarbak.svd")));
        QFile::remove(appPath(QStringLiteral("calendar.svd")));
        copyFixture(QStringLiteral("calendar.svd"));
        SVmodule::calhaschanged = false;
        app::App app;
        app::mainwindow::get().show();
        app.Event_Open();

        QTest::mousePress(app::mainwindow::get().calendar, Qt::LeftButton);
        calendar::cwindow& c = calendar::cwindow::get();
        ASSERT_TRUE(c.isVisible()) << k.what;
        shown(c);
        k.change(c);
        click(c.exitbutt);
        click(app::mainwindow::get().PushButton1);

        EXPECT_EQ(stored(k.day, 1), k.expected) << k.what;
        EXPECT_EQ(stored(0, 0), QStringLiteral("New Year")) << k.what;
        EXPECT_FALSE(SVmodule::calhaschanged) << k.what;
    }
}

// The message a closing window's save shows (here the texts of an old Mac file that the save had to
// shorten) runs while the window is still on screen; once it is answered and the window gone, a
// window of the program is on screen: the welcome window, when no other is.
TEST_F(CalendarQuitTest, AMessageFromAClosingWindowsSaveLeavesAWindowOnScreen)
{
    for (const ShortenedTextsCase& k : windowsThatShortenTexts()) {
        SCOPED_TRACE(k.what);
        destroyAllWindows();
        copyFixture(k.fixture, k.file);
        app::App app;
        shell::SvWindow& w = k.open();
        k.markChanged();
        w.show();
        app::mainwindow::get().hide();
        seams.messages->shown.clear();
        // The message box's own event loop: what is waiting runs while the window is still there.
        seams.messages->onShow = [] { QCoreApplication::processEvents(); };

        w.close(); // its close box

        seams.messages->onShow = nullptr;
        QCoreApplication::processEvents();
        ASSERT_EQ(seams.messages->shown.size(), 1);
        EXPECT_TRUE(seams.messages->shown.first().startsWith(QStringLiteral("Some texts were longer")));
        EXPECT_TRUE(app::mainwindow::get().isVisible());
        EXPECT_EQ(programEnds, 0);
    }
}
