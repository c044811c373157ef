/*
 * Gives the program's two error kinds their user messages, and runs event handlers so that no
 * exception escapes them. A Telling guard counts while a message is on screen, both around the
 * unhandled-error event and in tellFailure, and errorBeingTold reads that count.
 */
#include "platform/Errors.h"

#include "platform/Files.h"
#include "platform/Seams.h"

#include <utility>

namespace platform {

NilObjectError::NilObjectError(const QString& what) : std::runtime_error(what.toStdString()) {}

OutOfBoundsError::OutOfBoundsError(const QString& what) : std::runtime_error(what.toStdString()) {}

const QString kNilObjectMessage =
    QStringLiteral("A nil object exception error occured. Please report how this happened. Thanks, Orvel.");
const QString kOutOfBoundsMessage = QStringLiteral(
    "An out of bounds exception error occured. Please report how this happened. Thanks, Orvel.");

namespace {
// It is a count, so overlapping messages keep it set until the last one closes.
int g_telling = 0; // messages of errors on screen
UnhandledErrorEvent g_event = nullptr;

struct Telling
{
    Telling() { ++g_telling; }
    ~Telling() { --g_telling; }
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;
};
} // namespace

bool errorBeingTold()
{
    return g_telling > 0;
}

std::optional<QString> errorMessage(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const files::WriteError& error) {
        return error.message(); // a full disk is no program error: told for what it is
    } catch (const NilObjectError&) {
        return kNilObjectMessage;
    } catch (const OutOfBoundsError&) {
        return kOutOfBoundsMessage;
    } catch (...) {
        // Other run-time errors pass without a message, as they always have.
    }
    return std::nullopt;
}

void tellFailure(const QString& text)
{
    const Telling telling;
    messages().show(text);
}

UnhandledErrorEvent setUnhandledErrorEvent(UnhandledErrorEvent event)
{
    // The previous event is returned so that a caller can put it back.
    return std::exchange(g_event, event);
}

bool runHandler(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        // With no event installed, the error is dropped. False is returned either way, whatever
        // the event answers.
        if (g_event) {
            const Telling telling;
            g_event(std::current_exception());
        }
    }
    return false;
}

} // namespace platform
