// Starts on the folder given as the program does, as far as the folder: takes it (or has the copy
// that holds it come forward, or says why not, on the error stream), then says "held" and runs with
// the welcome window up until a signal ends it. Nothing is read, so a start costs little and many
// can race.
//   selvane-onecopy-child FOLDER [STARTING_MS [end]]
// STARTING_MS: once it holds the folder, its main thread is busy that long before its events run,
// as a long start-up keeps it (a large library read, a busy machine); "end": it then ends at once,
// without running them.
#include "app/App.h"
#include "app/mainwindow.h"
#include "platform/AppFolder.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 2;
    const unsigned long startingMs = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    const bool endAfterStarting = argc > 3 && std::strcmp(argv[3], "end") == 0;
    SVmodule::initialise();
    SVmodule::registerFileTypes();
    QApplication qapp(argc, argv);
    platform::AppFolder::setPath(QString::fromLocal8Bit(argv[1]));
    if (int status = 0; !app::takeAppFolder(&status))
        return status;
    app::App app;
    app.endOnSignals();
    app::mainwindow::get().show();
    std::puts("held");
    std::fflush(stdout);
    QThread::msleep(startingMs);
    if (endAfterStarting)
        return 0;
    return QApplication::exec();
}
