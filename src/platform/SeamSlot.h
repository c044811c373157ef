#pragma once

#include <memory>

namespace platform {

// Where one seam lives: the installed one, or the real one made at first use.
template <class T, class Real> struct SeamSlot
{
    std::unique_ptr<T> seam;
    T& get()
    {
        if (!seam)
            seam = std::make_unique<Real>();
        return *seam;
    }
};

} // namespace platform
