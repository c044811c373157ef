#include "ProgramTest.h"

#include "app/Prefs.h"
#include "app/Quit.h"

#include <QDir>

ProgramTest::ProgramTest()
{
    app::prefs::forgetLoaded();
    app::resetDataSavers();
    app::setProgramEnder([this] { ++programEnds; });
}

ProgramTest::~ProgramTest()
{
    // A test's own savers may record into its fixture, whose members are gone by now.
    app::setProgramEnder(nullptr);
    app::resetDataSavers();
    m_windows.end();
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
