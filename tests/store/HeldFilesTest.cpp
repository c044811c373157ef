// A data file that could not be read for a reason other than damage (no memory to hold it, an
// error on the way) is left as it is: no writer of that run writes over it or over the files its
// data is saved to, each says why instead, and the next start reads it whole.

#include "StoreTest.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "store/CalendarFile.h"
#include "store/HeldFiles.h"
#include "store/MembersFile.h"
#include "store/PrefsFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>

using namespace SVmodule;

namespace {

// Makes the reading of one data file fail as it starts, while it lives.
class ScopedReadFault
{
public:
    ScopedReadFault(const QString& file, std::function<void()> fail)
    {
        store::heldfiles::setReadFault([file, fail](const QString& name) {
            if (name == file)
                fail();
        });
    }
    ~ScopedReadFault() { store::heldfiles::setReadFault(nullptr); }
    ScopedReadFault(const ScopedReadFault&) = delete;
    ScopedReadFault& operator=(const ScopedReadFault&) = delete;
};

// Every writer of a data file, as the saves of a run call them: Save File, Close, Quit and a
// signal (the main files), the automatic and explicit backups, the preferences at a window move.
void writeEverything()
{
    saveLyrics();
    BakupLyrics();
    SaveMembers();
    BakupMembers();
    savecalendar();
    savecalbak();
    store::writePrefsFile(store::PrefsRecord{});
}

struct Case
{
    const char* name;
    QString failing;               // the file whose reading fails
    std::function<void()> read;    // the reader that reads it
    std::function<QString()> data; // a look at what it fills, to see it unchanged
    QStringList held;              // the files nothing may write
    std::function<bool()> changed; // the main file's change flag; empty for a backup
};

QString songsData()
{
    return QString::number(songs) + lyrics(fTitle, 0);
}

QString membersData()
{
    return QString::number(records) + personel(0, 0);
}

QString calendarData()
{
    return calendar(0, 0);
}

std::vector<Case> cases()
{
    const std::function<bool()> noFlag; // a backup's reader: no flag of its own
    return {
        {"songs",
         "lyrics6.svd",
         loadsongs,
         songsData,
         {"lyrics6.svd", "lybak6.svd"},
         [] { return SongHasChanged; }},
        {"songs of the previous format",
         "lyrics5.svd",
         loadsongs,
         songsData,
         {"lyrics5.svd", "lyrics6.svd", "lybak6.svd"},
         [] { return SongHasChanged; }},
        {"song backup", "lybak6.svd", LoadLybak, songsData, {"lybak6.svd"}, noFlag},
        {"members",
         "members4.svd",
         loadmembers,
         membersData,
         {"members4.svd", "membak4.svd"},
         [] { return TextHasChanged; }},
        {"members of the older layout",
         "members.svd",
         loadmembers,
         membersData,
         {"members.svd", "members4.svd", "membak4.svd"},
         [] { return TextHasChanged; }},
        {"members backup", "membak4.svd", Loadmembak, membersData, {"membak4.svd"}, noFlag},
        {"calendar",
         "calendar.svd",
         loadcalendar,
         calendarData,
         {"calendar.svd", "calendarbak.svd"},
         [] { return calhaschanged; }},
        {"calendar backup", "calendarbak.svd", loadcalendarbak, calendarData, {"calendarbak.svd"}, noFlag},
        {"preferences",
         "prefs2.svd",
         [] { (void)store::readPrefsFile(); },
         [] { return QString(); },
         {"prefs2.svd"},
         noFlag},
    };
}

class HeldFilesTest : public StoreTest
{
protected:
    // A folder in use: each data file and its backup. The older files stand in for the newer
    // ones where a case reads them.
    void fillFolder(const Case& c)
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        const std::map<QString, QString> files = {
            {"lyrics6.svd", "lyrics6-two.svd"},   {"lybak6.svd", "lyrics6-two.svd"},
            {"members4.svd", "members4-two.svd"}, {"membak4.svd", "members4-two.svd"},
            {"calendar.svd", "calendar.svd"},     {"calendarbak.svd", "calendar.svd"},
            {"prefs2.svd", "prefs2.svd"}};
        for (const auto& [name, fixture] : files)
            copyFixture(fixture, name);
        if (c.failing == QLatin1String("lyrics5.svd")) {
            QFile::remove(appPath(QStringLiteral("lyrics6.svd")));
            copyFixture(QStringLiteral("lyrics5-faults.svd"), c.failing);
        }
        if (c.failing == QLatin1String("members.svd")) {
            QFile::remove(appPath(QStringLiteral("members4.svd")));
            copyFixture(QStringLiteral("members-old.svd"), c.failing);
        }
    }

    std::map<QString, QByteArray> bytesOf(const QStringList& names) const
    {
        std::map<QString, QByteArray> bytes;
        for (const QString& name : names)
            bytes[name] = QFile::exists(appPath(name)) ? readFile(name) : QByteArray("(none)");
        return bytes;
    }

    QStringList filesAside() const
    {
        return QDir(m_dir.path()).entryList({"*.unreadable*", "*.unshortened*"}, QDir::Files | QDir::Dirs);
    }
};

} // namespace

TEST_F(HeldFilesTest, AFileNotReadForWantOfMemoryOrByAnErrorIsNeverWrittenOverAndReadsWholeAtTheNextStart)
{
    const std::vector<std::pair<const char*, std::function<void()>>> failures = {
        {"no memory", [] { throw std::bad_alloc(); }},
        {"an error", [] { throw std::runtime_error("stopped"); }},
    };
    for (const Case& c : cases()) {
        for (const auto& [how, fail] : failures) {
            SCOPED_TRACE(std::string(c.name) + ", " + how);
            fillFolder(c);
            initialise();
            platform::files::forgetNotes(); // a fresh folder: as at a start of the program
            seams.messages->shown.clear();
            const QString before = c.data();
            const std::map<QString, QByteArray> kept = bytesOf(c.held);
            {
                ScopedReadFault fault(c.failing, fail);
                if (c.failing == QLatin1String("prefs2.svd")) {
                    EXPECT_THROW(c.read(), store::heldfiles::HeldFileError);
                    EXPECT_TRUE(seams.messages->shown.isEmpty()); // the preferences loader says it
                } else {
                    EXPECT_NO_THROW(c.read());
                    ASSERT_EQ(seams.messages->shown.size(), 1);
                    EXPECT_TRUE(seams.messages->shown[0].startsWith(
                        "\"" + c.failing + "\" could not be read: " +
                        (how == std::string("no memory") ? "there was not enough memory"
                                                         : "an error stopped the reading")))
                        << seams.messages->shown[0].toStdString();
                }
            }
            EXPECT_EQ(c.data(), before);
            for (const QString& name : c.held)
                EXPECT_TRUE(store::heldfiles::isHeld(name)) << name.toStdString();

            // Every save of the run: the held files stay as they were and each refusal is told;
            // the main file's change flag is cleared, so that the saves of closing and ending do
            // not tell it again.
            SongHasChanged = TextHasChanged = calhaschanged = true;
            seams.messages->shown.clear();
            writeEverything();
            writeEverything();
            EXPECT_EQ(bytesOf(c.held), kept);
            EXPECT_TRUE(filesAside().isEmpty()) << filesAside().join(' ').toStdString();
            const QStringList written = {"lyrics6.svd",  "lybak6.svd",      "members4.svd", "membak4.svd",
                                         "calendar.svd", "calendarbak.svd", "prefs2.svd"};
            qsizetype refused = 0;
            for (const QString& name : written)
                refused += c.held.contains(name) ? 1 : 0;
            ASSERT_EQ(seams.messages->shown.size(), 2 * refused);
            EXPECT_TRUE(seams.messages->shown[0].startsWith("Nothing was saved to \""))
                << seams.messages->shown[0].toStdString();
            if (c.changed) {
                EXPECT_FALSE(c.changed());
            }

            // The next start, with memory enough, reads the file as it was.
            initialise();
            seams.messages->shown.clear();
            EXPECT_NO_THROW(c.read());
            EXPECT_FALSE(store::heldfiles::isHeld(c.failing));
        }
    }
    // What the next start read, for the main files.
    fillFolder(cases()[0]);
    initialise();
    loadsongs();
    loadmembers();
    loadcalendar();
    EXPECT_EQ(songs, 1.0f);
    EXPECT_EQ(records, 1.0f);
    EXPECT_FALSE(calendarData().isEmpty());
}

// The refusal's message takes the activation from the window that was saving, whose deactivation
// saves again: that save is refused without a second message.
TEST_F(HeldFilesTest, ARefusalIsNotToldAgainWhileItsMessageIsOnScreen)
{
    copyFixture(QStringLiteral("lyrics6-two.svd"), QStringLiteral("lyrics6.svd"));
    {
        ScopedReadFault fault(QStringLiteral("lyrics6.svd"), [] { throw std::bad_alloc(); });
        loadsongs();
    }
    seams.messages->shown.clear();
    int nested = 0;
    seams.messages->onShow = [&] {
        if (nested++ == 0)
            saveLyrics();
    };
    saveLyrics();
    seams.messages->onShow = nullptr;
    EXPECT_EQ(seams.messages->shown.size(), 1);
    saveLyrics(); // told again once that message is gone
    EXPECT_EQ(seams.messages->shown.size(), 2);
    EXPECT_EQ(
        seams.messages->shown[1],
        QStringLiteral("Nothing was saved to \"lyrics6.svd\": it could not be read (there was not enough "
                       "memory to hold it), so until Selvane starts again it writes nothing to "
                       "\"lyrics6.svd\" or \"lybak6.svd\". Quit Selvane and start it again to read it."));
}
