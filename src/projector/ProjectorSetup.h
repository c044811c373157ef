#pragma once

#include <QStringList>

namespace SVmodule {
// Appends the items of the folder "Images" beside the program to the desk's backdrop list, then
// hides the desk and the output window. Without that folder it does nothing at all.
void loadimages();
// Appends every installed font to the desk's font list, behind its own four rows.
void getfonts();
} // namespace SVmodule
namespace projector {

// namespace SVmodule

QStringList installedFonts();

} // namespace projector
