#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QDropEvent;
class QMimeData;

// Whole-file reads and writes. Every failure raises NilObjectError.
namespace files {

QByteArray readAll(const QString& path);
// The first bytes of a regular file, at most maxBytes: a file read only as far as its format can
// reach. Anything else (a folder, a pipe, a device) raises NilObjectError.
QByteArray readHead(const QString& path, qint64 maxBytes);

// Writes through a temporary file renamed into place: a failed write leaves the old file whole.
void writeAtomically(const QString& path, const QByteArray& bytes);

// The path ending in the extension (".lst"): added when the name does not end in it already,
// letter case ignored.
QString withExtension(const QString& path, const QString& extension);

// The name a save dialog settles on when its files carry an extension: each name the person
// chooses gets the extension when it lacks it, and a file of that final name is replaced only when
// the person agrees; otherwise the dialog is shown again with that name. `choose` shows the dialog
// (with the name last refused, empty at first) and returns the name chosen, or an empty text when
// cancelled. Empty when the person cancels.
QString finalSaveName(const std::function<QString(const QString& refused)>& choose, const QString& extension,
                      const std::function<bool(const QString& path)>& replaceAllowed);

// A file name made from data that cannot leave its folder: "/" and NUL become "-"; returns an
// empty text when the name is empty, "." or "..".
QString safeChildName(const QString& name);

// A dropped file is read only when it is a regular file of at most 1 MiB.
bool isReadableDrop(const QString& path);

// The first local file of a drop that is of the named file type and readable as a drop; empty
// when there is none.
QString firstDroppedFile(const QMimeData* mime, const QString& fileTypeName);

// Decides a drag or drop of files onto a text field. A drag of text itself is left to the field:
// false. Otherwise the event is accepted when it carries a readable file of the type and refused
// when not (a file is never dropped in as its name), and on the drop itself `path` is the file to
// read. Returns true.
bool takeFileDrop(QDropEvent* drop, const QString& fileTypeName, QString& path);
inline constexpr qint64 kMaxDropBytes = 1024 * 1024;

} // namespace files
