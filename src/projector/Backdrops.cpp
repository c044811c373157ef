#include "projector/Backdrops.h"

#include "platform/AppFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace projector {

QString imagesFolder()
{
    return platform::AppFolder::child(QStringLiteral("Images"));
}

QStringList imageNames()
{
    return QDir(imagesFolder())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

std::optional<QString> backdropFile(const QString& name, const QStringList& listed)
{
    if (!listed.contains(name))
        return std::nullopt;
    const QString folder = QFileInfo(imagesFolder()).canonicalFilePath();
    const QString file = QFileInfo(QDir(imagesFolder()).filePath(name)).canonicalFilePath();
    if (folder.isEmpty() || file.isEmpty() || !file.startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    return file;
}

QImage readPicture(const QString& path, int limitMb)
{
    if (!QFileInfo(path).isFile())
        return {}; // a folder holds no picture, and reading a pipe or a device would never end
    QImageReader reader(path);
    reader.setAllocationLimit(limitMb);
    reader.setAutoTransform(true); // a photo stands as it was taken
    return reader.read();
}

} // namespace projector
