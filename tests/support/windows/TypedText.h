#pragma once

// Text of any language typed as the keyboard sends it, where the keyboard is (the control with the
// focus, or else the window in front).

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace testlib {

// One key per character, pressed and let go, carrying the character as its text and, as its key,
// the character's capital, as Qt names a key that types a letter ("é": Qt::Key_Eacute, "σ": the
// key of "Σ"). QTest::keyClicks cannot type characters beyond Latin-1.
inline void typeKeys(QWidget& window, const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&c, 1);
        const auto key = Qt::Key(QChar::toUpper(c)); // "ß" keeps its own key, Qt::Key_ssharp
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::sendKeyEvent(QTest::Click, target, key, typed, Qt::NoModifier);
    }
}

// A letter made from two keys, a dead key and its letter (´ then e gives é), as Qt's compose
// support on a desktop hands it over: it asks the control with the keyboard whether it takes
// composed text; if so the letter comes as text of its own, and if not the dead key types nothing
// and the letter key types its bare letter.
inline void typeComposed(QWidget& window, const QString& composed, const QString& bare)
{
    QObject* target = QGuiApplication::focusObject() ? QGuiApplication::focusObject() : &window;
    QInputMethodQueryEvent asked(Qt::ImEnabled);
    QApplication::sendEvent(target, &asked);
    if (!asked.value(Qt::ImEnabled).toBool()) {
        typeKeys(window, bare);
        return;
    }
    QInputMethodEvent typed;
    typed.setCommitString(composed);
    QApplication::sendEvent(target, &typed);
}

} // namespace testlib
