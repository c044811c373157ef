/*
 * Text and arithmetic rules behind the meeting window, with no widgets involved: slot captions,
 * the "index...title" text that a filled slot shows, the parsing of that text back, the rows of
 * the library list and the count menu's arithmetic. slotSong reverses slotTitle, and libraryRows
 * builds each row on slotTitle.
 */
#include "meetings/MeetingLogic.h"

#include "platform/Numbers.h"
#include "store/SVmodule.h"

#include <algorithm>
#include <limits>

namespace meetings {

namespace meetinglogic {

namespace {
const QString kDots = QStringLiteral("...");
} // namespace

QString slotCaption(int i)
{
    return QStringLiteral("Song %1").arg(i + 1);
}

bool holdsSong(const QString& slotTitle)
{
    return slotTitle.compare(kEmptyTitle, Qt::CaseInsensitive) != 0;
}

QString slotTitle(int song, const QString& title)
{
    return QString::number(song) + kDots + title;
}

std::optional<SlotSong> slotSong(const QString& slotTitle)
{
    qsizetype digits = 0;
    while (digits < slotTitle.size() && slotTitle.at(digits) >= QLatin1Char('0') &&
           slotTitle.at(digits) <= QLatin1Char('9'))
        ++digits;
    // A text such as "12...Amazing" has 2 leading digits and a rest that begins with "...".
    // "Amazing" alone or "12-x" gives nothing.
    if (digits == 0 || !QStringView(slotTitle).mid(digits).startsWith(kDots))
        return std::nullopt;
    bool isNumber = false;
    const int index = QStringView(slotTitle).left(digits).toInt(&isNumber);
    // The title is whatever follows the three dots, so "12...Amazing" gives index 12 and title
    // "Amazing".
    return SlotSong{isNumber ? index : -1, slotTitle.mid(digits + kDots.size())};
}

QStringList libraryRows(const platform::TextTable2& table, int last)
{
    QStringList rows;
    // The rows stop at `last` or at the table's upper bound in its second dimension, whichever
    // comes first. A negative end gives no rows, and the max keeps the reserve at 0.
    const int end = std::min(last, table.ubound(2));
    rows.reserve(std::max(end + 1, 0));
    for (int i = 0; i <= end; ++i)
        rows.append(slotTitle(i, table(SVmodule::fTitle, i)) + kDots + table(SVmodule::fKey, i));
    return rows;
}

int countAfter(int choice, const QString& shown)
{
    const qint64 count = platform::numbers::leadingInt(shown);
    qint64 after = count;
    if (choice == 1)
        after = count + 1;
    else if (choice == 2)
        after = std::max<qint64>(count - 1, 0);
    else if (choice == 3)
        after = 0;
    // The sum is worked in qint64, so raising a count that sits at the int maximum cannot wrap.
    // For example, shown "0" with choice 2 stays 0.
    return int(std::min<qint64>(after, std::numeric_limits<int>::max()));
}

} // namespace meetinglogic

} // namespace meetings
