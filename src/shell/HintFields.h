#pragma once

#include <QStringList>

class QLineEdit;
class QPlainTextEdit;

namespace shell {

// A field whose first text is a hint to the person ("Type messages here...") rather than text of
// their own. While it holds one of its hints exactly, a click or Tab that gives it the keyboard
// selects the whole text, so what is typed next replaces the hint. Everything else stays as it
// was: a click in a field that has the keyboard already places the caret, a drag selects what it
// covers, and a Shift-click that empties the field empties it.
void selectsHint(QLineEdit* field, const QStringList& hints);
void selectsHint(QPlainTextEdit* field, const QStringList& hints);

} // namespace shell
