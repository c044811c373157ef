/*
 * Lets a hint text be replaced by typing: selectsHint attaches an event filter object to the
 * field, which watches its focus and mouse events and selects the whole text when the field holds
 * one of its hints exactly. A Tab or Backtab that brings the focus selects at once. A click that
 * brings the focus only sets m_clicked, and the selection waits for the left button's release, so
 * the caret placed by the press, and any drag selection, still decide first. The filter never
 * consumes an event.
 */
#include "shell/HintFields.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace shell {

namespace {

class HintSelector : public QObject
{
public:
    // Parented to the field, the selector is deleted with it and needs no other owner.
    HintSelector(QWidget* field, QStringList hints)
        : QObject(field), m_field(field), m_hints(std::move(hints))
    {
        field->installEventFilter(this);
        if (auto* area = qobject_cast<QPlainTextEdit*>(field))
            area->viewport()->installEventFilter(this); // where its clicks go
    }

protected:
    // Returning false in every case lets the field handle each event as usual; the filter only
    // adds a selection afterwards.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched == m_field) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                // A Tab brings no press or release with it, so the hint is selected here rather
                // than on a release.
                if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && holdsHint())
                    selectAll();
                // The press that gave the focus places the caret: the text is selected once the
                // button is let go.
                m_clicked = reason == Qt::MouseFocusReason;
            }
            break;
        case QEvent::FocusOut:
            // Losing the focus before the release cancels the pending selection.
            if (watched == m_field)
                m_clicked = false;
            break;
        case QEvent::MouseButtonRelease:
            // The release may arrive on the field or on a plain text field's viewport, so the
            // watched object is not checked here.
            if (m_clicked && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_clicked = false;
                // A drag between press and release has already made a selection, which is kept.
                if (holdsHint() && !hasSelection())
                    selectAll();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool holdsHint() const
    {
        const auto* line = qobject_cast<const QLineEdit*>(m_field);
        // Only the two selectsHint overloads construct this selector, so a field that is not a
        // QLineEdit is a QPlainTextEdit; the whole text must equal a hint, with letter case
        // counted.
        return m_hints.contains(line ? line->text()
                                     : static_cast<const QPlainTextEdit*>(m_field)->toPlainText());
    }
    bool hasSelection() const
    {
        const auto* line = qobject_cast<const QLineEdit*>(m_field);
        return line ? line->hasSelectedText()
                    : static_cast<const QPlainTextEdit*>(m_field)->textCursor().hasSelection();
    }
    void selectAll()
    {
        if (auto* line = qobject_cast<QLineEdit*>(m_field))
            line->selectAll();
        else
            static_cast<QPlainTextEdit*>(m_field)->selectAll();
    }

    QWidget* m_field;
    QStringList m_hints;
    bool m_clicked = false; // the focus came with a press whose release has not come yet
};

} // namespace

// The selector is owned by the field, so nothing is returned or kept here.
void selectsHint(QLineEdit* field, const QStringList& hints)
{
    new HintSelector(field, hints);
}

void selectsHint(QPlainTextEdit* field, const QStringList& hints)
{
    new HintSelector(field, hints);
}

} // namespace shell
