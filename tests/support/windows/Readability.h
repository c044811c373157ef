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

// The colour a control's text is drawn in and the colour it is drawn on, as the style draws them
// (a label's text on whatever is painted behind it, a field's text on its background, a button's
// caption on the button); nothing for a control that shows no text of its own.
struct TextColours
{
    QColor text;
    QColor back;
};
std::optional<TextColours> textColours(const QWidget* w);
