#include "CoreSeams.h"

#include <optional>

namespace {
bool standInErrorEvent(std::exception_ptr error)
{
    ++ScopedCoreSeams::standInErrors;
    if (const std::optional<QString> message = platform::errorMessage(error))
        platform::messages().show(*message);
    return true;
}
} // namespace

ScopedCoreSeams::ScopedCoreSeams()
    : m_previousErrorEvent(platform::setUnhandledErrorEvent(&standInErrorEvent))
{
    auto m = std::make_unique<TestMessages>();
    messages = m.get();
    platform::install(std::move(m));
    auto r = std::make_unique<TestRandom>();
    random = r.get();
    platform::install(std::move(r));
    auto c = std::make_unique<TestClock>();
    clock = c.get();
    platform::install(std::move(c));
}

void ScopedCoreSeams::dropCallbacks()
{
    // The installed seam is compared by address before the pointer is used, because a test that
    // installed another messages seam has left this pointer to a destroyed double.
    if (&platform::messages() == messages)
        messages->onShow = nullptr;
}

ScopedCoreSeams::~ScopedCoreSeams()
{
    platform::install(std::unique_ptr<platform::Messages>());
    platform::install(std::unique_ptr<platform::RandomSource>());
    platform::install(std::unique_ptr<platform::Clock>());
    platform::setUnhandledErrorEvent(m_previousErrorEvent);
}
