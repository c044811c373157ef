#include "StoreTest.h"

#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/PrefsFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QFile>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

using ChangedBytesTest = StoreTest;

// What another program may do to a data file without changing what it holds.
const std::pair<const char*, std::function<void(const QString& path)>> kSameBytes[] = {
    {"touched",
     [](const QString& path) {
         const struct timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
     }},
    {"its bytes written back",
     [](const QString& path) {
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::ReadOnly));
         const QByteArray bytes = f.readAll();
         f.close();
         ASSERT_TRUE(QFile::remove(path)); // another file, of the same bytes
         QFile again(path);
         ASSERT_TRUE(again.open(QIODevice::WriteOnly));
         again.write(bytes);
     }},
};

} // namespace

// Every data file the program read, backups included, counts as changed on disk only when its bytes
// changed: touched, or its own bytes written back, it is written over with no copy kept and no word;
// the same holds for the file the program itself wrote last.
TEST_F(ChangedBytesTest, ADataFileIsChangedOnlyWhenItsBytesAre)
{
    std::optional<store::PrefsRecord> prefs;
    for (const DataFileRoute& c : everyDataFileRead(prefs)) {
        for (const auto& [what, meanwhile] : kSameBytes) {
            SCOPED_TRACE(std::string(c.name) + ", " + what);
            const QString name = QLatin1String(c.name);
            seams.messages->shown.clear();
            copyFixture(QLatin1String(c.fixture), name);
            c.read();
            meanwhile(appPath(name));
            c.write();
            meanwhile(appPath(name)); // now over the program's own file
            c.write();
            EXPECT_FALSE(QFile::exists(appPath(name + QStringLiteral(".changed"))));
            EXPECT_TRUE(seams.messages->shown.isEmpty()) << seams.messages->shown.join('\n').toStdString();
        }
    }
}
