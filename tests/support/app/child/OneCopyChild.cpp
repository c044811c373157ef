// Starts on the folder given as the program does, as far as the folder: takes it (or has the copy
// that holds it come forward, or says why not, on the error stream), then says "held" and runs with
// the welcome window up until a signal ends it. Nothing is read, so a start costs little and many
// can race.
#include "app/App.h"
#include "app/mainwindow.h"
#include "platform/AppFolder.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 2;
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
    return QApplication::exec();
}
