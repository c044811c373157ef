#include "CoreSupport.h"

#include "platform/Errors.h"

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

TEST_F(RunHandlerTest, TellsTheTwoKnownErrorsAndPassesOthersSilently)
{
    const QString nilMessage = QStringLiteral(
        "A nil object exception error occured. Please report how this happened. Thanks, Orvel.");
    const QString boundsMessage = QStringLiteral(
        "An out of bounds exception error occured. Please report how this happened. Thanks, Orvel.");
    const HandlerCase cases[] = {
        {"nil object", [] { throw platform::NilObjectError(); }, {nilMessage}},
        {"out of bounds",
         [] { throw platform::OutOfBoundsError(QStringLiteral("index 5")); },
         {boundsMessage}},
        {"other run-time error", [] { throw std::runtime_error("other"); }, {}},
        {"no memory", [] { throw std::bad_alloc(); }, {}},
        {"not an exception class", [] { throw 42; }, {}},
    };
    for (const auto& c : cases) {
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
