#include "ProgramTest.h"

#include "app/Prefs.h"
#include "app/Quit.h"

#include <QDir>

ProgramTest::ProgramTest()
{
    destroyAllWindows();
    app::prefs::forgetLoaded();
    app::resetDataSavers();
    app::setProgramEnder([this] { ++programEnds; });
    shell::setTopHooks(&topWiring);
}

ProgramTest::~ProgramTest()
{
    destroyAllWindows();
    shell::setTopHooks(nullptr);
    app::setProgramEnder(nullptr);
    app::resetDataSavers();
    app::prefs::forgetLoaded();
}

void ProgramTest::destroyAllWindows()
{
    shell::windowregistry::destroyAll();
}

void ProgramTest::copyFixtureFolder(const QString& folder)
{
    const QDir dir(fixturePath(QStringLiteral("shell/") + folder));
    for (const QString& name : dir.entryList(QDir::Files))
        copyFixture(QStringLiteral("shell/") + folder + QLatin1Char('/') + name, name);
}
