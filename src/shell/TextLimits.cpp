#include "shell/TextLimits.h"

#include "platform/BinaryStream.h"
#include "platform/TextCodec.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <algorithm>

namespace shell {

namespace {

// Characters and UTF-8 bytes, counted as the files count them: a character outside the basic
// plane is one character of four bytes, and a stray half of one is written as a three-byte
// replacement character.
struct Size
{
    qint64 chars = 0;
    qint64 bytes = 0;
};

Size sizeOf(QStringView text)
{
    Size s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        ++s.chars;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            s.bytes += 4;
            ++i;
        } else {
            s.bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return s;
}

bool fits(const Size& s, const TextLimit& limit)
{
    return s.chars <= limit.chars && s.bytes <= limit.bytes;
}

// Checks every edit of a line field against the limit; an edit that inserts more than fits keeps
// only the start that fits, so a paste or a drop puts in what it can.
class TypingLimit : public QValidator
{
public:
    TypingLimit(QLineEdit* field, TextLimit limit)
        : QValidator(field), m_field(field), m_before(field->text()), m_limit(limit)
    {
        // The field's text is already the edited one while an edit is checked: remember the last.
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        // Text the program puts in leaves the field unmodified, and is never cut.
        if (!m_field->isModified())
            return Acceptable;
        // What the edit put in place of what: the start and the end both texts share stayed.
        const qsizetype shortest = std::min(input.size(), m_before.size());
        qsizetype start = 0;
        while (start < shortest && input[start] == m_before[start])
            ++start;
        qsizetype end = 0;
        while (end < shortest - start && input[input.size() - 1 - end] == m_before[m_before.size() - 1 - end])
            ++end;
        // Never between the two halves of a character.
        if (start > 0 && input[start - 1].isHighSurrogate())
            --start;
        if (end > 0 && input[input.size() - end].isLowSurrogate())
            --end;
        const QString inserted = input.mid(start, input.size() - start - end);
        if (inserted.isEmpty())
            return Acceptable;
        const QString kept = input.left(start) + input.right(end);
        const QString put = fitting(kept, inserted, m_limit);
        if (put.size() == inserted.size())
            return Acceptable;
        input = input.left(start) + put + input.right(end);
        pos = int(start + put.size());
        return Acceptable;
    }

private:
    const QLineEdit* m_field;
    QString m_before;
    TextLimit m_limit;
};

} // namespace

TextLimit storedText(int chars)
{
    return {chars, platform::kMaxTextBytes};
}

QString fitting(const QString& kept, const QString& inserted, TextLimit limit)
{
    const Size k = sizeOf(kept);
    Size total = k;
    const Size all = sizeOf(inserted);
    if (fits({k.chars + all.chars, k.bytes + all.bytes}, limit))
        return inserted;
    // Whole characters as a reader sees them: a letter with its accents, an emoji with its parts.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, inserted);
    qsizetype end = 0;
    for (qsizetype next = boundaries.toNextBoundary(); next > 0; next = boundaries.toNextBoundary()) {
        const Size character = sizeOf(QStringView(inserted).sliced(end, next - end));
        total.chars += character.chars;
        total.bytes += character.bytes;
        if (!fits(total, limit))
            break;
        end = next;
    }
    return inserted.left(end);
}

void limitTyping(QLineEdit* field, TextLimit limit)
{
    field->setValidator(new TypingLimit(field, limit));
}

void limitTyping(QLineEdit* field, int maxChars)
{
    limitTyping(field, TextLimit{maxChars, TextLimit::kNone});
}

LimitedItemDelegate::LimitedItemDelegate(TextLimit limit, QObject* parent)
    : QStyledItemDelegate(parent), m_limit(limit)
{
}

QWidget* LimitedItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        limitTyping(line, m_limit);
    return editor;
}

LimitedPlainTextEdit::LimitedPlainTextEdit(const QString& objectName, TextLimit limit, QWidget* parent)
    : QPlainTextEdit(parent), m_limit(limit)
{
    setObjectName(objectName);
}

QString LimitedPlainTextEdit::fittingAtCursor(const QString& inserted) const
{
    const QString text = toPlainText();
    const QTextCursor cursor = textCursor();
    const QString kept = text.left(cursor.selectionStart()) + text.mid(cursor.selectionEnd());
    return fitting(kept, inserted, m_limit);
}

void LimitedPlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool inserts = !typed.isEmpty() && !(event->modifiers() & Qt::ControlModifier) &&
                         (typed.at(0).isPrint() || typed.at(0) == platform::textcodec::kCr ||
                          typed.at(0) == QLatin1Char('\n') || typed.at(0) == QLatin1Char('\t'));
    if (inserts) {
        const QString put = fittingAtCursor(typed);
        if (put.size() < typed.size()) {
            if (!put.isEmpty())
                insertPlainText(put);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

// A paste or a drop puts in as much as fits.
void LimitedPlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString put = fittingAtCursor(source->text());
    if (!put.isEmpty())
        insertPlainText(put);
}

// Text an input method composes is cut like typing.
void LimitedPlainTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    const QString put = committed.isEmpty() ? committed : fittingAtCursor(committed);
    if (put.size() == committed.size()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(put, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    event->accept();
}

} // namespace shell
