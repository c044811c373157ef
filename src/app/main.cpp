#include "app/App.h"
#include "app/mainwindow.h"
#include "platformgui/Seams.h"
#include "shell/SureWindow.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    platform::useMessageBoxes();
    SVmodule::initialise();
    SVmodule::registerFileTypes();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvane"));
    // A second copy on the same folder ends here, before anything could write into it: the copy that
    // runs has come forward, or the person was told why this one cannot start.
    if (int status = 0; !app::takeAppFolder(&status))
        return status;
    // A large library takes a while to read: it is read on threads of its own while the welcome
    // window is made and shown. Not while QApplication starts: loading Qt's platform plugin and
    // connecting to the display took half as long again beside those threads, more than the
    // reading gains by starting earlier.
    SVmodule::readSongsAhead();
    platform::installKeyTracker();
    platform::install(std::make_unique<shell::WindowConfirmation>());

    app::App app;
    app.endOnSignals();
    app::mainwindow::get().show();
    // The Open event comes once the event loop runs, before the person's first command.
    QTimer::singleShot(0, &app, &app::App::Event_Open);
    const int result = app.run();
    platform::install(std::unique_ptr<platform::Confirmation>());
    return result;
}
