#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable texts in the failure messages of every test.
// A CR, the program's line separator, shows as \r.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << QString(text).replace(QChar(13), QStringLiteral("\\r")).toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '(' << list.join(QStringLiteral(" | ")).toStdString() << ')';
}
