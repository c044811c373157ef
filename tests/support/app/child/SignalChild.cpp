// Runs the program's start-up in the folder given (the folder taken first, as the program takes it),
// changes the user's name as a person typing it would, adds a line to the words of the first song
// in the song window's Edit Mode and leaves it being edited, says "ready" and waits: the test then
// ends it with a signal. Messages go to the error stream, as they do until a program makes message boxes
// the real ones, which this one never does: nothing may wait for a person here.
#include "app/App.h"
#include "app/mainwindow.h"
#include "platform/AppFolder.h"
#include "shell/Controls.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    SVmodule::initialise();
    SVmodule::registerFileTypes();
    QApplication qapp(argc, argv);
    platform::AppFolder::setPath(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    // As the program does: a second copy on the folder ends here, having written nothing.
    if (int status = 0; !app::takeAppFolder(&status))
        return status;
    app::App app;
    app.endOnSignals();
    app::mainwindow::get().show();
    QTimer::singleShot(0, &app, [&app, name] {
        app.Event_Open();
        team::personelwindow::get().myname->setText(name);
        SVmodule::prefshavechanged = true;
        songs::Songwindow& songs = songs::Songwindow::get();
        songs.show();
        songs.Titles->setListIndex(0);
        songs.editbutt->click();
        songs.LyricsField->moveCursor(QTextCursor::End);
        songs.LyricsField->insertPlainText(QStringLiteral("\nLine typed before the end"));
        std::puts("ready");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
