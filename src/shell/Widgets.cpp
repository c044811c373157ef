#include "shell/Widgets.h"

#include "platformgui/Fonts.h"
#include "shell/FittedLabel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace shell {

namespace widgets {

namespace {
template <class W> W* place(W* w, const QString& name, const QRect& at, const QString& font, int size)
{
    w->setObjectName(name);
    if (!font.isEmpty())
        setFont(w, font, size);
    w->setGeometry(at);
    return w;
}
} // namespace

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& at, const QString& font,
              int size)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return place(l, name, at, font, size);
}

QLabel* fittedLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at,
                    const QString& font, int size)
{
    auto* l = new FittedLabel(parent);
    l->setText(text);
    return place(l, name, at, font, size);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& at,
                    const QString& font, int size)
{
    auto* b = new FittedButton(caption, parent);
    b->setAutoDefault(false);
    return place(b, name, at, font, size);
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, const QRect& at, const QString& font, int size)
{
    return place(new QLineEdit(parent), name, at, font, size);
}

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& caption, const QRect& at,
                    const QString& font, int size)
{
    auto* g = place(new QGroupBox(caption, parent), name, at, font, size);
    g->lower();
    return g;
}

void setFont(QWidget* w, const QString& font, int size, bool underline)
{
    QFont f = platform::fonts::widgetFont(font, size);
    f.setUnderline(underline);
    w->setFont(f);
}

namespace {

constexpr double kReadable = 4.5; // the least contrast of a text with what it is drawn on

bool isSet(const QWidget* w, QPalette::ColorRole role)
{
    return w->palette().isBrushSet(QPalette::Active, role);
}

// A role fixed in every state; a disabled control shows it halfway to its background.
void fix(QWidget* w, QPalette::ColorRole role, const QColor& colour, const QColor& background)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
    p.setColor(QPalette::Disabled, role,
               QColor((colour.red() + background.red()) / 2, (colour.green() + background.green()) / 2,
                      (colour.blue() + background.blue()) / 2));
    w->setPalette(p);
}

// A fixed colour and its partner: the partner is fixed too when the window left it to the theme.
void fixPartner(QWidget* w, QPalette::ColorRole fixed, QPalette::ColorRole partner)
{
    if (isSet(w, fixed) && !isSet(w, partner)) {
        const QColor colour = w->palette().color(QPalette::Active, fixed);
        fix(w, partner, readableOn(colour), colour);
    }
}

// The widget whose back shows behind `w`: `w` itself or a parent when it paints its back, else a
// panel below it among its siblings that covers it (the program's windows lay controls over
// painted rectangles), else the window.
const QWidget* paintedBehind(const QWidget* w)
{
    for (const QWidget* x = w;; x = x->parentWidget()) {
        if (x->isWindow() || x->autoFillBackground())
            return x;
        const QObjectList& siblings = x->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(x)) - 1; i >= 0; --i) {
            const auto* s = qobject_cast<const QWidget*>(siblings.at(i));
            if (s && !s->isWindow() && !s->isHidden() && s->autoFillBackground() &&
                s->geometry().contains(x->geometry()))
                return s;
        }
    }
}

// The colour roles a control's own text is drawn in on what lies behind it, none for a control
// that draws its text on a face of its own (a button, a field). A group box's caption is drawn in
// the fields' text colour by some styles and in the window's text colour by others (Fusion), so
// both are its caption's.
QList<QPalette::ColorRole> rolesOnBack(const QWidget* w)
{
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
        qobject_cast<const QRadioButton*>(w))
        return {QPalette::WindowText};
    if (qobject_cast<const QGroupBox*>(w))
        return {QPalette::WindowText, QPalette::Text};
    return {};
}

double luminance(const QColor& c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

void setBaseColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
    fixPartner(w, QPalette::Base, QPalette::Text);
}

void setBackColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor readableOn(const QColor& background)
{
    return contrast(background, Qt::black) >= contrast(background, Qt::white) ? QColor(Qt::black)
                                                                              : QColor(Qt::white);
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void keepReadable(QWidget* window)
{
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.removeIf([window](const QWidget* w) { return w->window() != window; }); // its menus
    // A window whose own texts have fixed colours shows the light frame they were chosen for.
    bool textOnFrame = false;
    for (QWidget* w : controls) {
        fixPartner(w, QPalette::Base, QPalette::Text);
        fixPartner(w, QPalette::Text, QPalette::Base);
        if (isSet(w, QPalette::WindowText) && paintedBehind(w) == window)
            textOnFrame = true;
    }
    if (textOnFrame && !isSet(window, QPalette::Window)) {
        QPalette p = window->palette();
        p.setColor(QPalette::Window, kFrameColour);
        window->setPalette(p);
        fix(window, QPalette::WindowText, readableOn(kFrameColour), kFrameColour);
        // A menu bar draws its items in the buttons' text colour on the frame, and its overflow
        // button as a button: both take the frame's colours.
        for (QMenuBar* bar : window->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) {
            fix(bar, QPalette::ButtonText, readableOn(kFrameColour), kFrameColour);
            fix(bar, QPalette::Button, kFrameColour, kFrameColour);
        }
    }
    // A button or a pop-up draws its marks (arrows) in the window's text colour under some styles
    // (Fusion), on a face of the buttons' colour: where the window's text colour was fixed for the
    // frame and the face is the theme's, the marks take the colour that reads on the face.
    for (QWidget* w : controls) {
        const bool face = qobject_cast<const QComboBox*>(w) ||
                          (qobject_cast<const QAbstractButton*>(w) && rolesOnBack(w).isEmpty());
        if (!face || isSet(w, QPalette::WindowText))
            continue;
        const QColor button = w->palette().color(QPalette::Active, QPalette::Button);
        if (contrast(w->palette().color(QPalette::Active, QPalette::WindowText), button) < kReadable)
            fix(w, QPalette::WindowText, readableOn(button), button);
    }
    // A text on a fixed back colour (a painted panel, or the fixed frame) takes the colour that
    // reads on it, unless the window fixed that too; a colour the window fixed for one of a
    // caption's roles holds for the other. Where the fields' text colour is fixed for a group
    // box's caption, the fields in the box take the background that reads under it.
    for (QWidget* w : controls) {
        const QList<QPalette::ColorRole> roles = rolesOnBack(w);
        const auto setHere = [w](QPalette::ColorRole role) { return isSet(w, role); };
        if (std::all_of(roles.begin(), roles.end(), setHere))
            continue; // no text on a back colour, or the window fixed all of it
        const auto given = std::find_if(roles.begin(), roles.end(), setHere);
        const QWidget* back = paintedBehind(w);
        if (given == roles.end() && !isSet(back, QPalette::Window))
            continue; // the theme's own
        const QColor backColour = back->palette().color(QPalette::Active, QPalette::Window);
        const QColor text =
            given != roles.end() ? w->palette().color(QPalette::Active, *given) : readableOn(backColour);
        for (QPalette::ColorRole role : roles)
            if (!isSet(w, role))
                fix(w, role, text, backColour);
        if (roles.contains(QPalette::Text))
            fix(w, QPalette::Base, readableOn(text), text);
    }
}

} // namespace widgets

} // namespace shell
