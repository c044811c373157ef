#include "store/CalendarFile.h"

#include "platform/AppFolder.h"
#include "platform/BinaryStream.h"
#include "store/DataFileIo.h"
#include "store/HeldFiles.h"
#include "store/SVmodule.h"

namespace SVmodule {

namespace {

const QString& calendarBackup()
{
    static const QString name = QStringLiteral("calendarbak.svd");
    return name;
}

constexpr int kLastDay = 30;
constexpr int kLastMonth = 11;

// Day-major: the twelve 1sts, then the twelve 2nds, and so on to the 31st of December. The texts
// too long for the file are named, by day and month, to the writer. Nothing, with the person told
// why, when the file is left as it is after a failed read.
void writeCalendar(const QString& name)
{
    if (!store::heldfiles::mayWrite(name))
        return;
    static const char* const kMonths[kLastMonth + 1] = {"January",   "February", "March",    "April",
                                                        "May",       "June",     "July",     "August",
                                                        "September", "October",  "November", "December"};
    platform::BinaryWriter out;
    QStringList shortened;
    for (int d = 0; d <= kLastDay; ++d)
        for (int m = 0; m <= kLastMonth; ++m)
            if (out.writeText(calendar(d, m)))
                shortened.append(
                    QStringLiteral("the note of %1 %2").arg(d + 1).arg(QLatin1String(kMonths[m])));
    store::datafiles::write(name, out.bytes(), shortened);
}

// A file that ends between two entries reads the entries after it as empty; an entry that the
// file cuts short, or bytes after the last entry, are damage. The table in memory is replaced only
// when the whole file was read. A read that fails for want of memory or by an error holds the file
// and `savedTo`, the files the diary is written to, and tells the person: false.
bool readCalendar(const QString& name, const QStringList& savedTo)
{
    if (!platform::AppFolder::exists(name))
        return true;
    return store::heldfiles::loadOrTell([&] {
        calendar = store::heldfiles::read(name, savedTo, [&] {
            return store::datafiles::readWith(name, [&](const QByteArray& bytes) {
                platform::BinaryReader in(bytes);
                platform::TextTable2 read(kLastDay, kLastMonth);
                for (int d = 0; d <= kLastDay; ++d)
                    for (int m = 0; m <= kLastMonth; ++m)
                        if (!in.atEnd())
                            read(d, m) = in.readText();
                if (!in.atEnd())
                    store::datafiles::damaged(name, "more than the days of a year");
                return read;
            });
        });
    });
}

} // namespace

// A calendar file left as it is after a failed read: told, and the flag cleared as after a save, as
// for the song file.
void savecalendar()
{
    writeCalendar(kCalendarFileName);
    calhaschanged = false;
}

// A backup is not the calendar file: what the user changed still has to reach it.
void savecalbak()
{
    writeCalendar(calendarBackup());
}

void loadcalendar()
{
    readCalendar(kCalendarFileName, {kCalendarFileName, calendarBackup()});
}

void loadcalendarbak()
{
    if (!platform::AppFolder::exists(calendarBackup()))
        return;
    if (!readCalendar(calendarBackup(), {calendarBackup()}))
        return;
    // The diary now differs from the calendar file; the next save must write it.
    calhaschanged = true;
}

QStringList calendarFileNames()
{
    return {kCalendarFileName, calendarBackup()};
}

} // namespace SVmodule
