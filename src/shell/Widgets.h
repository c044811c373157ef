#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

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
// does not press it.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& at,
                    const QString& font = {}, int size = 0);

QLineEdit* lineEdit(QWidget* parent, const QString& name, const QRect& at, const QString& font = {},
                    int size = 0);

// A frame behind the controls it surrounds.
QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& caption, const QRect& at,
                    const QString& font = {}, int size = 0);

void setFont(QWidget* w, const QString& font, int size, bool underline = false);
void setTextColour(QWidget* w, const QColor& colour); // a label's text (WindowText)
QColor textColour(const QWidget* w);
void setBaseColour(QWidget* w, const QColor& colour); // an edit field's background (Base)
void setBackColour(QWidget* w, const QColor& colour); // a window's or canvas's back colour

} // namespace widgets
