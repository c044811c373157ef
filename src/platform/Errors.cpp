#include "platform/Errors.h"

#include "platform/Seams.h"

namespace platform {

NilObjectError::NilObjectError(const QString& what) : std::runtime_error(what.toStdString()) {}

OutOfBoundsError::OutOfBoundsError(const QString& what) : std::runtime_error(what.toStdString()) {}

const QString kNilObjectMessage =
    QStringLiteral("A nil object exception error occured. Please report how this happened. Thanks, Orvel.");
const QString kOutOfBoundsMessage = QStringLiteral(
    "An out of bounds exception error occured. Please report how this happened. Thanks, Orvel.");

namespace {
int g_telling = 0; // messages of errors on screen
} // namespace

bool errorBeingTold()
{
    return g_telling > 0;
}

void reportError(std::exception_ptr error)
{
    struct Telling
    {
        Telling() { ++g_telling; }
        ~Telling() { --g_telling; }
    } telling;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const NilObjectError&) {
        messages().show(kNilObjectMessage);
    } catch (const OutOfBoundsError&) {
        messages().show(kOutOfBoundsMessage);
    } catch (...) {
        // Other run-time errors pass without a message, as they always have.
    }
}

bool runHandler(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        reportError(std::current_exception());
    }
    return false;
}

} // namespace platform
