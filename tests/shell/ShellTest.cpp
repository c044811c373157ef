/*
 * Sets up and tears down the state every shell test shares. The constructor and the destructor
 * each destroy every window kept by a window accessor, forget the loaded preferences and reset the
 * data savers, so a test neither inherits nor leaves behind windows or settings. The constructor
 * also puts a counter in place of the program's end, so a test can read how often the program
 * would have quit.
 */
#include "ShellTest.h"

#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "printing/pwindow.h"
#include "projector/Pjwindow.h"
#include "projector/Words.h"
#include "shell/DMDisplayWindow.h"
#include "shell/Prefs.h"
#include "shell/Quit.h"
#include "shell/SureWindow.h"
#include "shell/goodbye.h"
#include "shell/mainwindow.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/PrefsFile.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"
#include "transpose/twindow.h"

#include <QCoreApplication>
#include <QDir>

ShellTest::ShellTest()
{
    destroyAllWindows();
    prefs::forgetLoaded();
    shell::resetDataSavers();
    // Each request to end the program only adds one to programEnds, so a test can assert the count
    // instead of the process exiting.
    shell::setProgramEnder([this] { ++programEnds; });
}

ShellTest::~ShellTest()
{
    destroyAllWindows();
    // Cleared while the object still exists, because the ender's lambda captures this.
    shell::setProgramEnder(nullptr);
    shell::resetDataSavers();
    prefs::forgetLoaded();
}

void ShellTest::destroyAllWindows()
{
    WindowAccessor<goodbye>::destroy();
    WindowAccessor<SureWindow>::destroy();
    WindowAccessor<DMDisplayWindow>::destroy();
    WindowAccessor<twindow>::destroy();
    WindowAccessor<Pjwindow>::destroy();
    WindowAccessor<meetingwindow>::destroy();
    WindowAccessor<Words>::destroy();
    WindowAccessor<cwindow>::destroy();
    WindowAccessor<pwindow>::destroy();
    WindowAccessor<Filters>::destroy();
    WindowAccessor<Songwindow>::destroy();
    WindowAccessor<RotaWindow>::destroy();
    WindowAccessor<personelwindow>::destroy();
    WindowAccessor<mainwindow>::destroy();
    // Carries out any deletion deferred with deleteLater now, so the windows are really gone
    // before the next step runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ShellTest::copyFixtureFolder(const QString& folder)
{
    // Fixtures sit under the shell folder; each file is copied under its bare name.
    const QDir dir(fixturePath(QStringLiteral("shell/") + folder));
    for (const QString& name : dir.entryList(QDir::Files))
        copyFixture(QStringLiteral("shell/") + folder + QLatin1Char('/') + name, name);
}
