#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace platform {

// A missing object: a file that cannot be opened, created or read, or a damaged file.
class NilObjectError : public std::runtime_error
{
public:
    explicit NilObjectError(const QString& what = QStringLiteral("nil object"));
};

// An index outside a table's bounds.
class OutOfBoundsError : public std::runtime_error
{
public:
    explicit OutOfBoundsError(const QString& what = QStringLiteral("out of bounds"));
};

extern const QString kNilObjectMessage;
extern const QString kOutOfBoundsMessage;

// The message for an error of the two kinds the program knows; nothing for any other kind. A file
// that could not be written is told by its name and the reason (files::WriteError::message).
std::optional<QString> errorMessage(std::exception_ptr error);

// What receives an error that left a handler: the application's own event, which tells the user
// and reports the error as handled. Installing one returns the one it replaces; with none
// installed, an error passes silently.
using UnhandledErrorEvent = bool (*)(std::exception_ptr error);
UnhandledErrorEvent setUnhandledErrorEvent(UnhandledErrorEvent event);

// While the message of an error is on screen. The message box takes the activation from the
// window whose handler failed; what that window does on losing it (a save that would fail again)
// waits for its next way out, so one failure is told once.
bool errorBeingTold();

// Shows the message of a failure that raised no error (a file written whose keeping the disk could
// not confirm) as an error's message is shown: errorBeingTold() while it is on screen.
void tellFailure(const QString& text);

// Runs one event handler. An error that escapes it never crosses Qt code: it goes to the
// unhandled-error event, and the handler goes no further. Returns true when the handler finished
// without an error.
bool runHandler(const std::function<void()>& handler);

} // namespace platform
