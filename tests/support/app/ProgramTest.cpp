#include "ProgramTest.h"

#include "app/Prefs.h"
#include "app/Quit.h"

#include <QDir>

ProgramTest::ProgramTest()
{
    destroyAllWindows();
    prefs::forgetLoaded();
    app::resetDataSavers();
    app::setProgramEnder([this] { ++programEnds; });
    setTopHooks(&topWiring);
}

ProgramTest::~ProgramTest()
{
    destroyAllWindows();
    setTopHooks(nullptr);
    app::setProgramEnder(nullptr);
    app::resetDataSavers();
    prefs::forgetLoaded();
}

void ProgramTest::destroyAllWindows()
{
    windowregistry::destroyAll();
}

void ProgramTest::copyFixtureFolder(const QString& folder)
{
    const QDir dir(fixturePath(QStringLiteral("shell/") + folder));
    for (const QString& name : dir.entryList(QDir::Files))
        copyFixture(QStringLiteral("shell/") + folder + QLatin1Char('/') + name, name);
}
