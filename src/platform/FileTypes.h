#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// A file type as the program registers it: kept as data, with the Mac type and creator codes
// carried along though this platform has no use for them.
struct FileType
{
    QString Name;
    QString Extensions; // separated by ";"; an entry without a leading dot is a whole file name
    QString MacType;
    QString MacCreator;
    QString Description; // what a file dialog calls files of the type ("Selvane files")

    QStringList extensionList() const;
    bool matches(const QString& fileName) const; // letter case ignored
    QStringList dialogPatterns() const;          // "*.lst", or a whole name, as a file dialog shows them
};

class FileTypes
{
public:
    static void registerType(const FileType& type);   // replaces a type of the same name
    static const FileType* find(const QString& name); // letter case ignored; nullptr when unknown
    static void clear();

private:
    static std::vector<FileType>& registry();
};

} // namespace platform
