#include "TestSupport.h"

#include "platform/AppFolder.h"
#include "store/SVmodule.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

AppTest::AppTest()
{
    platform::AppFolder::setPath(m_dir.path());
    SVmodule::initialise();
}

AppTest::~AppTest()
{
    platform::AppFolder::setPath({});
}

QStringList AppTest::folderListing() const
{
    QStringList items;
    const QFileInfoList infos =
        QDir(m_dir.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos)
        items.append(QStringLiteral("%1 %2 %3")
                         .arg(info.fileName())
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch()));
    return items;
}

QString AppTest::appPath(const QString& name) const
{
    return m_dir.filePath(name);
}

void AppTest::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile f(appPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray AppTest::readFile(const QString& name) const
{
    QFile f(appPath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void AppTest::copyFixture(const QString& fixture, const QString& asName) const
{
    writeFile(asName.isEmpty() ? fixture : asName, fixtureBytes(fixture));
}

RecordingGraphics& AppTest::onlyJob()
{
    EXPECT_EQ(seams.printService->jobs.size(), 1u);
    return *seams.printService->jobs.at(0);
}

QString fixturePath(const QString& name)
{
    return QStringLiteral(SELVANE_TEST_DATA "/") + name;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile f(fixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return f.readAll();
}
