#pragma once

class QPlainTextEdit;

namespace shell {

// An edit field that shows a chord version keeps every line whole, so that each chord stands over
// its syllable on screen as it does on paper: no line wraps, and a horizontal scroll bar comes when
// a line is wider than the field. With chords false the field shows words, which wrap at its width.
void showChords(QPlainTextEdit* field, bool chords = true);

} // namespace shell
