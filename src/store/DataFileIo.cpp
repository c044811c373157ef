#include "store/DataFileIo.h"

#include "platform/AppFolder.h"
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace datafiles {

namespace {
// Full paths, so that a change of application folder (tests) never confuses two files.
QSet<QString>& unreadable()
{
    static QSet<QString> paths;
    return paths;
}

// As files::writeAtomically, but unbuffered: through a buffer, a write cut short by a full disk
// is not reported, and the shortened file would be renamed into place.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw NilObjectError(QStringLiteral("cannot write ") + path);
}

void copyAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    const QString aside = path + QStringLiteral(".unreadable");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            writeWhole(aside, bytes);
            return;
        }
    }
    // A file that cannot even be read is moved aside whole; the write puts a new one in its place.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(path).toStdString(), QFile::encodeName(aside).toStdString(),
                            error);
    if (error)
        throw NilObjectError(QStringLiteral("cannot keep ") + path);
}
} // namespace

void noteUnreadable(const QString& name)
{
    unreadable().insert(AppFolder::child(name));
}

bool isNotedUnreadable(const QString& name)
{
    return unreadable().contains(AppFolder::child(name));
}

QByteArray read(const QString& name)
{
    return files::readAll(AppFolder::child(name));
}

void write(const QString& name, const QByteArray& bytes)
{
    const QString path = AppFolder::child(name);
    if (unreadable().contains(path)) {
        copyAside(path);
        unreadable().remove(path);
    }
    writeWhole(path, bytes);
}

std::vector<QByteArrayView> splitLines(const QByteArray& bytes)
{
    std::vector<QByteArrayView> lines;
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    if (size == 0)
        return lines;
    const bool lf = std::memchr(data, '\n', size_t(size)) != nullptr;
    const char sep = lf ? '\n' : '\r';
    qsizetype start = 0;
    while (start < size) {
        const void* hit = std::memchr(data + start, sep, size_t(size - start));
        const qsizetype end = hit ? static_cast<const char*>(hit) - data : size;
        qsizetype lineEnd = end;
        if (hit && lf && lineEnd > start && data[lineEnd - 1] == '\r')
            --lineEnd;
        lines.emplace_back(data + start, lineEnd - start);
        start = end + 1;
    }
    return lines;
}

void damaged(const QString& name, const char* what)
{
    throw NilObjectError(QStringLiteral("damaged file ") + name + QStringLiteral(": ") + QLatin1String(what));
}

} // namespace datafiles
