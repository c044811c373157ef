#pragma once

#include <QString>

// Songs written out as plain-text files: the title and key, the words or the chord version
// (whichever the song window shows), and the copyright line. UTF-8; every line break, the song's
// own and the one after each part, is a single CR.
namespace SVmodule {

// Writes the song's text file at the path, replacing a file that is there. One that fails raises
// WriteError, told as the song's.
void ExportAsText(int song, const QString& path);

void FileExportSong_Action(); // "Export Song as Text": the song on show, to a file the person names
void FileExportAll_Action();  // "Export all Songs as Text": every song into a folder, title + ".txt"

} // namespace SVmodule
