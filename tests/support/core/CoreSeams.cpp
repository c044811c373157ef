#include "CoreSeams.h"

ScopedCoreSeams::ScopedCoreSeams()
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

ScopedCoreSeams::~ScopedCoreSeams()
{
    platform::install(std::unique_ptr<platform::Messages>());
    platform::install(std::unique_ptr<platform::RandomSource>());
    platform::install(std::unique_ptr<platform::Clock>());
}
