#pragma once

#include <QColor>
#include <QPalette>
#include <optional>

class QApplication;
class QWidget;

// A dark desktop theme, as a person may choose one: light text on dark grey windows and fields.
QPalette darkPalette();
// The light theme the style offers by itself.
QPalette lightPalette();

// Puts a palette on the whole application for its lifetime, and the one before back after.
class ScopedPalette
{
public:
    explicit ScopedPalette(const QPalette& palette);
    ~ScopedPalette();
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    QPalette m_before;
};

// The colour a control's text is drawn in and the colour it is drawn on, read from the window's
// pixels where the control draws its text, as a screenshot shows them (a label's text on whatever
// is painted behind it, a field's text on its background, a button's caption on the button, a
// group box's caption on what lies under the box): the pixel halfway in brightness is the back,
// and the pixel that stands out from it most is the text. Nothing for a control that shows no
// text of its own, or is disabled (the theme dims those as it will).
struct TextColours
{
    QColor text;
    QColor back;
};
std::optional<TextColours> textColours(const QWidget* w);

// Where a control draws its own text, in its own coordinates; nothing when it draws none.
std::optional<QRect> textBox(const QWidget* w);
// The colours read from the window's pixels in a box of the control (its own coordinates), as
// textColours reads them, whether the control is enabled or not.
std::optional<TextColours> coloursDrawn(const QWidget* w, const QRect& box);

// The least contrast a control's text needs on what it is drawn on: 4.5 to 1 for a text, 3 to 1
// for a mark that is no text (a button's arrow).
double leastContrast(const QWidget* w);
