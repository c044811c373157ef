#pragma once

#include <QString>
#include <ostream>

// Failed expectations show texts as text rather than as bytes. Include it in every file of a
// test program or in none, so that all of its files print a QString alike.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << QString(text).replace(QChar(13), QStringLiteral("\\r")).toStdString() << '"';
}
