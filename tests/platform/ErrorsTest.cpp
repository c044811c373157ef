/*
 * Checks platform::runHandler, which runs a handler and returns true when it finishes and false
 * when it throws. NilObjectError and OutOfBoundsError are shown as fixed messages, and
 * files::WriteError as a message naming the file and the reason. Any other exception, including a
 * thrown int, passes without a message. Shown messages are collected in seams.messages->shown from
 * the CoreTest fixture.
 */
#include "CoreSupport.h"

#include "platform/Errors.h"
#include "platform/Files.h"

#include <cerrno>
#include <functional>
#include <new>

namespace {

class RunHandlerTest : public CoreTest
{
};

struct HandlerCase
{
    const char* name;
    std::function<void()> handler;
    QStringList shown;
};

TEST_F(RunHandlerTest, TellsTheKnownErrorsAndPassesOthersSilently)
{
    const QString nilMessage = QStringLiteral(
        "A nil object exception error occured. Please report how this happened. Thanks, Orvel.");
    const QString boundsMessage = QStringLiteral(
        "An out of bounds exception error occured. Please report how this happened. Thanks, Orvel.");
    const HandlerCase cases[] = {
        {"nil object", [] { throw platform::NilObjectError(); }, {nilMessage}},
        {"a file that could not be read",
         [] { platform::files::readAll(QStringLiteral("/no/such/file")); },
         {nilMessage}},
        // A file that could not be written is no program error: it is told by name, with the reason.
        {"a save that names what it saves",
         [] {
             // With a subject set, the message starts with that subject and gives the reason for
             // ENOSPC in words instead of the nil-object message.
             platform::files::WriteError error(QStringLiteral("/home/anna/Easter.lst"), ENOSPC);
             error.setSubject(QStringLiteral("The meeting list"));
             throw error;
         },
         {QStringLiteral("The meeting list could not be written to the file \"/home/anna/Easter.lst\": the "
                         "disk is full.")}},
        {"a file that could not be written",
         [] {
             // Without a subject, the message starts with the file; the third argument does not
             // appear in the shown text.
             throw platform::files::WriteError(QStringLiteral("/home/anna/lyrics6.svd"), EACCES,
                                               "cannot create");
         },
         {QStringLiteral(
             "The file \"/home/anna/lyrics6.svd\" could not be written: you have no permission to "
             "write there.")}},
        {"out of bounds",
         [] { throw platform::OutOfBoundsError(QStringLiteral("index 5")); },
         {boundsMessage}},
        {"other run-time error", [] { throw std::runtime_error("other"); }, {}},
        {"no memory", [] { throw std::bad_alloc(); }, {}},
        {"not an exception class", [] { throw 42; }, {}},
    };
    for (const auto& c : cases) {
        // The list collects messages across calls, so it is cleared before each case to hold only
        // that handler's messages.
        seams.messages->shown.clear();
        EXPECT_FALSE(platform::runHandler(c.handler)) << c.name;
        EXPECT_EQ(seams.messages->shown, c.shown) << c.name;
    }
}

TEST_F(RunHandlerTest, AHandlerThatFinishesShowsNothing)
{
    bool ran = false;
    EXPECT_TRUE(platform::runHandler([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

} // namespace
