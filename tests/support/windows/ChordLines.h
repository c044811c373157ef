#pragma once

#include <QRect>
#include <QString>

class QPlainTextEdit;

// A chord line and the lyric line under it, wider than any field that shows a chord version: the
// chord "G" stands over the syllable "found", both at `column`.
struct WideChordPair
{
    QString chords;
    QString lyrics;
    int column;
};
const WideChordPair& wideChordPair();

// Where a character of a field stands on screen: the text cursor put just before it, in the field's
// viewport. Line and column count from 0 in the lines the field holds.
QRect shownAt(const QPlainTextEdit* field, int line, int column);

// Failures unless the field, holding the wide pair as its first two lines, shows each line whole:
// the chord beyond the field's right edge, straight over its syllable, under a scroll bar.
void expectChordOverItsSyllable(const QPlainTextEdit* field);
// Failures unless the field, holding the wide pair's lyric line first, wraps it at its width.
void expectWordsWrapped(const QPlainTextEdit* field);
