#include "shell/Widgets.h"

#include "platform/Fonts.h"
#include "shell/FittedLabel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    auto* b = new QPushButton(caption, parent);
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
    QFont f = fonts::widgetFont(font, size);
    f.setUnderline(underline);
    w->setFont(f);
}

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
}

void setBackColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace widgets
