#pragma once

#include <QStringList>

namespace SVmodule {
// Appends the items of the folder "Images" beside the program to the desk's backdrop list, then
// hides the desk and the output window. Without that folder it does nothing at all.
void loadimages();
// Appends the installed fonts but the first to the desk's font list.
void getfonts();
} // namespace SVmodule

namespace projector {
QStringList imageNames(); // the items of "Images", in the folder's order
QStringList installedFonts();
} // namespace projector
