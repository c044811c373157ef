#pragma once

#include <QString>

class QDropEvent;
class QMimeData;

namespace platform {

// Files dropped onto the program's fields, read as platform/Files.h reads a drop.
namespace files {

// The first local file of a drop that is of the named file type and readable as a drop; empty
// when there is none.
QString firstDroppedFile(const QMimeData* mime, const QString& fileTypeName);

// Decides a drag or drop of files onto a text field. A drag of text itself is left to the field:
// false. Otherwise the event is accepted when it carries a readable file of the type and refused
// when not (a file is never dropped in as its name), and on the drop itself `path` is the file to
// read. Returns true.
bool takeFileDrop(QDropEvent* drop, const QString& fileTypeName, QString& path);

} // namespace files

} // namespace platform
