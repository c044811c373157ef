#pragma once

#include "store/PrefsFile.h"

#include <QStringList>
#include <ostream>

namespace store {

// Two preference records compare with their own ==; a test that finds them different shows each
// value of both.
inline void PrintTo(const PrefsRecord& r, std::ostream* os)
{
    QStringList values = {r.myname, r.myrole, r.mychurch};
    values += QStringList(r.headings.begin(), r.headings.end());
    values +=
        {r.lyricsFont, QString::number(r.lyricsSize), r.songTypes.join(QLatin1Char('|')),
         r.listNames.join(QLatin1Char('|')), r.paperA4 ? QStringLiteral("A4") : QStringLiteral("Letter")};
    const int bounds[] = {r.top, r.left, r.width, r.height};
    for (size_t i = 0; i < r.boundsUsable.size(); ++i)
        values +=
            QString::number(bounds[i]) + (r.boundsUsable[i] ? QString() : QStringLiteral(" (unusable)"));
    *os << "{" << values.join(QStringLiteral(", ")).toStdString() << "}";
}

} // namespace store
