#pragma once

#include <QString>

class QWidget;

namespace shell {

// The names a screen reader speaks for a window's controls. A control that shows no caption of its
// own is named after the label the window places beside it (to its left on the same row, or just
// above it), else after the group box around it, else, for a list, after its heading; a radio
// button is named after its group as well as its own caption ("Paper size: UK A4"), since a caption
// such as "on" says nothing alone. A name the window gives a control itself is kept. A pop-up list
// is told by that name too, with the row chosen as its value, and the label beside it is its label.
namespace controlnames {

// Every pop-up list made from now on is told to screen readers by its name, with the row chosen as
// its value. The window base calls it as a window is made, before the window builds its controls,
// so that no pop-up list of a window is ever told another way; after the first call it does nothing.
void installPopupFactory();

// Names every control of the window as it stands now; the window base runs it whenever a window
// is shown or activated and whenever the keyboard focus moves, so names follow captions that
// change.
void nameControls(QWidget* window);

// A word added to the name found for the control: which of two step buttons beside one caption it
// is ("Text Size: smaller").
void setNameSuffix(QWidget* control, const QString& suffix);

// A caption as a screen reader should speak it: the "&" that marks a shortcut letter removed.
QString plainCaption(const QString& caption);

} // namespace controlnames

} // namespace shell
