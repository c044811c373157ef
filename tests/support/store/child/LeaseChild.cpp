// A program the lease tests start, stop (SIGSTOP) and let go on while another program writes to
// its files, as the program meets it when a person's computer stops it.
//   lease-child files FILE...    leases each file (platform::LeasedFile), says "ready", then to
//                                each line "kept" answers which are in memory ("kept 1 0").
//   lease-child library FOLDER   loads the song library of the application folder FOLDER, its
//                                words left in the file under a lease as a large file's are, says
//                                "ready", then follows one command a line:
//       words N, chords N        "text TEXT": song N's words or chords as the program gives them
//       set N TEXT               song N's words become TEXT, as typed in the song window
//       save, backup             saveLyrics, BakupLyrics
//       wait                     nothing more (the work queued meanwhile runs)
// Each command is answered by "done" once what it queued ran; a message the program shows meanwhile
// comes before as "message TEXT". Texts are percent-encoded, one a line. It ends when its input
// ends.
#include "platform/AppFolder.h"
#include "platform/LeasedFile.h"
#include "platform/Seams.h"
#include "store/DataFileIo.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray encoded(const QString& text)
{
    return text.toUtf8().toPercentEncoding();
}

class SaidMessages : public platform::Messages
{
public:
    void show(const QString& text) override { say("message " + encoded(text)); }
    void beep() override {}
    bool stopOkCancel(const QString& text) override
    {
        say("message " + encoded(text));
        return false;
    }
};

int leaseFiles(int argc, char* argv[])
{
    std::vector<std::shared_ptr<platform::LeasedFile>> files;
    for (int i = 2; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        struct stat st = {};
        if (fd < 0 || ::fstat(fd, &st) != 0)
            return 3;
        files.push_back(platform::LeasedFile::take(fd, platform::files::identityOf(st)));
        ::close(fd);
        if (!files.back())
            return 4;
    }
    say("ready");
    for (std::string line; std::getline(std::cin, line);) {
        QByteArray kept = "kept";
        for (const auto& file : files)
            kept += file->inMemory() ? " 1" : " 0";
        say(kept);
    }
    return 0;
}

int libraryOf(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    QCoreApplication app(argc, argv);
    platform::install(std::make_unique<SaidMessages>());
    platform::AppFolder::setPath(QString::fromLocal8Bit(argv[2]));
    // However small the test's file, it is read as a large one is: in parts, its words left in it.
    store::datafiles::LinesInParts::setPartBytes(store::datafiles::LinesInParts::kOnePart);
    SVmodule::loadsongs();
    say("ready");
    using namespace SVmodule;
    for (std::string command; std::getline(std::cin, command);) {
        QCoreApplication::processEvents();
        const QStringList words = QString::fromStdString(command).split(QLatin1Char(' '));
        const QString& what = words.value(0);
        const int song = words.value(1).toInt();
        if ((what == QLatin1String("words") || what == QLatin1String("chords")) && song <= lastSong())
            say("text " + encoded(lyrics(what == QLatin1String("words") ? fWords : fChords, song)));
        else if (what == QLatin1String("set") && song <= lastSong()) {
            lyrics(fWords, song) = QStringList(words.mid(2)).join(QLatin1Char(' '));
            SongHasChanged = true;
        } else if (what == QLatin1String("save"))
            saveLyrics();
        else if (what == QLatin1String("backup"))
            BakupLyrics();
        QCoreApplication::processEvents();
        say("done");
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    SVmodule::initialise();
    SVmodule::registerFileTypes();
    const std::string mode = argv[1];
    if (mode == "files")
        return leaseFiles(argc, argv);
    if (mode == "library")
        return libraryOf(argc, argv);
    return 2;
}
