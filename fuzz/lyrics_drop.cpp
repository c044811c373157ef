#include "FuzzTarget.h"

#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace SVmodule;

// A text file dropped onto the song window's lyrics while a song is edited: the words stored are
// the words shown, and they survive a save.
SELVANE_FUZZ_TARGET(lyrics_drop, fuzz::Needs::Windows)
{
    lyrics(fTitle, 0) = QStringLiteral("Known");
    lyrics(fWords, 0) = QStringLiteral("Known words\rsecond line");
    songs::Songwindow& w = songs::Songwindow::get();
    w.popup();
    w.show();
    w.onActivate();
    w.editbutt->click();
    fuzz::put(QStringLiteral("dropped.readme"), input);
    fuzz::dropFile(w.LyricsField->viewport(), QStringLiteral("dropped.readme"));
    fuzz::check(fuzz::shown().isEmpty(), "dropping a text file showed a message");
    const QString stored = lyrics(fWords, current);
    fuzz::checkSame({fuzz::asShown(stored)}, {fuzz::asShown(w.fieldText(w.LyricsField))},
                    "the words stored are not the words shown");
    fuzz::check(fuzz::reads(saveLyrics), "dropped words could not be saved");
    lyrics(fWords, current) = QStringLiteral("other");
    fuzz::check(fuzz::reads(loadsongs) && lyrics(fWords, current) == stored,
                "saved and read back, the dropped words are not the same");
    shell::WindowAccessor<songs::Songwindow>::destroy();
}
