#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {
QString& overridePath()
{
    static QString p;
    return p;
}
} // namespace

QString AppFolder::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (the song file is read while the program starts):
    // the folder Qt takes it from on Linux.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QDir AppFolder::dir()
{
    return QDir(path());
}

QString AppFolder::child(const QString& name)
{
    return dir().filePath(name);
}

bool AppFolder::exists(const QString& name)
{
    return QFileInfo::exists(child(name));
}

void AppFolder::setPath(const QString& path)
{
    overridePath() = path;
}

} // namespace platform
