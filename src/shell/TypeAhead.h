#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QAbstractItemView;

namespace shell {

class SvWindow;

// Letters typed together, as list boxes take them on every desktop: small letters typed each
// within about a second of the one before are one run, and a list searched by a typed letter
// looks for the titles beginning with the whole run ("gre", "élan"). Any other key (a capital, the
// space bar, a digit) and a pause start afresh: such a key searches by itself, as it always has.
// Each list that searches by a typed letter keeps its own run.
class TypeAhead
{
public:
    static constexpr qint64 kPauseMs = 1000;

    // What the key typed searches for: the run with these small letters at its end, or the key's
    // own text. A key that types nothing (Shift alone, a page key) leaves the run as it is.
    QString search(const QString& typed);

    // Whether a typed text is small letters, which join the run: letters of any language that are
    // no capitals (the small letters of Latin, Greek or Cyrillic, "é", "ß", and the letters of
    // scripts that have no capitals), each with the accents written after it. An input method may
    // hand over a few at once.
    static bool isSmallLetters(const QString& typed);

private:
    QString m_run;
    qint64 m_last = 0;
};

// A letter made from more than one key (a compose key or a dead key: ´ then e gives é) or by an
// input method comes to the window as text of its own, not as a key, and only where the keyboard
// is with a control that takes such text: a window with no field in use would get the bare "e".
// After this, the window takes that text while it holds the keyboard itself, or one of its
// read-only fields, or one of the lists given, and hands it to its key handler (onKeyDown) as a key
// typed with that text, so the searches narrow by "é" as by a key that types it. Fields that can be
// edited take the text themselves, as ever.
void passComposedLetters(SvWindow& window, const QList<QAbstractItemView*>& lists = {});

} // namespace shell
