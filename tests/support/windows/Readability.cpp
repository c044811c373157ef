#include "Readability.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>

QPalette darkPalette()
{
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xf0, 0xf0, 0xf0),
        disabled(0x7f, 0x7f, 0x7f);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

QPalette lightPalette()
{
    return QApplication::style()->standardPalette();
}

ScopedPalette::ScopedPalette(const QPalette& palette) : m_before(QApplication::palette())
{
    QApplication::setPalette(palette);
}

ScopedPalette::~ScopedPalette()
{
    QApplication::setPalette(m_before);
}

namespace {

QPalette::ColorGroup groupOf(const QWidget* w)
{
    return w->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

QColor colour(const QWidget* w, QPalette::ColorRole role)
{
    return w->palette().color(groupOf(w), role);
}

// What is painted behind a widget that paints no back of its own: a sibling below it that covers
// it and paints its back (a panel it stands on), else the nearest parent that does, else its window.
QColor backBehind(const QWidget* w)
{
    for (const QWidget* x = w;; x = x->parentWidget()) {
        if (x->isWindow() || x->autoFillBackground())
            return colour(x, QPalette::Window);
        const QWidget* parent = x->parentWidget();
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(x)) - 1; i >= 0; --i) {
            const auto* s = qobject_cast<const QWidget*>(siblings.at(i));
            if (s && !s->isHidden() && s->autoFillBackground() && s->geometry().contains(x->geometry()))
                return colour(s, QPalette::Window);
        }
    }
}

} // namespace

std::optional<TextColours> textColours(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty())
            return std::nullopt;
        return TextColours{colour(w, QPalette::WindowText), backBehind(w)};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        const QColor title =
            QColor::fromRgba(QRgb(box->style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &option, box)));
        return TextColours{title, backBehind(w)};
    }
    if (qobject_cast<const QMenuBar*>(w))
        return TextColours{colour(w, QPalette::ButtonText), colour(w, QPalette::Window)};
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w))
            return TextColours{colour(w, QPalette::ButtonText), colour(w, QPalette::Button)};
        if (button->text().isEmpty())
            return std::nullopt;
        return TextColours{colour(w, QPalette::WindowText), backBehind(w)}; // radio, check box
    }
    if (const auto* popup = qobject_cast<const QComboBox*>(w)) {
        if (!popup->isEditable())
            return TextColours{colour(w, QPalette::ButtonText), colour(w, QPalette::Button)};
    }
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
        qobject_cast<const QComboBox*>(w))
        return TextColours{colour(w, QPalette::Text), colour(w, QPalette::Base)};
    return std::nullopt;
}
