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

// The slot of a seam, made on first use and never destroyed: it outlives every static object of the
// program, so that what is let go as the program ends (a library that still holds its song file)
// still reaches the seam.
template <class T, class Real> SeamSlot<T, Real>& seamSlot()
{
    static auto* const slot = new SeamSlot<T, Real>;
    return *slot;
}

} // namespace platform
