#include "CoreSupport.h"

#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTimer>

namespace {
// An event loop that ends once it has run what is due; -1 when Qt refuses to run one.
int runAnEventLoop()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(0); });
    return loop.exec();
}

// What a test leaves in Qt's own state goes with it (endTest). The zero timers and posted events it left run
// now, not in the next test. And a test that ended the program (the program's end, a Quit event)
// leaves Qt refusing to run any event loop, a modal window's or a wait's, until the application's
// own loop has run once more: it is run once, for nothing, without telling anyone the program ends.
void settleQt()
{
    runAnEventLoop();
    if (runAnEventLoop() != -1)
        return;
    const QSignalBlocker quiet(qApp);
    QObject reset;
    QTimer::singleShot(0, &reset, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
} // namespace

TestAppFolder::TestAppFolder()
{
    platform::AppFolder::setPath(m_dir.path());
}

void endTest(ScopedCoreSeams& seams)
{
    seams.dropCallbacks();
    settleQt();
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

QStringList TestAppFolder::listingBesideTheGuard() const
{
    QStringList listing = folderListing();
    listing.removeIf([](const QString& item) {
        return item.startsWith(platform::AppFolder::kGuardName + QLatin1Char(' '));
    });
    return listing;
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
