#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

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
    return QCoreApplication::applicationDirPath();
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
