#include "platform/Files.h"

#include "platform/Errors.h"
#include "platform/FileTypes.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QUrl>

namespace files {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw NilObjectError(QStringLiteral("cannot open ") + path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw NilObjectError(QStringLiteral("cannot read ") + path);
    return bytes;
}

QByteArray readHead(const QString& path, qint64 maxBytes)
{
    // Only a regular file: opening a pipe would wait for a writer, and a device may never end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw NilObjectError(QStringLiteral("cannot open ") + path);
    QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw NilObjectError(QStringLiteral("cannot read ") + path);
    return bytes;
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    // Unbuffered: through Qt's buffer a write cut short by a full disk goes unreported, and the
    // shortened file would be renamed into place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw NilObjectError(QStringLiteral("cannot write ") + path);
}

QString withExtension(const QString& path, const QString& extension)
{
    if (path.endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension;
}

QString finalSaveName(const std::function<QString(const QString& refused)>& choose, const QString& extension,
                      const std::function<bool(const QString& path)>& replaceAllowed)
{
    QString refused;
    for (;;) {
        const QString chosen = choose(refused);
        if (chosen.isEmpty())
            return {};
        const QString path = withExtension(chosen, extension);
        if (!QFileInfo::exists(path) || replaceAllowed(path))
            return path;
        refused = path;
    }
}

QString safeChildName(const QString& name)
{
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('-'));
    safe.replace(QChar(0), QLatin1Char('-'));
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return {};
    return safe;
}

bool isReadableDrop(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() <= kMaxDropBytes;
}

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
    if (drop->type() == QEvent::Drop)
        path = file;
    return true;
}

} // namespace files
