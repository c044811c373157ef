#include "shell/TextLimits.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QValidator>

namespace {
// Refuses an edit that makes the text longer than the limit; an edit that shortens a text that
// is already too long is allowed, so such a text can still be corrected.
class TypingLimit : public QValidator
{
public:
    TypingLimit(QLineEdit* field, int maxChars)
        : QValidator(field), m_field(field), m_length(field->text().size()), m_max(maxChars)
    {
        // The field's text is already the edited one while an edit is checked: remember the last.
        connect(field, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_length = text.size(); });
    }
    State validate(QString& input, int&) const override
    {
        // Text the program puts in leaves the field unmodified, and is never refused: a field
        // holding refused text would let the next keystroke through.
        if (!m_field->isModified())
            return Acceptable;
        if (input.size() > m_max && input.size() > m_length)
            return Invalid;
        return Acceptable;
    }

private:
    const QLineEdit* m_field;
    qsizetype m_length;
    int m_max;
};
} // namespace

void limitTyping(QLineEdit* field, int maxChars)
{
    field->setValidator(new TypingLimit(field, maxChars));
}

LimitedPlainTextEdit::LimitedPlainTextEdit(const QString& objectName, int maxChars, QWidget* parent)
    : QPlainTextEdit(parent), m_max(maxChars)
{
    setObjectName(objectName);
}

int LimitedPlainTextEdit::roomFor(int inserted) const
{
    const int length = int(toPlainText().size());
    const int kept = length - int(textCursor().selectedText().size());
    if (kept + inserted <= m_max)
        return inserted;
    return std::max(0, std::max(m_max, length) - kept);
}

void LimitedPlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool inserts = !typed.isEmpty() && !(event->modifiers() & Qt::ControlModifier) &&
                         (typed.at(0).isPrint() || typed.at(0) == QLatin1Char('\r') ||
                          typed.at(0) == QLatin1Char('\n') || typed.at(0) == QLatin1Char('\t'));
    if (inserts && roomFor(int(typed.size())) < typed.size()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedPlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = source->text();
    const int room = roomFor(int(text.size()));
    if (room <= 0)
        return;
    insertPlainText(text.left(room));
}
