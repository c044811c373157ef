/*
 * Picks the file that a drag or drop onto a text field offers. firstDroppedFile takes the first
 * local file whose name matches the named type and that isReadableDrop accepts. takeFileDrop then
 * accepts or refuses the event by that file.
 */
#include "platformgui/Drops.h"

#include "platform/FileTypes.h"
#include "platform/Files.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace platform {

namespace files {

QString firstDroppedFile(const QMimeData* mime, const QString& fileTypeName)
{
    const FileType* type = FileTypes::find(fileTypeName);
    if (!mime || !mime->hasUrls() || !type)
        return {};
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (type->matches(QFileInfo(path).fileName()) && isReadableDrop(path))
            return path;
    }
    return {};
}

bool takeFileDrop(QDropEvent* drop, const QString& fileTypeName, QString& path)
{
    path.clear();
    const QMimeData* mime = drop->mimeData();
    if (!mime || !mime->hasUrls())
        return false;
    const QString file = firstDroppedFile(mime, fileTypeName);
    if (file.isEmpty()) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Drags are accepted as a copy too, but only the drop event itself fills in the path.
    if (drop->type() == QEvent::Drop)
        path = file;
    return true;
}

} // namespace files

} // namespace platform
