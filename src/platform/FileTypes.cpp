/*
 * Keeps registered file types in one list for the whole process and matches file names against
 * their extensions. Names stay unique, letter case ignored, because registering a known name
 * overwrites that entry in place.
 */
#include "platform/FileTypes.h"

namespace platform {

QStringList FileType::extensionList() const
{
    // Empty entries from a stray or trailing ";" are dropped.
    return Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool FileType::matches(const QString& fileName) const
{
    for (const QString& ext : extensionList()) {
        if (ext.startsWith(QLatin1Char('.'))) {
            if (fileName.endsWith(ext, Qt::CaseInsensitive))
                return true;
        } else if (fileName.compare(ext, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QStringList FileType::dialogPatterns() const
{
    QStringList patterns;
    for (const QString& ext : extensionList())
        patterns.append(ext.startsWith(QLatin1Char('.')) ? QLatin1Char('*') + ext : ext);
    return patterns;
}

std::vector<FileType>& FileTypes::registry()
{
    static std::vector<FileType> types;
    return types;
}

void FileTypes::registerType(const FileType& type)
{
    auto& types = registry();
    for (auto& t : types) {
        if (t.Name.compare(type.Name, Qt::CaseInsensitive) == 0) {
            t = type;
            return;
        }
    }
    types.push_back(type);
}

// The pointer points into the vector, so a later push_back in registerType or a clear() can leave
// it dangling.
const FileType* FileTypes::find(const QString& name)
{
    for (const auto& t : registry()) {
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

void FileTypes::clear()
{
    registry().clear();
}

} // namespace platform
