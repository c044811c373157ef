#pragma once

#include <QString>
#include <exception>
#include <functional>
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

// Tells the user of an error that left a handler: a message for the two kinds the program knows;
// any other kind passes silently.
void reportError(std::exception_ptr error);

// While the message of an error is on screen. The message box takes the activation from the
// window whose handler failed; what that window does on losing it (a save that would fail again)
// waits for its next way out, so one failure is told once.
bool errorBeingTold();

// Runs one event handler. An error that escapes it never crosses Qt code: the two kinds the
// program knows are told to the user, anything else passes silently. Returns true when the
// handler finished without an error.
bool runHandler(const std::function<void()>& handler);

} // namespace platform
