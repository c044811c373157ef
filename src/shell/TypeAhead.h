#pragma once

#include <QString>
#include <QtGlobal>

namespace shell {

// Letters typed together, as list boxes take them on every desktop: small letters typed each
// within about a second of the one before are one run, and a list searched by a typed letter
// looks for the titles beginning with the whole run ("gre"). Any other key (a capital, the space
// bar, a digit) and a pause start afresh: such a key searches by itself, as it always has.
// Each list that searches by a typed letter keeps its own run.
class TypeAhead
{
public:
    static constexpr qint64 kPauseMs = 1000;

    // What the key typed searches for: the run with this small letter at its end, or the key's
    // own text. A key that types nothing (Shift alone, a page key) leaves the run as it is.
    QString search(const QString& typed);

private:
    QString m_run;
    qint64 m_last = 0;
};

} // namespace shell
