#include "songs/SongExport.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "platformgui/Seams.h"
#include "songs/SongPrinting.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QDir>

namespace SVmodule {

namespace {

// The line ending written after each part of the file, as the program's text files have always
// had on the Mac: a CR, like the song's own line breaks.
const QString kLineEnd = QString(platform::textcodec::kCr);

// The file name of a song's text file inside a chosen folder; never a path out of it.
QString exportName(int song)
{
    const QString name = platform::files::safeChildName(lyrics(fTitle, song) + QStringLiteral(".txt"));
    if (name.isEmpty())
        throw platform::NilObjectError(QStringLiteral("no file name for song ") + QString::number(song));
    return name;
}

QByteArray songText(int song)
{
    const QString body = chordsShown() ? lyrics(fChords, song) : lyrics(fWords, song);
    const QString text = lyrics(fTitle, song) + QStringLiteral("    Key: ") + lyrics(fKey, song) + cr +
                         kLineEnd + body + cr + kLineEnd + lyrics(fCopyright, song) + kLineEnd;
    return platform::textcodec::encode(text);
}

} // namespace

void ExportAsText(int song, const QString& path)
{
    platform::files::writeAtomically(path, songText(song), {}, QStringLiteral("The song"));
}

void FileExportSong_Action()
{
    // An empty library, or no song on show, has nothing to export.
    if (!isSongIndex(current)) {
        platform::messages().beep();
        return;
    }
    const QString path = platform::fileDialogs().saveFile(exportName(current));
    if (path.isEmpty())
        return;
    ExportAsText(current, path);
}

void FileExportAll_Action()
{
    const QString folder = platform::fileDialogs().chooseFolder();
    if (folder.isEmpty()) {
        platform::messages().beep();
        platform::messages().show(QStringLiteral("Nothing saved"));
        return;
    }
    const QDir dir(folder);
    for (int i = 0; i <= songs; ++i)
        ExportAsText(i, dir.filePath(exportName(i)));
}

} // namespace SVmodule
