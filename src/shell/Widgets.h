#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace shell {

// The controls every window is built from, named (objectName) and placed as the window's layout
// gives them. A font name is the program's own ("Times", "System"); an empty name keeps the
// application font, and a size of 0 is the system size (12).
namespace widgets {

// A label of plain text: data shown in a label is never read as markup.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& at,
              const QString& font = {}, int size = 0);

// The same, for fixed lines that its box is too short for at the font's own line height: they are
// drawn closer, or smaller, so that no letter is cut off (FittedLabel).
QLabel* fittedLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at,
                    const QString& font = {}, int size = 0);

// A push button that never becomes the default button by taking the focus, so Return in a field
// does not press it. Its caption is drawn whole in its box whatever the system font's size
// (FittedButton).
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& at,
                    const QString& font = {}, int size = 0);

QLineEdit* lineEdit(QWidget* parent, const QString& name, const QRect& at, const QString& font = {},
                    int size = 0);

// A frame behind the controls it surrounds.
QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& caption, const QRect& at,
                    const QString& font = {}, int size = 0);

void setFont(QWidget* w, const QString& font, int size, bool underline = false);

// Colours fixed by a window's layout. A colour is read against a partner (a text against its
// background), and where one of the two is fixed the other is fixed with it, so that no desktop
// theme, light or dark, puts white text on a white field or black text on dark grey.
void setTextColour(QWidget* w, const QColor& colour); // a label's text (WindowText)
QColor textColour(const QWidget* w);
// An edit field's background (Base); its text takes the colour that reads on it, unless the
// window fixed that too.
void setBaseColour(QWidget* w, const QColor& colour);
// A window's, panel's or canvas's back colour; the texts laid on it take the colour that reads on
// it when the window is shown (keepReadable), unless the window fixed that too.
void setBackColour(QWidget* w, const QColor& colour);

// Black on light colours, white on dark ones: whichever reads better.
QColor readableOn(const QColor& background);
// How well one colour reads on another: 1 (not at all) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);

// The back colour of the frame the windows were laid out on.
inline const QColor kFrameColour{236, 236, 236};

// Fixes the partner of every colour the window and its controls fix, however the colour was set:
// an edit field's text and background, and the text of a label, check box, radio button or group
// box laid on a painted back colour; a window whose own texts have fixed colours takes the light
// frame they were chosen for, with dark text. The window base runs it whenever a window is shown.
void keepReadable(QWidget* window);

} // namespace widgets

} // namespace shell
