#pragma once

#include "platform/Errors.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <stdexcept>

namespace store {

// Data files that could not be read for a reason other than damage in them: no memory to hold
// them, or an error on the way. Such a file is left exactly as it is, and nothing writes over it or
// over the files its data is saved to (its current format and its backup) until the program starts
// again and reads it afresh: what is in memory is not what the file holds, and saving it would put
// an empty or old library in place of the person's. A damaged file goes the other way: it is kept
// aside as "NAME.unreadable" before it is first written over (datafiles::noteUnreadable).
namespace heldfiles {

// A read that failed and held its files. Its message tells the person, in plain words; it is no
// nil-object error, so the handler of unhandled errors passes it without a message of its own.
class HeldFileError : public std::runtime_error
{
public:
    explicit HeldFileError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Holds `name`, the file whose reading failed, and `savedTo`, the files of the application's
// folder its data is written to, for the rest of the run; raises HeldFileError.
[[noreturn]] void hold(const QString& name, const QStringList& savedTo, std::exception_ptr failure);

// Called as the reading of a data file starts: the test fault, when one is set (setReadFault).
void readStarts(const QString& name);

// Runs `reading`, the reading of the data file `name`. A NilObjectError (a damaged file, or one
// that cannot be opened) travels on as it is; any other failure holds `name` and `savedTo` (hold).
template <typename Reading> auto read(const QString& name, const QStringList& savedTo, Reading&& reading)
{
    try {
        readStarts(name);
        return reading();
    } catch (const platform::NilObjectError&) {
        throw;
    } catch (...) {
        hold(name, savedTo, std::current_exception());
    }
}

// Runs `load`, which reads a data file through read(): true, or false with the person told why
// the read held its files.
bool loadOrTell(const std::function<void()>& load);

bool isHeld(const QString& name);

// Asked by every writer of a data file before it writes: false when the file is held, with the
// person told that nothing was saved and why (not again while that message is on screen, which
// takes the activation from the window that was saving).
bool mayWrite(const QString& name);

// Every file free again, as when the program starts.
void forget();

// For tests: called with a data file's name as its reading starts; what it throws fails the read
// there, as running out of memory or an error on the way would. Empty: nothing is done.
void setReadFault(std::function<void(const QString& name)> fault);

} // namespace heldfiles

} // namespace store
