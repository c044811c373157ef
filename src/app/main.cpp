#include "app/App.h"
#include "app/mainwindow.h"
#include "platform/Seams.h"
#include "shell/SureWindow.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    // A large library takes a while to read: it is read while Qt starts and the welcome window shows.
    SVmodule::readSongsAhead();
    SVmodule::initialise();
    SVmodule::registerFileTypes();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvane"));
    installKeyTracker();
    install(std::make_unique<WindowConfirmation>());

    App app;
    app.endOnSignals();
    mainwindow::get().show();
    // The Open event comes once the event loop runs, before the person's first command.
    QTimer::singleShot(0, &app, &App::Event_Open);
    const int result = QApplication::exec();
    install(std::unique_ptr<Confirmation>());
    return result;
}
