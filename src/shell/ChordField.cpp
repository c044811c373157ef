/*
 * Switches a plain-text edit field between unwrapped chord lines and words wrapped at its width.
 */
#include "shell/ChordField.h"

#include <QPlainTextEdit>

namespace shell {

void showChords(QPlainTextEdit* field, bool chords)
{
    field->setLineWrapMode(chords ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

} // namespace shell
