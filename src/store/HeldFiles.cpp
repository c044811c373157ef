/*
 * Remembers, by absolute path, the data files that stay untouched after one of them failed to
 * read, and blocks writes to them until the program starts again. A failed read calls hold(),
 * which puts the same Held record under the key of every file in the set and then throws
 * HeldFileError. loadOrTell() catches that error and shows its message. Each later save asks
 * mayWrite() first. forget() empties the set, and readStarts() runs the hook that setReadFault()
 * installed, if any.
 */
#include "store/HeldFiles.h"

#include "platform/AppFolder.h"
#include "platform/Files.h"
#include "platform/Seams.h"

#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <new>

namespace store {

namespace heldfiles {

namespace {

// One record per failure, copied under each of its names, so any file of the set finds the whole
// set.
struct Held
{
    QString readFile;  // the file whose reading failed
    QString reason;    // why, in plain words
    QStringList names; // every file held with it, the read one first
};

// By full path, as the application's folder names them now.
QHash<QString, Held>& held()
{
    static QHash<QString, Held> files;
    return files;
}

QString keyOf(const QString& name)
{
    // The key follows the folder as AppFolder names it at the time of the call, so an entry
    // matches only while the folder is the same.
    return QFileInfo(platform::AppFolder::child(name)).absoluteFilePath();
}

std::function<void(const QString&)>& readFault()
{
    // Empty unless setReadFault() set it, and readStarts() calls it only then.
    static std::function<void(const QString&)> fault;
    return fault;
}

QString reasonOf(std::exception_ptr failure)
{
    try {
        // Rethrown only to learn its type: bad_alloc gets its own words, and any other exception
        // gets the general ones.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("there was not enough memory to hold it");
    } catch (...) {
        return QStringLiteral("an error stopped the reading");
    }
}

// "a", "a" or "b", "a", "b" or "c"
QString namesOf(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    // This is only called with a Held's names, which always start with the read file, so there is
    // a last one to take.
    const QString last = quoted.takeLast();
    return quoted.isEmpty() ? last : quoted.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

HeldFileError::HeldFileError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

// For example, hold("a", {"b", "a"}) holds a and b, and the message names "a" or "b".
void hold(const QString& name, const QStringList& savedTo, std::exception_ptr failure)
{
    Held h{name, reasonOf(failure), {name}};
    for (const QString& other : savedTo)
        if (!h.names.contains(other))
            h.names.append(other);
    for (const QString& file : h.names)
        held().insert(keyOf(file), h);
    // It always throws, and only after every name is in held(), so a caller that catches this
    // already finds each file blocked.
    throw HeldFileError(
        QStringLiteral("\"%1\" could not be read: %2.\nIt is left as it is: until Selvane starts "
                       "again it writes nothing to %3, so nothing in it is lost. Close other "
                       "programs, then quit Selvane and start it again.")
            .arg(name, h.reason, namesOf(h.names)));
}

void readStarts(const QString& name)
{
    if (readFault())
        readFault()(name);
}

// Only HeldFileError is caught and shown; any other exception travels on.
bool loadOrTell(const std::function<void()>& load)
{
    try {
        load();
        return true;
    } catch (const HeldFileError& error) {
        platform::messages().show(error.message());
        return false;
    }
}

bool isHeld(const QString& name)
{
    return held().contains(keyOf(name));
}

bool mayWrite(const QString& name)
{
    const auto found = held().constFind(keyOf(name));
    if (found == held().cend())
        return true;
    // A call made while the message is being shown returns false without a second message; the
    // guard resets the flag even when show() throws.
    static bool telling = false;
    if (telling)
        return false;
    telling = true;
    const auto told = qScopeGuard([] { telling = false; });
    const Held& h = *found;
    const QString what =
        h.readFile == name ? QStringLiteral("it") : QLatin1Char('"') + h.readFile + QLatin1Char('"');
    platform::messages().show(
        QStringLiteral("Nothing was saved to \"%1\": %2 could not be read (%3), so until "
                       "Selvane starts again it writes nothing to %4. Quit Selvane and "
                       "start it again to read it.")
            .arg(name, what, h.reason, namesOf(h.names)));
    return false;
}

void forget()
{
    // Only the held files are cleared; a read fault set by setReadFault() stays.
    held().clear();
}

void setReadFault(std::function<void(const QString& name)> fault)
{
    // Replaces any earlier hook; an empty function turns it off.
    readFault() = std::move(fault);
}

} // namespace heldfiles

} // namespace store
