#pragma once

#include "FuzzTarget.h"

#include <functional>

namespace platform {
class TextTable2;
}

// The checks every data file of the program gets, whatever its layout.
namespace fuzz {

// A table's bounds, then every cell record by record.
QStringList cells(const platform::TextTable2& table);

// A data file, the routines that read and write it, and what they touch in memory.
struct DataFile
{
    QString name; // the file the input becomes
    std::function<void()> load;
    std::function<void()> save;
    std::function<void()> fillKnown;     // known data in memory, as before the read
    std::function<QStringList()> memory; // everything the read may change
    std::function<QStringList()> data;   // what a save keeps
    std::function<bool()> holdsTogether; // the data read agrees with its own counts
    // What a save keeps of the data read: the layout's own limits (a text of a binary file cut to
    // 255 bytes, a single-line field without line ends). A second save keeps all.
    std::function<QStringList(const QStringList&)> kept;
    // The layout holds texts of at most 255 bytes: a save that shortens any keeps the file as read.
    bool shortensTexts = false;
};

// Every text as a binary file keeps it: cut to 255 bytes of UTF-8 at a character boundary.
QStringList asBinaryTexts(const QStringList& texts);

// A damaged file leaves memory exactly as it was; data read well saves, and reads back the same.
// Where the save shortened texts, the file as it was read is kept beside it.
void checkReadAndSaveBack(const QByteArray& input, const DataFile& file);

// A save said, in one message, that it shortened texts exactly when the data it saved (`read`) held
// texts longer than the layout keeps (`kept` differs). `messages` is how many were shown before it.
void checkToldOfShortened(const QStringList& read, const QStringList& kept, qsizetype messages);
// The same, and a save that shortened texts read from a file kept that file, as it was read, beside
// the new one; one that shortened nothing kept nothing.
void checkShortenedKept(const QString& name, const QByteArray& asRead, const QStringList& read,
                        const QStringList& kept, qsizetype messages);

// Every file of the folder removed, for a second reading of the same input.
void emptyFolder();

} // namespace fuzz
