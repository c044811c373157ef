#include "shell/TypeAhead.h"

#include "platform/Errors.h"
#include "platform/Seams.h"
#include "shell/SvWindow.h"

#include <QAbstractItemView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace shell {

bool TypeAhead::isSmallLetters(const QString& typed)
{
    bool letter = false;
    for (const char32_t c : typed.toUcs4()) {
        if (letter && QChar::isMark(c))
            continue; // an accent written after its letter
        if (!QChar::isLetter(c) || QChar::isUpper(c) || QChar::isTitleCase(c))
            return false;
        letter = true;
    }
    return letter;
}

QString TypeAhead::search(const QString& typed)
{
    if (typed.isEmpty())
        return typed;
    if (!isSmallLetters(typed)) {
        m_run.clear();
        return typed;
    }
    const qint64 now = platform::systemClock().msecsNow();
    if (m_run.isEmpty() || now - m_last > kPauseMs)
        m_run.clear();
    m_run += typed;
    m_last = now;
    return m_run;
}

namespace {

bool isReadOnlyField(const QObject* object)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(object))
        return line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(object))
        return plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(object))
        return rich->isReadOnly();
    return false;
}

// Watches the window, its text fields and the lists given. Qt asks the control with the keyboard
// whether it takes composed text before it composes any: the window (given the attribute) and a
// field say so of themselves, a list that passes its typing on is answered for here (a list of rows
// that cannot be edited says no). The text composed goes to the window's key handler; a read-only
// field would drop it.
class ComposedLetters : public QObject
{
public:
    ComposedLetters(SvWindow& window, const QList<QAbstractItemView*>& lists)
        : QObject(&window), m_window(window), m_lists(lists.begin(), lists.end())
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool field = isReadOnlyField(watched);
        const bool list = m_lists.contains(watched);
        if (!field && !list && watched != &m_window)
            return false;
        if (event->type() == QEvent::InputMethodQuery && list) {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            const auto* widget = static_cast<QWidget*>(watched);
            for (int bit = 0; bit < 32; ++bit) {
                const auto q = Qt::InputMethodQuery(int(query->queries() & (1u << bit)));
                if (q)
                    query->setValue(q, q == Qt::ImEnabled ? QVariant(true) : widget->inputMethodQuery(q));
            }
            query->accept();
            return true;
        }
        if (event->type() == QEvent::InputMethod) {
            auto* composed = static_cast<QInputMethodEvent*>(event);
            if (composed->commitString().isEmpty())
                return field; // a read-only field shows nothing being composed
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, composed->commitString());
            platform::runHandler([&] { m_window.onKeyDown(&typed); });
            composed->accept();
            return true;
        }
        return false;
    }

private:
    SvWindow& m_window;
    QList<const QObject*> m_lists;
};

} // namespace

void passComposedLetters(SvWindow& window, const QList<QAbstractItemView*>& lists)
{
    auto* composed = new ComposedLetters(window, lists);
    window.setAttribute(Qt::WA_InputMethodEnabled);
    window.installEventFilter(composed);
    for (QAbstractItemView* list : lists)
        list->installEventFilter(composed);
    for (QWidget* field : window.findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) ||
            qobject_cast<QTextEdit*>(field))
            field->installEventFilter(composed);
}

} // namespace shell
