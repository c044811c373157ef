#include "CoreSupport.h"

#include "platform/AppFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TestAppFolder::TestAppFolder()
{
    platform::AppFolder::setPath(m_dir.path());
}

TestAppFolder::~TestAppFolder()
{
    platform::AppFolder::setPath({});
}

QStringList TestAppFolder::folderListing() const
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

QString TestAppFolder::appPath(const QString& name) const
{
    return m_dir.filePath(name);
}

void TestAppFolder::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile f(appPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray TestAppFolder::readFile(const QString& name) const
{
    QFile f(appPath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestAppFolder::copyFixture(const QString& fixture, const QString& asName) const
{
    writeFile(asName.isEmpty() ? fixture : asName, fixtureBytes(fixture));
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
