#pragma once

#include "WindowTest.h"

#include "calendar/cwindow.h"
#include "platform/BinaryStream.h"
#include "store/CalendarFile.h"
#include "store/SVmodule.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// The months as the popup lists them and the printed pages are headed.
inline const QStringList kMonthNames = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};

// The diary window on a fresh application folder. The clock says a day in February, so the window
// shows February whenever it is activated. The fixture "calendar.svd" holds "New Year" on January
// 1st, "Feb 2" and "Feb 30" in February and "Dec 31" on December 31st.
class CalendarTest : public WindowTest
{
protected:
    CalendarTest()
    {
        top.real[shell::WindowId::Calendar] = realWindow<calendar::cwindow>();
        seams.clock->date = QDate(2025, 2, 14);
    }

    void loadFixture()
    {
        copyFixture(QStringLiteral("calendar.svd"));
        SVmodule::loadcalendar();
    }

    static calendar::cwindow& window() { return shown(calendar::cwindow::get()); }

    // A click with Option held, as the keyboard tells it.
    void optionClick(QWidget* w)
    {
        seams.keyState->option = true;
        QTest::mouseClick(w, Qt::LeftButton, Qt::AltModifier);
        seams.keyState->option = false;
    }

    // The 372 entries of a calendar file of the application folder, day-major: day d of month m
    // is entry 12 d + m.
    QStringList storedEntries(const QString& name) const
    {
        platform::BinaryReader in(readFile(name));
        QStringList entries;
        while (!in.atEnd())
            entries.append(in.readText());
        EXPECT_EQ(entries.size(), 372) << name.toStdString();
        return entries;
    }
    QString stored(const QString& name, int day, int month) const
    {
        return storedEntries(name).value(day * 12 + month);
    }
};
