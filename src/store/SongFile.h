#pragma once

#include <QString>
#include <QStringList>

// The song library's text files: "lyrics6.svd" and its backup "lybak6.svd", with the older
// "lyrics5.svd"/"lybak5.svd" and "lyrics4.svd"/"lybak4.svd" read when the newer are missing.
namespace SVmodule {

inline const QString kSongFileName = QStringLiteral("lyrics6.svd");

// Starts reading the song file of the application's folder on a thread of its own, as the program
// starts, so that loadsongs finds the library read in its place in the start-up. Nothing is shown
// or changed before then; loadsongs reads the file again if it has changed meanwhile.
void readSongsAhead();
void loadsongs();
// Writes nothing while the song file is left as it is after a failed read (songFileHeld): the
// person is told why instead.
void saveLyrics();
void BakupLyrics();
void LoadLybak();

// True while the song file is left as it is because it could not be read for want of memory or by
// an error: nothing writes over it, nor over its backup, until the program starts again.
bool songFileHeld();

// The song files and their backups, in every format.
QStringList songFileNames();

} // namespace SVmodule
