#include "store/CalendarFile.h"

#include "platform/AppFolder.h"
#include "platform/BinaryStream.h"
#include "store/DataFileIo.h"
#include "store/SVmodule.h"

namespace SVmodule {

namespace {

const QString& calendarFile()
{
    static const QString name = QStringLiteral("calendar.svd");
    return name;
}

const QString& calendarBackup()
{
    static const QString name = QStringLiteral("calendarbak.svd");
    return name;
}

constexpr int kLastDay = 30;
constexpr int kLastMonth = 11;

// Day-major: the twelve 1sts, then the twelve 2nds, and so on to the 31st of December.
QByteArray encodeCalendar()
{
    BinaryWriter out;
    for (int d = 0; d <= kLastDay; ++d)
        for (int m = 0; m <= kLastMonth; ++m)
            out.writeText(calendar(d, m));
    return out.bytes();
}

// A file that ends between two entries reads the entries after it as empty; an entry that the
// file cuts short is damage. The table in memory is replaced only when the whole file was read.
void readCalendar(const QString& name)
{
    if (!AppFolder::exists(name))
        return;
    TextTable2 table = datafiles::readWith(name, [&](const QByteArray& bytes) {
        BinaryReader in(bytes);
        TextTable2 read(kLastDay, kLastMonth);
        for (int d = 0; d <= kLastDay; ++d)
            for (int m = 0; m <= kLastMonth; ++m)
                if (!in.atEnd())
                    read(d, m) = in.readText();
        return read;
    });
    calendar = std::move(table);
}

} // namespace

void savecalendar()
{
    datafiles::write(calendarFile(), encodeCalendar());
    calhaschanged = false;
}

// A backup is not the calendar file: what the user changed still has to reach it.
void savecalbak()
{
    datafiles::write(calendarBackup(), encodeCalendar());
}

void loadcalendar()
{
    readCalendar(calendarFile());
}

void loadcalendarbak()
{
    if (!AppFolder::exists(calendarBackup()))
        return;
    readCalendar(calendarBackup());
    // The diary now differs from the calendar file; the next save must write it.
    calhaschanged = true;
}

} // namespace SVmodule
