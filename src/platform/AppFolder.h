#pragma once

#include <QDir>
#include <QString>

namespace platform {

// The application's folder: where the data files, the help folder and "Images" live.
// It is the executable's folder unless a test has set another, known before the application object
// exists too.
class AppFolder
{
public:
    static QString path();
    static QDir dir();
    static QString child(const QString& name); // full path of an item directly inside
    static bool exists(const QString& name);
    static void setPath(const QString& path); // empty restores the executable's folder
};

} // namespace platform
